#pragma once

#include "BorderPosition.h"
#include "Color.h"

namespace Quillet::mxr::models {

// A border; its fill type is always "color" and its blend mode "normal".
struct Border
{
    BorderPosition position = BorderPosition::Center;
    double thickness = 0;
    Color color;
    double opacity = 1.0;

    bool operator==(const Border&) const = default;
};

} // namespace Quillet::mxr::models
