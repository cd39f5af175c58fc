#pragma once

#include <cstdint>
#include <optional>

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

    bool operator==(const Grid&) const = default;
};

} // namespace Quillet::mxr::models
