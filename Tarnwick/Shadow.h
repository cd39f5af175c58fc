#pragma once

#include <Tarnwick/Color.h>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// An outer or inner shadow; the list that holds it says which.
struct Shadow
{
    bool isEnabled = true;
    double x = 0; // "offsetX"
    double y = 0; // "offsetY"
    double blurRadius = 0;
    double spread = 0;
    Color color;

    static Shadow decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
