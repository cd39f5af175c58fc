/*
 * Turns an XD layout grid into the grid shown on an artboard, giving none when the XD grid is
 * hidden.
 */
#include "Grid.h"

#include <Quillet/src/xd/models/LayoutGrid.h>

#include <variant>

namespace Quillet::mxr::models {

std::optional<Grid> Grid::fromXd(const xd::models::LayoutGrid& grid, double artboardWidth)
{
    // A square grid becomes columns and rows of the square's spacing with no gutters. For example,
    // spacing 8 gives column width 8, row height 8 and gutter height 0.
    if (const auto* square = std::get_if<xd::models::SquareGrid>(&grid.value)) {
        if (!square->visible)
            return std::nullopt;
        Grid result;
        result.vertical.columnWidth = square->spacing;
        // A zero spacing or width is XD's to send; the count saturates instead of overflowing.
        result.vertical.numberOfCols = square->columnCount(artboardWidth);
        result.horizontal = HorizontalGrid { 0.0, square->spacing };
        return result;
    }
    // Anything that is not square is read as a column grid. Its rows stay unset, so no horizontal
    // object is written, and a missing column width is written as 0.
    const auto& columns = std::get<xd::models::ColumnGrid>(grid.value);
    if (!columns.visible)
        return std::nullopt;
    Grid result;
    result.horizontalOffset = columns.margins.left;
    result.vertical.gutterWidth = columns.gutterWidth;
    result.vertical.columnWidth = columns.columnWidth.value_or(0.0);
    result.vertical.numberOfCols = columns.columnCount();
    return result;
}

} // namespace Quillet::mxr::models
