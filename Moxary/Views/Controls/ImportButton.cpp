/*
 * Paints import progress as a ring made of two pie slices: accent colour for the finished share
 * and background colour for the rest, plus an optional failure dot. Each setter stores its value
 * and repaints, and every colour switches to its pressed variant while the button is held down.
 */
#include "ImportButton.h"

#include <Moxary/Views/Kit/ColorRef.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Moxary {

ImportButton::ImportButton(QWidget* parent)
    : QAbstractButton(parent)
{ }

void ImportButton::setFractionCompleted(double fraction)
{
    m_fractionCompleted = fraction;
    update();
}

void ImportButton::setFailed(bool failed)
{
    m_failed = failed;
    update();
}

QSize ImportButton::sizeHint() const
{
    return ptSize(24, 24);
}

void ImportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    const bool pressed = isDown();
    auto stateColor = [pressed](const ColorRef& color) {
        return (pressed ? color.pressed() : color).resolve();
    };

    painter.save();
    // Nothing inside the inner oval: the slices become a ring.
    QPainterPath outside;
    outside.addRect(frame.adjusted(-1, -1, 1, 1));
    outside.addEllipse(frame.adjusted(pt(4), pt(4), -pt(4), -pt(4)));
    // The rectangle, one pixel larger than the frame, and the ellipse inset by four points cancel
    // each other under the odd-even rule. The result is a clip with a hole in the middle.
    outside.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(outside);
    const QPointF centre = frame.center();
    const qreal radius = frame.adjusted(pt(1), pt(1), -pt(1), -pt(1)).height() / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // The setter stores the fraction unclamped; clamping here keeps both slice angles within one
    // turn.
    const double f = std::clamp(m_fractionCompleted, 0.0, 1.0);
    // Qt turns angles counter-clockwise from three o'clock; the ring fills clockwise from twelve.
    auto slice = [&](double from, double to, const QColor& color) {
        QPainterPath path(centre);
        // Example: f = 0.25 gives an accent slice starting at 90° and sweeping -90° (twelve to
        // three o'clock). The background slice then starts at 0° and sweeps -270°.
        path.arcTo(circle, 90 - from * 360, -(to - from) * 360);
        path.closeSubpath();
        painter.fillPath(path, color);
    };
    // The raw value chooses which slices exist, so above 1 only the accent ring is drawn and at or
    // below 0 only the background ring.
    if (m_fractionCompleted > 0)
        slice(0, f, stateColor(Colors::controlAccent()));
    if (m_fractionCompleted < 1)
        slice(f, 1, stateColor(Colors::controlBackgroundColor()));
    painter.restore();

    if (m_failed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(stateColor(Colors::orangeLabelColor()));
        // A 9-point dot whose top and right edges sit one point inside the frame.
        painter.drawEllipse(QRectF(frame.right() - pt(10), frame.top() + pt(1), pt(9), pt(9)));
    }
}

} // namespace Moxary
