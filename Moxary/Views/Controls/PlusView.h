#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Button;

// A 30 × 30 element with a short centred text, such as the number of members not shown. A clickable
// one has a round click area over it (a disc shows while pressed) and emits `clicked`; a plain one
// has no button at all.
class PlusView : public QWidget
{
    Q_OBJECT
public:
    explicit PlusView(bool isClickable, QWidget* parent = nullptr);

    // The text's owner sets it (plain text).
    QLabel* textLabel() const { return m_text; }
    void setText(const QString& text);
    // Empty for a view that is not clickable.
    Button* button() const { return m_button; }

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();

    QLabel* m_text = nullptr;
    Button* m_button = nullptr;
};

} // namespace Moxary
