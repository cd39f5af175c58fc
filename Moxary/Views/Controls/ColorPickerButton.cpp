/*
 * Paints a round swatch inside a QAbstractButton. A disc is inset by 2 × inset on each side; when
 * the swatch is on, a ring inset wide runs along the edge; an optional 1-wide border sits just
 * inside the disc. While held down, both shapes use the pressed variant of the colour. Clicks
 * reach the owner through QAbstractButton's signals, and setOn changes only the drawing.
 */
#include "ColorPickerButton.h"

#include <Moxary/Views/Kit/Points.h>

#include <QPainter>
#include <QPainterPath>

namespace Moxary {

ColorPickerButton::ColorPickerButton(
    ColorRef color, std::optional<ColorRef> borderColor, qreal inset, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(std::move(color))
    , m_borderColor(std::move(borderColor))
    , m_inset(inset)
{
    // Clicks on a swatch do not take keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void ColorPickerButton::setOn(bool on)
{
    // Skips the repaint when the state does not change.
    if (m_isOn == on)
        return;
    m_isOn = on;
    update();
}

QSize ColorPickerButton::sizeHint() const
{
    return ptSize(16, 16);
}

void ColorPickerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    const qreal i = m_inset;
    const QColor fill = (isDown() ? m_color.pressed() : m_color).resolve();
    if (m_isOn) {
        QPainterPath ring;
        ring.addEllipse(frame);
        ring.addEllipse(frame.adjusted(i, i, -i, -i));
        // Odd-even filling paints only the band between the two ellipses. With 24 × 24 and inset
        // 2.5, the ring spans 0–2.5, the gap 2.5–5, and the disc is 14 across.
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, fill);
    }
    QPainterPath disc;
    disc.addEllipse(frame.adjusted(2 * i, 2 * i, -2 * i, -2 * i));
    painter.fillPath(disc, fill);
    if (m_borderColor) {
        // The extra 0.5 centres the 1-wide pen half a unit inside the disc edge, so the whole line
        // falls on the disc.
        const qreal edge = 2 * i + 0.5;
        painter.setPen(QPen(m_borderColor->resolve(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frame.adjusted(edge, edge, -edge, -edge));
    }
}

} // namespace Moxary
