/*
 * Paints a round badge that fills the widget in its colour, with an optional white centre whose
 * size follows the style. Setters store the new state and repaint; setStyle also updates the
 * geometry, because the size hint comes from the style's diameter.
 */
#include "BadgeView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>

namespace Moxary {

qreal BadgeView::Style::diameter() const
{
    switch (size) {
    case Size::small:
        return pt(9);
    case Size::medium:
        return pt(12);
    case Size::big:
        return pt(18);
    }
    // Reached only for a value outside the enum; it falls back to the small diameter.
    return pt(9);
}

QColor BadgeView::defaultColor()
{
    return Colors::badgeColor().resolve();
}

BadgeView::BadgeView(QWidget* parent)
    : QWidget(parent)
    , m_color(defaultColor())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BadgeView::setColor(ColorRef color)
{
    m_color = std::move(color);
    update();
}

void BadgeView::setShown(bool shown)
{
    m_shown = shown;
    update();
}

void BadgeView::setStyle(Style style)
{
    m_style = style;
    updateGeometry();
    update();
}

QSize BadgeView::sizeHint() const
{
    // Rounded up so the whole circle fits: a diameter of 9.5 gives a 10×10 hint.
    const int side = int(std::ceil(m_style.diameter()));
    return { side, side };
}

std::optional<QRectF> BadgeView::centreRect() const
{
    if (!m_style.displaysDot)
        return std::nullopt;
    // The centre scales with the actual widget size, not the diameter. A 12×12 small badge, with
    // factor 1/6, gets a 2×2 centre at (5, 5).
    const QSizeF centre = QSizeF(size()) * m_style.centreFactor();
    return QRectF(
        QPointF((width() - centre.width()) * 0.5, (height() - centre.height()) * 0.5), centre);
}

void BadgeView::paintEvent(QPaintEvent*)
{
    // A hidden badge still takes its place in layouts through sizeHint.
    if (!m_shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.resolve());
    // The ellipse fills the whole widget, so a non-square widget draws an oval.
    painter.drawEllipse(QRectF(rect()));
    if (const auto centre = centreRect()) {
        painter.setBrush(Colors::white().resolve());
        painter.drawEllipse(*centre);
    }
}

} // namespace Moxary
