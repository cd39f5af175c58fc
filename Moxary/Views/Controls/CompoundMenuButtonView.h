#pragma once

#include <QWidget>

namespace Moxary {

class Button;

// A split button: an accent action button joined by a thin divider to a menu button with a chevron,
// all 24 high. The owner sets the action's title; when there is nothing else to choose it hides the
// divider and the menu button and rounds all the action button's corners, otherwise only the left
// ones, so that the halves read as one button.
class CompoundMenuButtonView : public QWidget
{
    Q_OBJECT
public:
    explicit CompoundMenuButtonView(QWidget* parent = nullptr);

    Button* actionButton() const { return m_actionButton; }
    QWidget* dividerView() const { return m_divider; }
    Button* menuButton() const { return m_menuButton; }

Q_SIGNALS:
    void actionClicked();
    void menuClicked();

private:
    Button* m_actionButton = nullptr;
    QWidget* m_divider = nullptr;
    Button* m_menuButton = nullptr;
};

} // namespace Moxary
