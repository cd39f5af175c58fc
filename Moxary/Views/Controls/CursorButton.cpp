/*
 * A button with no background, even when highlighted, that keeps the I-beam cursor whatever shape
 * is assigned to it.
 */
#include "CursorButton.h"

namespace Moxary {

CursorButton::CursorButton(QWidget* parent)
    : Button(parent)
{
    setDrawsBackground(false);
    setDrawsBackgroundWhenHighlighted(false);
    setCursor(Qt::IBeamCursor);
}

void CursorButton::setCursorShape(std::optional<Qt::CursorShape>)
{
    setCursor(Qt::IBeamCursor);
}

} // namespace Moxary
