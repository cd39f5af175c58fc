#pragma once

#include "Fill.h"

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
    friend bool operator==(const ColumnGrid&, const ColumnGrid&) = default;
};

struct SquareGrid
{
    bool visible = false;
    PackedColor color = 0;
    double spacing = 0.0;

    static SquareGrid decode(json::Decoder& decoder);
    friend bool operator==(const SquareGrid&, const SquareGrid&) = default;
};

// An artboard's grid, chosen by "type": "columns" or "square". The default is the invisible
// zero column grid that an artboard without a grid gets.
struct LayoutGrid
{
    std::variant<ColumnGrid, SquareGrid> value;

    static LayoutGrid decode(json::Decoder& decoder);
    friend bool operator==(const LayoutGrid&, const LayoutGrid&) = default;
};

} // namespace Quillet::xd::models
