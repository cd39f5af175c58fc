/*
 * Works out the magnification-dependent parts of the layers view's mapping. Line widths and
 * lengths shrink by the magnification when their option is set. Component header and button frames
 * shrink about a fixed corner. A pointer is classified as being over a margin band, the selection
 * or the canvas. Each helper falls back to the unscaled value when its option is off or the
 * magnification is not positive, so a zero or NaN magnification is never divided by.
 */
#include "SnapshotLayersGeometry.h"

#include <Quendle/Geometry.h>

#include <cmath>

namespace Moxary {

double SnapshotLayersGeometry::hairline() const
{
    return options.testFlag(MagnificationOption::lines) && magnification > 0 ? 1 / magnification
                                                                             : 1;
}

double SnapshotLayersGeometry::viewLength(double snapshotLength) const
{
    return options.testFlag(MagnificationOption::layerFrames) && magnification > 0
        ? snapshotLength / magnification
        : snapshotLength;
}

QRectF SnapshotLayersGeometry::displayedHeaderFrame(const QRectF& header) const
{
    if (!options.testFlag(MagnificationOption::componentHeaders) || !(magnification > 0))
        return header;
    const double width = header.width() / magnification;
    const double height = header.height() / magnification;
    // The bottom edge stays put: a 100×14 header at magnification 2 shows as 50×7, its top moved
    // down by 7.
    return QRectF(header.x(), header.y() + header.height() - height, width, height);
}

std::optional<QRectF> SnapshotLayersGeometry::displayedButtonFrame(
    const QRectF& button, const std::vector<QRectF>& headerFrames) const
{
    for (const auto& header : headerFrames) {
        if (!header.contains(button))
            continue;
        const QRectF displayed = displayedHeaderFrame(header);
        // A button keeps its place within its header, scaled like it; a zero-width header keeps
        // scale 1.
        const double scale = header.width() > 0 ? displayed.width() / header.width() : 1;
        return QRectF(displayed.x() + (button.x() - header.x()) * scale, displayed.y(),
            button.width() * scale, button.height() * scale);
    }
    return std::nullopt;
}

MouseLocation SnapshotLayersGeometry::mouseLocation(
    const QPointF& point, const std::optional<QRectF>& selectedViewRect) const
{
    // The tests run in this order, so a point in a corner of the margins counts as top or bottom
    // before left or right.
    if (point.y() < verticalMargin)
        return MouseLocation::top;
    if (point.y() > bounds.height() - verticalMargin)
        return MouseLocation::bottom;
    if (point.x() < horizontalMargin)
        return MouseLocation::left;
    if (point.x() > bounds.width() - horizontalMargin)
        return MouseLocation::right;
    if (selectedViewRect && selectedViewRect->contains(point))
        return MouseLocation::selectedLayer;
    return MouseLocation::canvas;
}

} // namespace Moxary
