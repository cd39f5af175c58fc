#pragma once

#include "SnapshotLayersOptions.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace Quendle {
struct Rect;
}

namespace Moxary {

// How the layers view maps the design's points (snapshot space) into its own coordinates, and the
// places derived from that mapping. The view is flipped: y grows downwards.
struct SnapshotLayersGeometry
{
    double horizontalMargin = 0;
    double verticalMargin = 0;
    double magnification = 1;
    MagnificationOptions options = defaultMagnificationOptions;
    QSizeF bounds;

    QRectF viewRect(const QRectF& snapshotRect) const;
    QRectF viewRect(const Quendle::Rect& snapshotRect) const;
    // The view rectangle grown to at least 3 points each way, so thin lines can be hit.
    QRectF hitFrame(const Quendle::Rect& snapshotRect) const;
    // 1, or 1 / magnification when lines make up for it.
    double hairline() const;
    // Snapshot points as view points: divided by the magnification where layer frames are.
    double viewLength(double snapshotLength) const;

    // Where a header stored in layout coordinates shows: at 1 / magnification of its size,
    // anchored at its bottom-left corner, when headers keep their on-screen size.
    QRectF displayedHeaderFrame(const QRectF& header) const;
    // Where a stored button shows: within the first header that holds it, scaled like it.
    std::optional<QRectF> displayedButtonFrame(
        const QRectF& button, const std::vector<QRectF>& headerFrames) const;

    // The margin band, the selected layer or the canvas; top and bottom win in the corners.
    MouseLocation mouseLocation(
        const QPointF& point, const std::optional<QRectF>& selectedViewRect) const;
};

} // namespace Moxary
