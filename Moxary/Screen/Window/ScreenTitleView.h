#pragma once

#include <QWidget>

namespace Moxary {

class Button;
class ClickTextField;

// The screen window's title: the screen's name between a previous and a next button. The buttons
// draw their background only while the pointer is over the title, and the title keeps the width
// it had when the pointer came in, so the buttons never move under the pointer.
class ScreenTitleView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenTitleView(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    Button* previousButton() const { return m_previousButton; }
    Button* nextButton() const { return m_nextButton; }
    ClickTextField* textField() const { return m_textField; }

    bool isHovering() const { return m_isHovering; }
    void setHovering(bool hovering);
    // Looks again whether the pointer is over the title (after a resize or a window change); a
    // title outside a window is not hovered.
    void updateHovering();

    QSize sizeHint() const override;

Q_SIGNALS:
    void previousClicked();
    void nextClicked();
    void titleClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateElidedTitle();

    Button* m_previousButton;
    Button* m_nextButton;
    ClickTextField* m_textField;
    QString m_title;
    bool m_isHovering = false;
};

} // namespace Moxary
