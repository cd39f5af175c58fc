/*
 * Draws the border-side indicator. paths computes two stroke sets for a kind and a rectangle, and
 * paintEvent strokes the unmarked set in a light colour and the marked set in a dark one. paths is
 * static geometry, so it can be computed without a widget.
 */
#include "InspectorBorderView.h"

#include "InspectorGlyph.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>

namespace Moxary {

namespace {

// Starts a new subpath at the first point and joins the rest with lines; the list needs at least
// one point, since the first is read without a check.
void polyline(QPainterPath& path, std::initializer_list<QPointF> points)
{
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
}

} // namespace

InspectorBorderView::InspectorBorderView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("borderIndicator"));
}

InspectorBorderView::Paths InspectorBorderView::paths(Kind kind, const QRectF& bounds)
{
    // Drawn in y-down coordinates: "top" is the minimum y here.
    const QRectF r = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal minX = r.left(), maxX = r.right(), top = r.top(), bottom = r.bottom();
    // A quarter of the size shortens the light strokes; e.g. with width 9, w4 is 2.25, so
    // horizontal's top and bottom light lines run from minX+2.25 to maxX-2.25, leaving gaps at the
    // corners.
    const qreal w4 = r.width() / 4, h4 = r.height() / 4;
    Paths paths;
    switch (kind) {
    case Kind::horizontal:
        polyline(paths.other, { { minX + w4, bottom }, { maxX - w4, bottom } });
        polyline(paths.other, { { minX + w4, top }, { maxX - w4, top } });
        polyline(paths.marked, { { minX, bottom }, { minX, top } });
        polyline(paths.marked, { { maxX, bottom }, { maxX, top } });
        break;
    case Kind::bottom:
        // The light strokes form an open U over the three other sides, each stopping a quarter
        // short of the marked side.
        polyline(paths.other, { { minX, bottom - h4 }, { minX, top }, { maxX, top }, { maxX, bottom - h4 } });
        polyline(paths.marked, { { minX, bottom }, { maxX, bottom } });
        break;
    case Kind::left:
        polyline(paths.other, { { minX + h4, bottom }, { maxX, bottom }, { maxX, top }, { minX + h4, top } });
        polyline(paths.marked, { { minX, bottom }, { minX, top } });
        break;
    case Kind::right:
        polyline(paths.other, { { maxX - h4, bottom }, { minX, bottom }, { minX, top }, { maxX - h4, top } });
        polyline(paths.marked, { { maxX, bottom }, { maxX, top } });
        break;
    case Kind::top:
        polyline(paths.other, { { minX, top + h4 }, { minX, bottom }, { maxX, bottom }, { maxX, top + h4 } });
        polyline(paths.marked, { { minX, top }, { maxX, top } });
        break;
    case Kind::vertical:
        polyline(paths.other, { { minX, bottom - w4 }, { minX, top + w4 } });
        polyline(paths.other, { { maxX, bottom - w4 }, { maxX, top + w4 } });
        polyline(paths.marked, { { minX, bottom }, { maxX, bottom } });
        polyline(paths.marked, { { minX, top }, { maxX, top } });
        break;
    }
    return paths;
}

void InspectorBorderView::paintEvent(QPaintEvent*)
{
    const auto p = paths(m_kind, rect());
    strokeIndicatorPaths(this, p.other, Colors::tertiaryLabelColor().resolve(), p.marked, Colors::labelColor().resolve());
}

} // namespace Moxary
