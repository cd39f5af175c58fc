#pragma once

#include "SnapshotLayersOptions.h"

#include <Quendle/Geometry.h>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <optional>
#include <vector>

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

    // These three are defined below, in the header: hit tests map every layer's frame.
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

inline QRectF SnapshotLayersGeometry::viewRect(const QRectF& snapshotRect) const
{
    QRectF rect = snapshotRect;
    // At a magnification of 1 the division changes nothing and is skipped.
    if (options.testFlag(MagnificationOption::layerFrames) && magnification > 0
        && magnification != 1) {
        rect = QRectF(rect.x() / magnification, rect.y() / magnification,
            rect.width() / magnification, rect.height() / magnification);
    }
    return rect.translated(horizontalMargin, verticalMargin);
}

inline QRectF SnapshotLayersGeometry::viewRect(const Quendle::Rect& snapshotRect) const
{
    return viewRect(QRectF(snapshotRect.origin.x, snapshotRect.origin.y, snapshotRect.size.width,
        snapshotRect.size.height));
}

inline QRectF SnapshotLayersGeometry::hitFrame(const Quendle::Rect& snapshotRect) const
{
    // Normalised in place: QRectF::normalized() is an out-of-line call.
    QRectF rect = viewRect(snapshotRect);
    if (rect.width() < 0)
        rect = QRectF(rect.x() + rect.width(), rect.y(), -rect.width(), rect.height());
    if (rect.height() < 0)
        rect = QRectF(rect.x(), rect.y() + rect.height(), rect.width(), -rect.height());
    if (rect.width() < 3) {
        const double grow = std::ceil((3 - rect.width()) * 0.5);
        rect.adjust(-grow, 0, grow, 0);
    }
    if (rect.height() < 3) {
        const double grow = std::ceil((3 - rect.height()) * 0.5);
        rect.adjust(0, -grow, 0, grow);
    }
    return rect;
}

} // namespace Moxary
