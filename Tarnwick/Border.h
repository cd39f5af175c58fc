#pragma once

#include <Tarnwick/Fill.h>

namespace Tarnwick {

// A stroke: a fill read from the same object, with a position and a thickness.
struct Border
{
    enum class Position {
        center = 0,
        inside = 1,
        outside = 2,
    };

    Fill fill;
    Position position = Position::center;
    double thickness = 0;

    static Border decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
