/*
 * Lays out a flowing grid: makeRows greedily packs items into rows, and contentHeight, itemFrames
 * and dropTarget each rebuild those rows from the same sizes and margins, so they agree on where
 * rows break. All input checks live in makeRows; an unusable input yields no rows, which the
 * others turn into an empty frame list, a height made only of margins, or no drop target.
 */
#include "GridViewGeometry.h"

#include "GridLayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

bool usableLength(qreal value)
{
    return GridLayoutGeometry::isUsableLength(value);
}

bool usable(const std::vector<QSizeF>& sizes)
{
    return std::all_of(sizes.begin(), sizes.end(),
        [](const QSizeF& size) { return usableLength(size.width()) && usableLength(size.height()); });
}

} // namespace

std::vector<GridViewGeometry::Row> GridViewGeometry::makeRows(
    const std::vector<QSizeF>& sizes, qreal width, qreal outerMargin, qreal innerMargin)
{
    std::vector<Row> rows;
    // The absolute-width test rejects huge negative widths too; a small negative width still
    // passes, and each item then stands in a row of its own.
    if (!usable(sizes) || !std::isfinite(width) || !usableLength(outerMargin) || !usableLength(innerMargin)
        || std::abs(width) > GridLayoutGeometry::maximumLength)
        return rows;
    const qreal available = width - 2 * outerMargin;
    const int count = int(sizes.size());
    for (int start = 0; start < count;) {
        Row row { start, 1, sizes[size_t(start)].width(), sizes[size_t(start)].height() };
        // An item wider than the available room skips packing and keeps a row of count 1, so
        // `start` always advances and the loop ends.
        if (sizes[size_t(start)].width() <= available) {
            while (start + row.count < count) {
                const QSizeF& next = sizes[size_t(start + row.count)];
                // With available 100, inner 12 and widths 40, 40, 40: 40 + 12 + 40 = 92 fits, 92 +
                // 12 + 40 = 144 does not, giving rows of two and one.
                if (row.width + innerMargin + next.width() > available)
                    break;
                row.width += innerMargin + next.width();
                row.height = std::max(row.height, next.height());
                ++row.count;
            }
        }
        rows.push_back(row);
        start += row.count;
    }
    return rows;
}

qreal GridViewGeometry::contentHeight(const std::vector<QSizeF>& sizes, qreal width, const Margins& m)
{
    // Each row adds a trailing inner margin, so one is taken off here; rows 20 and 30 high with
    // outer 12 and inner 6 give 24 − 6 + 26 + 36 = 80 = 12 + 20 + 6 + 30 + 12.
    qreal height = 2 * m.verticalOuter - m.verticalInner;
    for (const Row& row : makeRows(sizes, width, m.horizontalOuter, m.horizontalInner))
        height += row.height + m.verticalInner;
    return height;
}

std::vector<QRectF> GridViewGeometry::itemFrames(
    const std::vector<QSizeF>& sizes, qreal width, const Margins& m, Layout layout)
{
    const auto rows = makeRows(sizes, width, m.horizontalOuter, m.horizontalInner);
    std::vector<QRectF> frames;
    if (rows.empty())
        return frames;
    // The widest row: the first one wider than every row before it.
    const Row* widest = &rows.front();
    for (const Row& row : rows) {
        if (row.width > widest->width)
            widest = &row;
    }
    qreal spacing = m.horizontalInner;
    qreal leading = m.horizontalOuter;
    if (layout == Layout::equallyDistributed && widest->count > 1) {
        const int k = widest->count;
        // Spacing is the width left after the widest row's bare item widths and the outer margins
        // beyond the inner ones, shared among k + 1 gaps. Width 300, outer 24, inner 12, two items
        // of 50: (300 − 100 − 24) / 3 ≈ 58.67, leading ≈ 70.67, and the right side also ends ≈
        // 70.67 from the edge.
        spacing = (width - (widest->width - (k - 1) * m.horizontalInner)
                      - 2 * (m.horizontalOuter - m.horizontalInner))
            / (k + 1);
        leading = m.horizontalOuter - m.horizontalInner + spacing;
    }
    if (layout == Layout::centerAligned)
        leading += (width - 2 * m.horizontalOuter - widest->width) * 0.5;

    frames.reserve(sizes.size());
    qreal top = m.verticalOuter;
    for (const Row& row : rows) {
        qreal x = leading;
        for (int i = row.startIndex; i < row.startIndex + row.count; ++i) {
            // Items sit at their row's top with their own size, in the order of `sizes`.
            frames.emplace_back(QPointF(x, top), sizes[size_t(i)]);
            x += sizes[size_t(i)].width() + spacing;
        }
        top += row.height + m.verticalInner;
    }
    return frames;
}

std::optional<GridViewGeometry::DropTarget> GridViewGeometry::dropTarget(QPointF location,
    QSizeF bounds, const std::vector<QSizeF>& sizes, const Margins& m, int nonDraggableCount,
    qreal firstViewHeight)
{
    const qreal x = location.x();
    const qreal y = location.y();
    if (!(x >= 0 && y >= 0 && x <= bounds.width() && y <= bounds.height()))
        return std::nullopt;
    // The bar for the first item of a row sits halfway into the outer margin, rounded: outer 24
    // gives 12.
    const qreal marginBar = std::round(m.horizontalOuter * 0.5);
    const auto rows = makeRows(sizes, bounds.width(), m.horizontalOuter, m.horizontalInner);
    if (nonDraggableCount != 0 && rows.empty())
        return DropTarget { 0, QRectF(marginBar, m.verticalOuter, 2, firstViewHeight) };

    qreal top = m.verticalOuter;
    for (const Row& row : rows) {
        // Both row edges count as inside; a point in the gap between rows matches no row.
        if (y < top || y > top + row.height) {
            top += row.height + m.verticalInner;
            continue;
        }
        // Each item's zone runs from half an inner gap before it to half after. With outer 24,
        // inner 12 and a first item 40 wide: first 18, middle 44, right 70; x 30 inserts before
        // the item, x 50 after it with the bar at 70.
        const qreal half = m.horizontalInner * 0.5;
        const qreal first = m.horizontalOuter - half;
        const auto target = [&](int index, qreal barX) {
            return DropTarget { index, QRectF(barX, top, 2, row.height) };
        };
        if (x >= 0 && x < first)
            return target(row.startIndex, marginBar);
        qreal left = first;
        qreal right = first;
        for (int i = 0; i < row.count; ++i) {
            const qreal w = sizes[size_t(row.startIndex + i)].width();
            const qreal middle = left + half + w * 0.5;
            right = middle + w * 0.5 + half;
            if (x >= left && x < middle)
                return target(row.startIndex + i, i == 0 ? marginBar : left);
            if (x >= middle && x < right)
                return target(row.startIndex + i + 1, right);
            left = right;
        }
        // Past the row's last item but inside the bounds, the drop goes after that item; x equal
        // to the bounds width matches nothing.
        if (x >= right && x < bounds.width())
            return target(row.startIndex + row.count, right);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Moxary
