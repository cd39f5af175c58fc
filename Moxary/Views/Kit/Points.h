#pragma once

#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cmath>

namespace Moxary {

// Sizes, insets and offsets of the views are written in points. On this platform a point is a
// device-independent pixel (Qt scales to the screen), so the conversion is the identity; every size
// still goes through these helpers so that the unit is visible in code and can change in one place.
constexpr qreal pt(qreal points) { return points; }
inline int ptInt(qreal points) { return int(std::lround(pt(points))); }
inline QSize ptSize(qreal width, qreal height) { return { ptInt(width), ptInt(height) }; }
inline QSizeF ptSizeF(qreal width, qreal height) { return { pt(width), pt(height) }; }
// Insets are written top, left, bottom, right, as the designs give them.
inline QMargins ptInsets(qreal top, qreal left, qreal bottom, qreal right)
{
    return { ptInt(left), ptInt(top), ptInt(right), ptInt(bottom) };
}

} // namespace Moxary
