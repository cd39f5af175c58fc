#pragma once

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A layer's frame in the document's coordinates, as stored ("x", "y", "width", "height").
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static Rect decode(const Quendle::Decoder& decoder);
    bool operator==(const Rect&) const = default;
};

} // namespace Tarnwick
