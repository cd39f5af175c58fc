/*
 * Computes geometry for the grid overlay and popover in grid-local coordinates, with (0, 0) at the
 * grid rectangle's top-left. Column and row frames feed the layer's blocks, or its edges through
 * lines. sample sizes the popover schematic, while rowCount and the totals feed its property rows.
 * Non-finite sizes or offsets produce no frames, and given counts are clamped so that only frames
 * reaching the bounds are built.
 */
#include "ScreenGridGeometry.h"

#include <Quendle/Grid.h>

#include <algorithm>
#include <cmath>

namespace Moxary::ScreenGridGeometry {

namespace {

// Rejects NaN and infinities, so a damaged grid yields no frames rather than rectangles at
// undefined positions.
bool isUsable(double value)
{
    return std::isfinite(value);
}

} // namespace

std::vector<QRectF> columnFrames(const Quendle::Grid& grid, const QRectF& bounds)
{
    std::vector<QRectF> frames;
    const auto& vertical = grid.vertical;
    if (!vertical || vertical->columnCount <= 0 || !isUsable(vertical->columnWidth)
        || !isUsable(vertical->gutterWidth) || !isUsable(grid.horizontalOffset))
        return frames;
    const double pitch = vertical->columnWidth + vertical->gutterWidth;
    const double start
        = grid.horizontalOffset + (vertical->hasOutsideGutters ? vertical->gutterWidth / 2 : 0);
    // Example: column 60, gutter 20, offset 0, no outside gutters, bounds right 300. The pitch is
    // 80, and ceil(300 / 80) + 1 = 5, so a count of 12 becomes 5 frames at x 0, 80, 160, 240 and
    // 320. A non-positive pitch stacks all columns at start, so one is kept.
    long long count = vertical->columnCount;
    // Columns that start past the right edge cannot show; one more keeps the last right edge.
    if (pitch > 0)
        count = std::min<long long>(
            count, std::max<long long>(0, std::ceil((bounds.right() - start) / pitch)) + 1);
    else
        count = std::min<long long>(count, 1);
    frames.reserve(static_cast<std::size_t>(std::max<long long>(count, 0)));
    for (long long index = 0; index < count; ++index)
        frames.emplace_back(
            start + index * pitch, bounds.top(), vertical->columnWidth, bounds.height());
    return frames;
}

std::vector<QRectF> rowFrames(const Quendle::Grid& grid, const QRectF& bounds)
{
    std::vector<QRectF> frames;
    const auto& horizontal = grid.horizontal;
    if (!horizontal || !isUsable(horizontal->rowHeight) || !isUsable(horizontal->gutterHeight)
        || !isUsable(grid.verticalOffset) || !isUsable(grid.horizontalOffset))
        return frames;
    const double pitch = horizontal->rowHeight + horizontal->gutterHeight;
    long long count = 0;
    // A given count is clamped against the bottom edge, as columns are against the right. Without
    // a count, rows fill the bounds' height, ignoring the vertical offset, and a non-positive
    // pitch gives none.
    if (horizontal->rowCount) {
        count = *horizontal->rowCount;
        if (pitch > 0)
            count = std::min<long long>(count,
                std::max<long long>(0, std::ceil((bounds.bottom() - grid.verticalOffset) / pitch))
                    + 1);
        else
            count = std::min<long long>(count, 1);
    } else if (pitch > 0) {
        count = static_cast<long long>(std::ceil(bounds.height() / pitch));
    }
    for (long long index = 0; index < count; ++index) {
        // Rows span the width less the horizontal offset on both sides; a negative given count
        // leaves count negative and skips the loop.
        frames.emplace_back(grid.horizontalOffset, grid.verticalOffset + index * pitch,
            bounds.width() - 2 * grid.horizontalOffset, horizontal->rowHeight);
    }
    return frames;
}

bool drawsLines(const Quendle::Grid& grid)
{
    // Exact comparison: only a gutter of precisely zero switches to lines, and either axis is
    // enough.
    return (grid.vertical && grid.vertical->gutterWidth == 0)
        || (grid.horizontal && grid.horizontal->gutterHeight == 0);
}

Lines lines(const std::vector<QRectF>& columns, const std::vector<QRectF>& rows)
{
    Lines result;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const QRectF& column = columns[index];
        result.vertical.emplace_back(column.topLeft(), column.bottomLeft());
        if (index + 1 == columns.size())
            result.vertical.emplace_back(column.topRight(), column.bottomRight());
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QRectF& row = rows[index];
        result.horizontal.emplace_back(row.topLeft(), row.topRight());
        if (index + 1 == rows.size())
            result.horizontal.emplace_back(row.bottomLeft(), row.bottomRight());
    }
    // The negated tests drop edges at or before zero as well as NaN ones. For example, a grid at
    // offset 0 loses its first left line, which would lie on the view's edge.
    std::erase_if(result.vertical, [](const QLineF& line) { return !(line.p1().x() > 0); });
    std::erase_if(result.horizontal, [](const QLineF& line) { return !(line.p1().y() > 0); });
    return result;
}

