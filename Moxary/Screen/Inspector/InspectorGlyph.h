#pragma once

#include <QPixmap>

#include <functional>

class QPainter;

namespace Moxary {

// A small picture of the inspector rows drawn in code at twice its size in points, for sharp lines
// on high-density screens: `draw` paints in points on a transparent, antialiased canvas.
QPixmap paintedGlyph(qreal size, const std::function<void(QPainter&)>& draw);

} // namespace Moxary
