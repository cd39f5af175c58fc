/*
 * Paints an optional colour into a rounded rectangle or an ellipse, with everything clipped to
 * that shape. The layers are drawn in order: checkerboard, colour, border, then the yellow wash
 * when highlighted. Each setter stores its value and requests a repaint, and paintEvent reads only
 * the stored state.
 */
#include "ColorView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {

// The checkerboard behind transparent colours: 4-point squares of white and light grey.
const QBrush& checkerboard()
{
    // Built once on first use and shared by every ColorView. The 8 × 8 tile has grey squares in
    // two opposite 4 × 4 quarters.
    static const QBrush brush = [] {
        QPixmap tile(8, 8);
        tile.fill(Qt::white);
        QPainter painter(&tile);
        const QColor grey(0xCC, 0xCC, 0xCC);
        painter.fillRect(0, 0, 4, 4, grey);
        painter.fillRect(4, 4, 4, 4, grey);
        return QBrush(tile);
    }();
    return brush;
}

} // namespace

ColorView::ColorView(Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_borderColor(Colors::separatorColor())
{ }

void ColorView::setColor(const std::optional<ColorRef>& color)
{
    m_color = color;
    update();
}

void ColorView::setBorderColor(const ColorRef& color)
{
    m_borderColor = color;
    update();
}

void ColorView::setHighlighted(bool highlighted)
{
    m_isHighlighted = highlighted;
    update();
}

void ColorView::paintEvent(QPaintEvent*)
{
    if (!m_color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath path;
    if (m_shape.oval)
        path.addEllipse(bounds);
    else
        path.addRoundedRect(bounds, m_shape.cornerRadius, m_shape.cornerRadius);
    // The border is stroked on the edge with the clip in force, so only its inner half shows.
    painter.setClipPath(path);
    // The checkerboard goes first, so a translucent colour blends over it.
    painter.fillPath(path, checkerboard());
    painter.fillPath(path, m_color->resolve());
    const ColorRef yellow = Colors::brightYellow();
    // Under the clip, a pen of 4 shows 2 wide and a pen of 2 shows 1 wide.
    painter.strokePath(path,
        QPen(
            m_isHighlighted ? yellow.resolve() : m_borderColor.resolve(), m_isHighlighted ? 4 : 2));
    if (m_isHighlighted)
        painter.fillPath(path, yellow.withAlpha(0.3).resolve());
}

} // namespace Moxary
