#pragma once

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The rectangle every node carries twice ("bounds" and "visualBounds"), in document space.
struct Bounds
{
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    static Bounds decode(json::Decoder& decoder);

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace Quillet::xd::models
