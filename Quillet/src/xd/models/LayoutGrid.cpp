/*
 * Decodes an artboard's layout grid from JSON, choosing a column or square grid by "type". It
 * turns grid numbers into whole column counts through saturatingCount. Column and square grids
 * require none of their keys, but a margins record that is present must carry all four sides.
 */
#include "LayoutGrid.h"

#include <Quillet/src/json/Decoder.h>
#include <Quillet/src/json/Tagged.h>

#include <cmath>
#include <limits>

namespace Quillet::xd::models {

namespace {

constexpr std::string_view gridNames[] = { "columns", "square" };
constexpr std::string_view marginKeys[] = { "top", "right", "bottom", "left" };
const json::RecordShape marginShape { "Margin", marginKeys };
constexpr std::string_view columnKeys[]
    = { "visible", "color", "columns", "gutterWidth", "columnWidth", "margins" };
const json::RecordShape columnShape { "ColumnGrid", columnKeys };
constexpr std::string_view squareKeys[] = { "visible", "color", "spacing" };
const json::RecordShape squareShape { "SquareGrid", squareKeys };

} // namespace

std::uint32_t saturatingCount(double value)
{
    constexpr auto largest = std::numeric_limits<std::uint32_t>::max();
    // The negated test sends NaN, zero and negatives to 0, because NaN > 0.0 is false.
    if (!(value > 0.0))
        return 0;
    // The largest uint32 is exact as a double, so that value and anything above it, including
    // infinity, saturate.
    if (value >= static_cast<double>(largest))
        return largest;
    // Here the value lies strictly between 0 and the largest count, so the cast is defined and
    // truncates; for example, 12.9 gives 12.
    return static_cast<std::uint32_t>(value);
}

std::uint32_t ColumnGrid::columnCount() const
{
    // For example, 3.2 columns round up to 4, and -2 gives 0.
    return saturatingCount(std::ceil(columns));
}

std::uint32_t SquareGrid::columnCount(double width) const
{
    // For example, width 100 over spacing 8 is 12.5, which rounds to 13. A spacing of 0 gives
    // infinity and so the largest count, while 0/0 gives NaN and so 0.
    return saturatingCount(std::round(width / spacing));
}

Margin Margin::decode(json::Decoder& decoder)
{
    Margin margin;
    double* numbers[] = { &margin.top, &margin.right, &margin.bottom, &margin.left };
    const auto seen = json::readRecord(
        decoder, marginShape, [&](std::size_t field) { *numbers[field] = decoder.readNumber(); });
    json::requireFields(marginShape, seen, json::allFields(4));
    return margin;
}

ColumnGrid ColumnGrid::decode(json::Decoder& decoder)
{
    ColumnGrid grid; // missing keys keep their defaults
    // Field indexes follow the order of columnKeys.
    json::readRecord(decoder, columnShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            grid.visible = decoder.readBoolean();
            break;
        case 1:
            grid.color = decoder.readU32();
            break;
        case 2:
            grid.columns = decoder.readNumber();
            break;
        case 3:
            grid.gutterWidth = decoder.readNumber();
            break;
        case 4:
            grid.columnWidth = json::readOptional<double>(
                decoder, [](json::Decoder& d) { return d.readNumber(); });
            break;
        case 5:
            grid.margins = Margin::decode(decoder);
            break;
        }
    });
    return grid;
}

SquareGrid SquareGrid::decode(json::Decoder& decoder)
{
    SquareGrid grid;
    json::readRecord(decoder, squareShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            grid.visible = decoder.readBoolean();
            break;
        case 1:
            grid.color = decoder.readU32();
            break;
        case 2:
            grid.spacing = decoder.readNumber();
            break;
        }
    });
    return grid;
}

LayoutGrid LayoutGrid::decode(json::Decoder& decoder)
{
    json::Tagged tagged = decoder.readTagged("type", gridNames);
    json::Decoder& rest = tagged.rest();
    // Index 0 is "columns"; index 1, "square", takes the other branch.
    if (tagged.index == 0)
        return { ColumnGrid::decode(rest) };
    return { SquareGrid::decode(rest) };
}

} // namespace Quillet::xd::models
