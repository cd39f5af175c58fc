#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace Moxary {

// The geometry of a small flowing grid of views (tag rows, colour and text-style grids, empty
// states): items left to right in rows that wrap at the width, the rows' heights from their
// tallest items, and where a dragged item would be inserted. Pure arithmetic for GridView.
struct GridViewGeometry
{
    enum class Layout { leftAligned, centerAligned, equallyDistributed };

    struct Margins
    {
        qreal horizontalOuter = 24;
        qreal horizontalInner = 12;
        qreal verticalOuter = 12;
        qreal verticalInner = 6;
    };

    struct Row
    {
        int startIndex = 0;
        int count = 0;
        // Item widths plus the inner gaps between them; the tallest item's height.
        qreal width = 0;
        qreal height = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };

    struct DropTarget
    {
        // Among the draggable items.
        int index = 0;
        QRectF bar;
        friend bool operator==(const DropTarget&, const DropTarget&) = default;
    };

    // Rows of items fitting in `width` less twice the outer margin (equality fits); an item wider
    // than that takes a row of its own. Unusable sizes or widths (negative, not finite, huge) give
    // no rows.
    static std::vector<Row> makeRows(
        const std::vector<QSizeF>& sizes, qreal width, qreal outerMargin, qreal innerMargin);

    // 2 × vertical outer − vertical inner + each row's height and vertical inner margin.
    static qreal contentHeight(const std::vector<QSizeF>& sizes, qreal width, const Margins& margins);

    // Where the items stand: rows from the top outer margin, each below the tallest item of the
    // row above; centred rows start where the widest row, centred, starts; equally distributed
    // rows share the gaps of the widest row spread over the width.
    static std::vector<QRectF> itemFrames(
        const std::vector<QSizeF>& sizes, qreal width, const Margins& margins, Layout layout);

    // The insertion point of a drag at `location` over a grid of `bounds`, from the sizes of the
    // draggable items (the trailing non-draggable ones left out), measured on the left-aligned
    // arrangement. With only non-draggable items, any location inside gives index 0 with a bar as
    // tall as `firstViewHeight`.
    static std::optional<DropTarget> dropTarget(QPointF location, QSizeF bounds,
        const std::vector<QSizeF>& draggableSizes, const Margins& margins, int nonDraggableCount,
        qreal firstViewHeight);
};

} // namespace Moxary
