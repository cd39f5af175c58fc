#pragma once

#include <QPixmap>

#include <functional>

class QColor;
class QPainter;
class QPainterPath;
class QWidget;

namespace Moxary {

// A small picture of the inspector rows drawn in code at twice its size in points, for sharp lines
// on high-density screens: `draw` paints in points on a transparent, antialiased canvas.
QPixmap paintedGlyph(qreal size, const std::function<void(QPainter&)>& draw);

// The border and radius indicators: `first` stroked in its colour, then `second` in its own, with
// the indicators' one-point round pen.
void strokeIndicatorPaths(QWidget* widget, const QPainterPath& first, const QColor& firstColor,
    const QPainterPath& second, const QColor& secondColor);

} // namespace Moxary
