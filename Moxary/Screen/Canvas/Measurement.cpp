/*
 * Computes the distance lines drawn over a snapshot. Values come from rectangles in snapshot
 * points, and line ends are mapped into view coordinates through SnapshotLayersGeometry.
 * constraints and distances measure a selected layer against its pinned container, the hovered
 * layer or the snapshot's edges. padding, gaps and centreGuides describe an auto-layout container,
 * spacingTokenBand widens a measurement into a band across the canvas, and labelText turns a value
 * into label text.
 */
#include "Measurement.h"

#include "SnapshotLayersGeometry.h"

#include <Moxary/Foundation/NumberFormat.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Layout.h>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Moxary::Measurements {

namespace {

using Axis = Measurement::Axis;

// These helpers fix the field order of the aggregate initialisation in one place.
Measurement vertical(double value, double extent, QPointF start, QPointF end)
{
    return { value, Axis::vertical, extent, start, end };
}

Measurement horizontal(double value, double extent, QPointF start, QPointF end)
{
    return { value, Axis::horizontal, extent, start, end };
}

// Core Graphics containment: the inner rectangle lies wholly inside, edges may touch.
bool encloses(const QRectF& outer, const QRectF& inner)
{
    // The callers pass view rectangles. Equal edges count as inside, so two identical rectangles
    // each enclose the other.
    return inner.left() >= outer.left() && inner.right() <= outer.right()
        && inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

} // namespace

std::vector<Measurement> constraints(const Quendle::LayerConstraints& constraints,
    const QRectF& selected, const QRectF& related, const QSizeF& containerSize,
    const SnapshotLayersGeometry& geometry)
{
    // Values come from the unmapped rectangles and line ends from the mapped s and r. Each line
    // runs through the selected layer's centre, and the extent is the container's height for
    // vertical lines and its width for horizontal ones.
    const QRectF s = geometry.viewRect(selected);
    const QRectF r = geometry.viewRect(related);
    const double wc = containerSize.width();
    const double hc = containerSize.height();
    std::vector<Measurement> result;
    // Values are signed: a related top of 0 and a selected top of 40 give -40.
    if (constraints.vertical.pinnedToMinEdge.value_or(false)) {
        result.push_back(vertical(related.top() - selected.top(), hc, { s.center().x(), s.top() },
            { s.center().x(), r.top() }));
    }
    if (constraints.vertical.pinnedToMaxEdge.value_or(false)) {
        result.push_back(vertical(related.bottom() - selected.bottom(), hc,
            { s.center().x(), s.bottom() }, { s.center().x(), r.bottom() }));
    }
    if (constraints.horizontal.pinnedToMinEdge.value_or(false)) {
        result.push_back(horizontal(related.left() - selected.left(), wc,
            { s.left(), s.center().y() }, { r.left(), s.center().y() }));
    }
    if (constraints.horizontal.pinnedToMaxEdge.value_or(false)) {
        result.push_back(horizontal(related.right() - selected.right(), wc,
            { s.right(), s.center().y() }, { r.right(), s.center().y() }));
    }
    return result;
}

std::vector<Measurement> distances(
    const MeasurementInputs& inputs, const SnapshotLayersGeometry& geometry)
{
    const QRectF& sr = inputs.selected;
    const QRectF sv = geometry.viewRect(sr);
    const double wc = inputs.containerSize.width();
    const double hc = inputs.containerSize.height();
    std::vector<Measurement> result;

    // With nothing hovered, a line to the snapshot's edge is drawn only when the pointer is in one
    // of the four margins. The line ends at the margin offset inside the view bounds.
    if (!inputs.hovered) {
        switch (inputs.mouseLocation.value_or(MouseLocation::canvas)) {
        case MouseLocation::top:
            result.push_back(vertical(sr.top(), hc, { sv.center().x(), sv.top() },
                { sv.center().x(), geometry.verticalMargin }));
            break;
        case MouseLocation::right:
            // Example: snapshot width 375 and selected right 355 give 20.
            result.push_back(horizontal(inputs.snapshotSize.width() - sr.right(), wc,
                { sv.right(), sv.center().y() },
                { geometry.bounds.width() - geometry.horizontalMargin, sv.center().y() }));
            break;
        case MouseLocation::bottom:
            result.push_back(vertical(inputs.snapshotSize.height() - sr.bottom(), hc,
                { sv.center().x(), sv.bottom() },
                { sv.center().x(), geometry.bounds.height() - geometry.verticalMargin }));
            break;
        case MouseLocation::left:
            result.push_back(horizontal(sr.left(), wc, { sv.left(), sv.center().y() },
                { geometry.horizontalMargin, sv.center().y() }));
            break;
        case MouseLocation::selectedLayer:
        case MouseLocation::canvas:
            break;
        }
        return result;
    }

    const QRectF& hr = *inputs.hovered;
    const QRectF hv = geometry.viewRect(hr);
    // Whichever rectangle encloses the other becomes the outer one; when neither does, the
    // selection is outer and the hovered rectangle inner.
    const bool hoveredEncloses = encloses(hv, sv);
    const QRectF& outerR = hoveredEncloses ? hr : sr;
    const QRectF& innerR = hoveredEncloses ? sr : hr;
    const QRectF ov = hoveredEncloses ? hv : sv;
    const QRectF iv = hoveredEncloses ? sv : hv;

    auto topAndBottom = [&] {
        // Edge distances are outer minus inner: an outer top of 0 and an inner top of 16 give -16.
        result.push_back(vertical(outerR.top() - innerR.top(), hc, { iv.center().x(), iv.top() },
            { iv.center().x(), ov.top() }));
        result.push_back(vertical(outerR.bottom() - innerR.bottom(), hc,
            { iv.center().x(), iv.bottom() }, { iv.center().x(), ov.bottom() }));
    };
    auto leftAndRight = [&] {
        result.push_back(horizontal(outerR.left() - innerR.left(), wc,
            { ov.left(), iv.center().y() }, { iv.left(), iv.center().y() }));
        result.push_back(horizontal(outerR.right() - innerR.right(), wc,
            { ov.right(), iv.center().y() }, { iv.right(), iv.center().y() }));
    };

    // Nested rectangles get all four edge distances.
    if (hoveredEncloses || encloses(sv, hv)) {
        topAndBottom();
        leftAndRight();
    }
    // Apart along one axis, the gap is measured along it and the edges along the other. A
    // rectangle lying diagonally gets both gaps and both pairs of edge distances.
    if (hv.bottom() < sv.top()) {
        // Example: hovered bottom 100 and selected top 120 give a gap of 20.
        result.push_back(vertical(sr.top() - hr.bottom(), hc, { hv.center().x(), hv.bottom() },
            { hv.center().x(), sv.top() }));
        leftAndRight();
    } else if (hv.top() > sv.bottom()) {
        result.push_back(vertical(sr.bottom() - hr.top(), hc, { hv.center().x(), hv.top() },
            { hv.center().x(), sv.bottom() }));
        leftAndRight();
    }
    if (hv.right() < sv.left()) {
        result.push_back(horizontal(sr.left() - hr.right(), wc, { hv.right(), hv.center().y() },
            { sv.left(), hv.center().y() }));
        topAndBottom();
    } else if (hv.left() > sv.right()) {
        result.push_back(horizontal(sr.right() - hr.left(), wc, { hv.left(), hv.center().y() },
            { sv.right(), hv.center().y() }));
        topAndBottom();
    }
    return result;
}

Padding padding(
    const Quendle::Layout& layout, const QRectF& viewRect, const SnapshotLayersGeometry& geometry)
{
    // A side with no padding counts as 0, so it gets no measurement below.
    const double t = layout.padding.top.value_or(0);
    const double r = layout.padding.right.value_or(0);
    const double b = layout.padding.bottom.value_or(0);
    const double l = layout.padding.left.value_or(0);
    const QRectF& v = viewRect;
    Padding result;
    // Each side is mapped on its own, and the size shrinks by the view length of the two opposite
    // paddings together.
    result.inner = QRectF(v.x() + geometry.viewLength(l), v.y() + geometry.viewLength(t),
        v.width() - geometry.viewLength(l + r), v.height() - geometry.viewLength(t + b));
    const QRectF& i = result.inner;
    if (t > 0)
        result.measurements.push_back(
            vertical(t, t, { i.center().x(), v.top() }, { i.center().x(), i.top() }));
    if (b > 0)
        result.measurements.push_back(
            vertical(b, b, { i.center().x(), i.bottom() }, { i.center().x(), v.bottom() }));
    if (l > 0)
        result.measurements.push_back(
            horizontal(l, l, { v.left(), i.center().y() }, { i.left(), i.center().y() }));
    if (r > 0)
        result.measurements.push_back(
            horizontal(r, r, { i.right(), i.center().y() }, { v.right(), i.center().y() }));
    return result;
}

Gaps gaps(const Quendle::Layout& layout, const std::vector<QRectF>& childFrames,
    const QRectF& viewRect, const SnapshotLayersGeometry& geometry)
{
    Gaps result;
    // With no children there are no bands; with one child the loop does not run, so the result is
    // empty as well.
    if (childFrames.empty())
        return result;
    const bool isColumn = layout.direction == Quendle::Layout::Direction::column;
    const double t = layout.padding.top.value_or(0);
    const double r = layout.padding.right.value_or(0);
    const double b = layout.padding.bottom.value_or(0);
    const double l = layout.padding.left.value_or(0);
    std::vector<QRectF> sorted = childFrames;
    // stable_sort keeps children that start at the same place in their input order. Every
    // direction other than column sorts by left edge.
    std::stable_sort(sorted.begin(), sorted.end(), [isColumn](const QRectF& a, const QRectF& c) {
        return isColumn ? a.top() < c.top() : a.left() < c.left();
    });
    const QRectF& v = viewRect;
    const double contentWidth = v.width() - geometry.viewLength(l + r);
    const double contentHeight = v.height() - geometry.viewLength(t + b);
    for (std::size_t index = 0; index + 1 < sorted.size(); ++index) {
        const QRectF& current = sorted[index];
        const QRectF& next = sorted[index + 1];
        QRectF band;
        double value = 0;
        if (isColumn) {
            // Example: a current bottom of 40 and a next top of 52 give 12. Overlapping children
            // give a negative value, and the band check below drops them.
            value = next.top() - current.bottom();
            band = QRectF(v.x() + geometry.viewLength(l),
                v.y() + geometry.viewLength(current.bottom()), contentWidth,
                geometry.viewLength(value));
        } else {
            value = next.left() - current.right();
            band = QRectF(v.x() + geometry.viewLength(current.right()),
                v.y() + geometry.viewLength(t), geometry.viewLength(value), contentHeight);
        }
        // A negative size means the children overlap. Touching children still give a zero-size
        // band and a measurement of 0.
        if (band.width() < 0 || band.height() < 0)
            continue;
        result.bands.push_back(band);
        if (isColumn) {
            result.measurements.push_back(vertical(value, value, { band.center().x(), band.top() },
                { band.center().x(), band.bottom() }));
        } else {
            result.measurements.push_back(horizontal(value, value,
                { band.left(), band.center().y() }, { band.right(), band.center().y() }));
        }
    }
    return result;
}

std::vector<QLineF> centreGuides(const Quendle::Layout& layout, const QRectF& v)
{
    using Alignment = Quendle::Layout::Alignment;
    using Distribution = Quendle::Layout::Distribution;
    std::vector<QLineF> result;
    // If either the direction or the distribution is unset, there are no guides.
    if (!layout.direction || !layout.distribution)
        return result;
    const bool isColumn = *layout.direction == Quendle::Layout::Direction::column;
    const bool alignedCentre = layout.itemAlignment == Alignment::center;
    const bool distributedCentre = *layout.distribution == Distribution::center;
    // In a column, item alignment works across the horizontal axis and distribution along the
    // vertical one; in a row the roles swap.
    const bool horizontallyCentred = isColumn ? alignedCentre : distributedCentre;
    const bool verticallyCentred = isColumn ? distributedCentre : alignedCentre;
    if (horizontallyCentred) {
        // The line covers the middle half: for a height of 100 it runs from top + 25 to centre +
        // 25, which is top + 75.
        result.emplace_back(v.center().x(), v.top() + std::floor(v.height() / 4), v.center().x(),
            v.center().y() + std::ceil(v.height() / 4));
    }
    if (verticallyCentred) {
        result.emplace_back(v.left() + std::floor(v.width() / 4), v.center().y(),
            v.center().x() + std::ceil(v.width() / 4), v.center().y());
    }
    return result;
}

QRectF spacingTokenBand(const Measurement& m, const SnapshotLayersGeometry& geometry)
{
    if (m.axis == Axis::vertical) {
        // The band spans the canvas between the horizontal margins. min and abs let the line's
        // ends come in either order.
        return QRectF(geometry.horizontalMargin, std::min(m.start.y(), m.end.y()),
            geometry.bounds.width() - 2 * geometry.horizontalMargin,
            std::abs(m.start.y() - m.end.y()));
    }
    return QRectF(std::min(m.start.x(), m.end.x()), geometry.verticalMargin,
        std::abs(m.start.x() - m.end.x()), geometry.bounds.height() - 2 * geometry.verticalMargin);
}

std::optional<double> usableDensityScale(std::optional<double> scale)
{
    // Rejects absence, NaN, infinity, zero and negative scales.
    if (!scale || !std::isfinite(*scale) || *scale <= 0)
        return std::nullopt;
    return scale;
}

QString labelText(double value, double extent, const LabelFormat& format)
{
    // A value the design could not give (a broken frame) reads as a dash, never as "nanpx".
    if (!std::isfinite(value))
        return NumberFormatting::format(value, NumberFormat::upToOneDecimal);
    if (format.percentage) {
        // An empty extent has no share to show.
        const double fraction = extent != 0 ? value / extent : std::nan("");
        return NumberFormatting::format(fraction, NumberFormat::percentUpToOneDecimal);
    }
    // Density divides first, then rem: value 48 at density 2 is 24, and at a root font size of 16
    // that is 1.5 rem.
    if (const auto density = usableDensityScale(format.densityScale))
        value /= *density;
    // A missing, non-positive or non-finite root font size falls back to the plain unit.
    if (format.remFontSize && *format.remFontSize > 0 && std::isfinite(*format.remFontSize)) {
        return NumberFormatting::format(
                   value / *format.remFontSize, NumberFormat::upToThreeDecimals)
            + QStringLiteral(" rem");
    }
    return NumberFormatting::format(value, NumberFormat::upToOneDecimal) + format.unit;
}

} // namespace Moxary::Measurements
