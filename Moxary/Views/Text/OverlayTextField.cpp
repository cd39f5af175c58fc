/*
 * Builds a plain-text label that lets mouse events pass through and never takes focus.
 */
#include "OverlayTextField.h"

namespace Moxary {

OverlayTextField::OverlayTextField(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace Moxary