Sample sample(const Quendle::Grid& grid, double viewWidth)
{
    constexpr double minimumColumnWidth = 18;
    constexpr double minimumRowHeight = 12;
    constexpr double blockHeight = 40;
    Sample result;
    // The schematic keeps 12 at each side and, when there are rows, a 40-wide strip for the row
    // block.
    const double available = viewWidth - 24 - (grid.horizontal ? 40 : 0);
    if (!grid.vertical || !(grid.vertical->columnWidth != 0)) {
        result.columnWidth = available;
    } else {
        const double ratio = grid.vertical->gutterWidth / grid.vertical->columnWidth;
        // Example: column 60, gutter 20, available 176. The ratio is 1/3, giving a column of
        // ceil(117.33) = 118 and a gutter of 58. A gutter under 18 is raised to 18 at the column's
        // expense.
        double column = std::max(minimumColumnWidth, std::ceil((1 - ratio) * available));
        if (!std::isfinite(column))
            column = minimumColumnWidth;
        double gutter = available - column;
        if (gutter < minimumColumnWidth) {
            gutter = minimumColumnWidth;
            column = available - minimumColumnWidth;
        }
        result.columnWidth = column;
        result.gutterWidth = gutter;
    }
    if (!grid.horizontal || !(grid.horizontal->rowHeight != 0)) {
        result.rowHeight = blockHeight;
    } else {
        double row = std::ceil(
            (1 - grid.horizontal->gutterHeight / grid.horizontal->rowHeight) * blockHeight);
        double gutter = 0;
        // Rows split a 40-high block the same way; the negated test also sends a NaN row to the
        // minimum of 12 with a gutter of 28.
        if (!(row >= minimumRowHeight)) {
            row = minimumRowHeight;
            gutter = blockHeight - minimumRowHeight;
        } else {
            gutter = blockHeight - row;
            if (gutter < minimumRowHeight) {
                row = blockHeight - minimumRowHeight;
                gutter = minimumRowHeight;
            }
        }
        result.rowHeight = row;
        result.rowGutterHeight = gutter;
    }
    return result;
}

std::optional<long long> rowCount(const Quendle::Grid& grid, std::optional<double> snapshotHeight)
{
    if (!grid.horizontal)
        return std::nullopt;
    if (grid.horizontal->rowCount)
        return *grid.horizontal->rowCount;
    const double pitch = grid.horizontal->rowHeight + grid.horizontal->gutterHeight;
    if (!snapshotHeight || !(pitch > 0) || !std::isfinite(*snapshotHeight))
        return std::nullopt;
    // Counts a partial last row: a height of 100 with a pitch of 30 gives 4.
    return static_cast<long long>(std::ceil(*snapshotHeight / pitch));
}

std::optional<double> totalWidth(const Quendle::Grid& grid)
{
    if (!grid.vertical)
        return std::nullopt;
    const auto& v = *grid.vertical;
    // Without outside gutters there is one fewer gutter than columns. Three columns of 60 with
    // gutter 20 give 220, or 240 with outside gutters.
    const double gutters = static_cast<double>(v.columnCount - (v.hasOutsideGutters ? 0 : 1));
    return gutters * v.gutterWidth + static_cast<double>(v.columnCount) * v.columnWidth;
}

std::optional<double> totalHeight(const Quendle::Grid& grid, long long rows)
{
    if (!grid.horizontal || rows <= 0)
        return std::nullopt;
    // Gutters lie only between rows: 3 rows of 40 with gutter 10 give 140.
    return static_cast<double>(rows - 1) * grid.horizontal->gutterHeight
        + static_cast<double>(rows) * grid.horizontal->rowHeight;
}

} // namespace Moxary::ScreenGridGeometry
