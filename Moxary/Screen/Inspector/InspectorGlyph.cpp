/*
 * Helpers for drawing inspector glyphs in code. One paints into a transparent pixmap at a fixed
 * pixel ratio of 2, so a size of 16 gives 32 by 32 pixels while `draw` still works in points. The
 * other strokes two indicator paths on a widget with one shared round pen.
 */
#include "InspectorGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace Moxary {

QPixmap paintedGlyph(qreal size, const std::function<void(QPainter&)>& draw)
{
    const qreal ratio = 2;
    QPixmap pixmap(QSize(qRound(size * ratio), qRound(size * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

void strokeIndicatorPaths(QWidget* widget, const QPainterPath& first, const QColor& firstColor,
    const QPainterPath& second, const QColor& secondColor)
{
    // The painter targets the widget directly, so this belongs inside that widget's paintEvent.
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(firstColor, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(first, pen);
    pen.setColor(secondColor);
    painter.strokePath(second, pen);
}

} // namespace Moxary
