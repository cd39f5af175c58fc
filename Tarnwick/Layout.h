#pragma once

#include <cstdint>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// The layout grid of an artboard or symbol master ("layout"); every key is required.
struct Layout
{
    bool isEnabled = false; // "isEnabled"
    bool drawsColumns = false; // "drawVertical"
    std::int64_t columnCount = 0; // "numberOfColumns"
    double columnWidth = 0; // "columnWidth"
    double gutterWidth = 0; // "gutterWidth"
    bool hasOutsideGutters = false; // "guttersOutside"
    double width = 0; // "totalWidth"
    bool drawsRows = false; // "drawHorizontal"
    double gutterHeight = 0; // "gutterHeight"
    double rowHeightFactor = 0; // "rowHeightMultiplication"
    double horizontalOffset = 0; // "horizontalOffset"

    static Layout decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
