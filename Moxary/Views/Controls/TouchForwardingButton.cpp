#include "TouchForwardingButton.h"

namespace Moxary {

TouchForwardingButton::TouchForwardingButton(QWidget* parent)
    : Button(parent)
{
    setTitle({});
    setDrawsBackground(false);
    setDrawsBackgroundWhenHighlighted(true);
    connect(this, &Button::pressed, this, &TouchForwardingButton::forwardState);
    connect(this, &Button::released, this, &TouchForwardingButton::forwardState);
}

void TouchForwardingButton::forwardState()
{
    if (m_forwardedButton)
        m_forwardedButton->setDown(isDown());
}

void TouchForwardingButton::paintBackground(QPainter& painter)
{
    if (isHidden())
        return;
    // Dragging out of the area and back changes the pressed look without a press or release.
    forwardState();
    Button::paintBackground(painter);
}

} // namespace Moxary
