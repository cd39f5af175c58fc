/*
 * Reads and writes the column part of a layout grid. All four keys are required on read, and a
 * missing one fails the decode. The wire names "numberOfCols" and "guttersOnOutside" differ from
 * the member names, so renaming a member leaves the JSON unchanged.
 */
#include "GridVertical.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

GridVertical::GridVertical(
    double columnWidth, std::int64_t columnCount, double gutterWidth, bool hasOutsideGutters)
    : columnWidth(columnWidth)
    , columnCount(columnCount)
    , gutterWidth(gutterWidth)
    , hasOutsideGutters(hasOutsideGutters)
{ }

std::shared_ptr<GridVertical> GridVertical::decode(const Decoder& decoder)
{
    const double columnWidth = decoder.decode<double>("columnWidth");
    // Read as a 64-bit integer and kept as sent, so a zero or negative count passes through
    // unchanged.
    const auto columnCount = decoder.decode<std::int64_t>("numberOfCols");
    const double gutterWidth = decoder.decode<double>("gutterWidth");
    const bool hasOutsideGutters = decoder.decode<bool>("guttersOnOutside");
    return std::make_shared<GridVertical>(columnWidth, columnCount, gutterWidth, hasOutsideGutters);
}

void GridVertical::encode(Encoder& encoder) const
{
    encoder.encode("columnWidth", columnWidth);
    encoder.encode("numberOfCols", columnCount);
    encoder.encode("gutterWidth", gutterWidth);
    encoder.encode("guttersOnOutside", hasOutsideGutters);
}

} // namespace Quendle
