/*
 * Draws a small corner indicator for a radius: each of the square's four corners is stroked as an
 * open L with a rounded turn, and paths() sorts the corners into a marked path and an other path
 * by the Kind given at construction. paintEvent rebuilds both paths from the widget's current rect
 * on every paint and hands them to strokeIndicatorPaths, the marked ones in the label colour and
 * the rest in the tertiary label colour, so the indicator follows resizes without keeping any
 * state beyond its kind.
 */
#include "InspectorRadiusView.h"

#include "InspectorGlyph.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>


namespace Moxary {

namespace {

enum Corner { topLeft, topRight, bottomRight, bottomLeft };

// One corner as an open stroke: a leg, a rounded turn, the other leg.
void appendCorner(QPainterPath& path, Corner corner, const QRectF& r, qreal legLength)
{
    // The rounded turn uses half of each leg: with a leg of 6, the straight part runs 3 and the
    // quadratic curve takes the other 3 on each side.
    const qreal radius = legLength / 2;
    const qreal minX = r.left(), maxX = r.right(), top = r.top(), bottom = r.bottom();
    QPointF start, cornerPoint, end;
    switch (corner) {
    case topLeft:
        start = { minX, top + legLength }, cornerPoint = { minX, top }, end = { minX + legLength, top };
        break;
    case topRight:
        start = { maxX - legLength, top }, cornerPoint = { maxX, top }, end = { maxX, top + legLength };
        break;
    case bottomRight:
        start = { maxX, bottom - legLength }, cornerPoint = { maxX, bottom }, end = { maxX - legLength, bottom };
        break;
    case bottomLeft:
        start = { minX + legLength, bottom }, cornerPoint = { minX, bottom }, end = { minX, bottom - legLength };
        break;
    }
    // Unit vectors from the corner along each leg, found by dividing the leg offset by its length,
    // so legLength must be nonzero for them to be finite.
    const QPointF inward = (start - cornerPoint) / legLength;
    const QPointF outward = (end - cornerPoint) / legLength;
    path.moveTo(start);
    path.lineTo(cornerPoint + inward * radius);
    path.quadTo(cornerPoint, cornerPoint + outward * radius);
    path.lineTo(end);
}

} // namespace

InspectorRadiusView::InspectorRadiusView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("radiusIndicator"));
}

InspectorRadiusView::Paths InspectorRadiusView::paths(Kind kind, const QRectF& bounds)
{
    // Insetting by half a unit on every side keeps the strokes centred half a unit inside the
    // widget's bounds.
    const QRectF r = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    // Each leg is three eighths of the inset height. For 16 × 16 bounds, r is 15 tall and
    // legLength is (15 − 3.75) / 2 = 5.625, so the two legs on one side leave a 3.75 gap, a
    // quarter of the height, between neighbouring corners.
    const qreal legLength = (r.height() - r.height() / 4) / 2;
    std::vector<Corner> marked;
    std::vector<Corner> other;
    // Each Kind marks one corner or one diagonal pair; the remaining corners go to the other path,
    // listed clockwise from the marked one.
    switch (kind) {
    case Kind::topLeft:
        marked = { topLeft }, other = { topRight, bottomRight, bottomLeft };
        break;
    case Kind::topRight:
        marked = { topRight }, other = { bottomRight, bottomLeft, topLeft };
        break;
    case Kind::bottomRight:
        marked = { bottomRight }, other = { bottomLeft, topLeft, topRight };
        break;
    case Kind::bottomLeft:
        marked = { bottomLeft }, other = { topLeft, topRight, bottomRight };
        break;
    case Kind::topLeftAndBottomRight:
        marked = { topLeft, bottomRight }, other = { topRight, bottomLeft };
        break;
    case Kind::topRightAndBottomLeft:
        marked = { topRight, bottomLeft }, other = { topLeft, bottomRight };
        break;
    }
    Paths paths;
    for (const auto corner : marked)
        appendCorner(paths.marked, corner, r, legLength);
    for (const auto corner : other)
        appendCorner(paths.other, corner, r, legLength);
    return paths;
}

void InspectorRadiusView::paintEvent(QPaintEvent*)
{
    // Both paths come from rect() on every paint rather than being stored.
    const auto p = paths(m_kind, rect());
    strokeIndicatorPaths(this, p.marked, Colors::labelColor().resolve(), p.other,
        Colors::tertiaryLabelColor().resolve());
}

} // namespace Moxary
