#pragma once

#include <QLineF>
#include <QRectF>

#include <optional>
#include <vector>

namespace Quendle {
class Grid;
}

namespace Moxary {

// Where a snapshot's layout grid lies in the grid view, and the numbers its popover shows. Only
// what can show is computed: columns and rows beyond the bounds (from a count of millions, say)
// are left out, and rows without a positive pitch and no count make none.
namespace ScreenGridGeometry {

std::vector<QRectF> columnFrames(const Quendle::Grid& grid, const QRectF& bounds);
std::vector<QRectF> rowFrames(const Quendle::Grid& grid, const QRectF& bounds);

// Lines when either gutter is zero, else filled blocks.
bool drawsLines(const Quendle::Grid& grid);

struct Lines
{
    std::vector<QLineF> vertical;
    std::vector<QLineF> horizontal;
};
// Each column's left edge and the last one's right edge, each row's top edge and the last one's
// bottom edge; none on or beyond the view's leading edges.
Lines lines(const std::vector<QRectF>& columns, const std::vector<QRectF>& rows);

// The widths of the sample column and its gutter in a schematic of the given width.
struct Sample
{
    double columnWidth = 0;
    double gutterWidth = 0;
    double rowHeight = 0;
    double rowGutterHeight = 0;
};
Sample sample(const Quendle::Grid& grid, double viewWidth);

// The number of rows the popover counts: the given count, or as many as fit the snapshot's
// height; none when neither can be told.
std::optional<long long> rowCount(const Quendle::Grid& grid, std::optional<double> snapshotHeight);
// The whole width of the columns, gutters between them (and outside, when they have them).
std::optional<double> totalWidth(const Quendle::Grid& grid);
std::optional<double> totalHeight(const Quendle::Grid& grid, long long rows);

} // namespace ScreenGridGeometry

} // namespace Moxary
