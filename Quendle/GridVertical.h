#pragma once

#include <cstdint>
#include <memory>

namespace Quendle {

class Decoder;
class Encoder;

// The column part of a layout grid. All four values are required and kept as sent (no range
// checks). Reached as Grid::Vertical.
class GridVertical
{
public:
    GridVertical(
        double columnWidth, std::int64_t columnCount, double gutterWidth, bool hasOutsideGutters);

    static std::shared_ptr<GridVertical> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    double columnWidth = 0;
    std::int64_t columnCount = 0; // "numberOfCols"
    double gutterWidth = 0;
    bool hasOutsideGutters = false; // "guttersOnOutside"
};

} // namespace Quendle
