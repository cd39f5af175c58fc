/*
 * Turns an artboard layout into a snapshot grid with optional columns and rows.
 */
#include "Grid+Tarnwick.h"
#include "Layout.h"

#include <Quendle/Grid.h>

namespace Tarnwick {

std::shared_ptr<Quendle::Grid> makeGrid(
    const Layout& layout, double horizontalOffset, SketchAdapterOptions)
{
    if (!layout.drawsColumns && !layout.drawsRows)
        return nullptr;
    std::shared_ptr<Quendle::Grid::Vertical> columns;
    if (layout.drawsColumns)
        columns = std::make_shared<Quendle::Grid::Vertical>(
            layout.columnWidth, layout.columnCount, layout.gutterWidth, layout.hasOutsideGutters);
    std::shared_ptr<Quendle::Grid::Horizontal> rows;
    // The first row argument is the gutter height times the row height factor, so gutterHeight 8
    // and factor 3 pass 24 and 8.
    if (layout.drawsRows)
        rows = std::make_shared<Quendle::Grid::Horizontal>(
            layout.gutterHeight * layout.rowHeightFactor, layout.gutterHeight);
    // The offsets are summed, so a ruler offset of 10 and a layout offset of 5 give 15.
    return std::make_shared<Quendle::Grid>(
        std::move(rows), horizontalOffset + layout.horizontalOffset, std::move(columns), 0);
}

} // namespace Tarnwick
