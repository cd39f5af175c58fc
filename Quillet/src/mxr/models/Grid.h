#pragma once

#include <cstdint>
#include <optional>

namespace Quillet::xd::models {
struct LayoutGrid;
}

namespace Quillet::mxr::models {

struct VerticalGrid
{
    double gutterWidth = 0;
    double columnWidth = 0;
    std::uint32_t numberOfCols = 0;
    bool guttersOnOutside = false;

    bool operator==(const VerticalGrid&) const = default;
};

struct HorizontalGrid
{
    double gutterHeight = 0;
    double rowHeight = 0;

    bool operator==(const HorizontalGrid&) const = default;
};

struct Grid
{
    double horizontalOffset = 0;
    VerticalGrid vertical;
    std::optional<HorizontalGrid> horizontal;

    // The grid shown on an artboard of the given width; none when it is hidden.
    static std::optional<Grid> fromXd(const xd::models::LayoutGrid& grid, double artboardWidth);

    bool operator==(const Grid&) const = default;
};

} // namespace Quillet::mxr::models
