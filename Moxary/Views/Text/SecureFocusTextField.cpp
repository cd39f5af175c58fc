/*
 * Sets up a bullet-echoing line edit with a transparent base and paints the focus field's rounded
 * background under the text when it is marked focused or is being edited. The setters store their
 * value and repaint, and the focus handlers repaint too, because whether the background shows
 * depends on hasFocus.
 */
#include "SecureFocusTextField.h"

#include "FocusFieldStyle.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>

namespace Moxary {

SecureFocusTextField::SecureFocusTextField(QWidget* parent)
    : QLineEdit(parent)
    , m_focusedBackgroundColor(FocusFieldStyle::defaultBackgroundColor())
{
    setFrame(false);
    setEchoMode(QLineEdit::Password);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = this->palette();
    // A transparent base lets the background painted in paintEvent, or the parent's, show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    FocusFieldStyle::setTextColor(this, Colors::labelColor());
    setTitleMargin(0);
}

void SecureFocusTextField::setTextColor(const ColorRef& color)
{
    FocusFieldStyle::setTextColor(this, color);
}

void SecureFocusTextField::setFocused(bool focused)
{
    m_focused = focused;
    update();
}

void SecureFocusTextField::setFocusedBackgroundColor(const ColorRef& color)
{
    m_focusedBackgroundColor = color;
    update();
}

void SecureFocusTextField::setTitleMargin(qreal margin)
{
    m_titleMargin = margin;
    // Both sides get the margin plus the style's text inset, so the setTitleMargin(0) in the
    // constructor still leaves the inset.
    const int inset = ptInt(margin + FocusFieldStyle::textInset);
    setTextMargins(inset, 0, inset, 0);
    update();
}

QSize SecureFocusTextField::sizeHint() const
{
    return QLineEdit::sizeHint()
        + QSize(FocusFieldStyle::sizeHintPadding, FocusFieldStyle::sizeHintPadding);
}

void SecureFocusTextField::paintEvent(QPaintEvent* event)
{
    // A read-only field that merely has focus gets no background unless setFocused(true) was
    // called.
    if (m_focused || (hasFocus() && !isReadOnly())) {
        QPainter painter(this);
        FocusFieldStyle::paintBackground(painter, rect(), m_focusedBackgroundColor);
    }
    QLineEdit::paintEvent(event);
}

void SecureFocusTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void SecureFocusTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

} // namespace Moxary
