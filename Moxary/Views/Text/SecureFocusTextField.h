#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QLineEdit>

namespace Moxary {

// The password field of the login window: a frameless QLineEdit showing bullets, with the focus
// field's look (rounded background while editing or when `setFocused(true)`), its text always
// centred vertically and kept `titleMargin` + 3 points from both sides. It has no image, no
// accessory and no caret tint.
class SecureFocusTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit SecureFocusTextField(QWidget* parent = nullptr);

    // The colour of the text; the label colour unless set.
    void setTextColor(const ColorRef& color);

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    void setFocusedBackgroundColor(const ColorRef& color);
    qreal titleMargin() const { return m_titleMargin; }
    void setTitleMargin(qreal margin);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_focused = false;
    ColorRef m_focusedBackgroundColor;
    qreal m_titleMargin = 0;
};

} // namespace Moxary
