#pragma once

#include "Fill.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

struct Margin
{
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double left = 0.0;

    static Margin decode(json::Decoder& decoder);
    friend bool operator==(const Margin&, const Margin&) = default;
};

struct ColumnGrid
{
    bool visible = false;
    PackedColor color = 0;
    // A column count as XD sends it: any number, whole or not.
    double columns = 0.0;
    double gutterWidth = 0.0;
    std::optional<double> columnWidth;
    Margin margins;

    static ColumnGrid decode(json::Decoder& decoder);
    // The number of columns, rounded up to a whole count.
    std::uint32_t columnCount() const;

    friend bool operator==(const ColumnGrid&, const ColumnGrid&) = default;
};

struct SquareGrid
{
    bool visible = false;
    PackedColor color = 0;
    double spacing = 0.0;

    static SquareGrid decode(json::Decoder& decoder);
    // How many squares fit across `width`, rounded to the nearest count (halves away from zero).
    std::uint32_t columnCount(double width) const;

    friend bool operator==(const SquareGrid&, const SquareGrid&) = default;
};

// A count from a computed number. Converting an out-of-range double to an integer is undefined
// behaviour, and XD sends what it likes (a zero spacing makes the quotient infinite): at or below
// 0, and NaN, give 0; above the largest count gives the largest count.
std::uint32_t saturatingCount(double value);

// An artboard's grid, chosen by "type": "columns" or "square". The default is the invisible
// zero column grid that an artboard without a grid gets.
struct LayoutGrid
{
    std::variant<ColumnGrid, SquareGrid> value;

    static LayoutGrid decode(json::Decoder& decoder);
    friend bool operator==(const LayoutGrid&, const LayoutGrid&) = default;
};

} // namespace Quillet::xd::models
