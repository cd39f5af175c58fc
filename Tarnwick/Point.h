#pragma once

#include <string_view>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A point written as an object ({"x", "y"}).
struct Point
{
    double x = 0;
    double y = 0;

    static Point decode(const Quendle::Decoder& decoder);
    // The "{x, y}" text Sketch writes; any text gives a point (missing numbers read as 0).
    static Point fromString(std::string_view text);
    bool operator==(const Point&) const = default;
};

} // namespace Tarnwick
