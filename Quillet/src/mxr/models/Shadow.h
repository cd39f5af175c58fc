#pragma once

#include "Color.h"

namespace Quillet::mxr::models {

// An outer drop shadow; its type is always "outer" and its blend mode "normal".
struct Shadow
{
    double offsetX = 0;
    double offsetY = 0;
    double blurRadius = 0;
    double spread = 0;
    Color color;
    double opacity = 1.0;

    bool operator==(const Shadow&) const = default;
};

} // namespace Quillet::mxr::models
