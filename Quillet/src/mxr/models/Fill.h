#pragma once

#include "Color.h"
#include "Gradient.h"

#include <variant>

namespace Quillet::mxr::models {

// A solid fill; its blend mode is always written as "normal".
struct ColorFill
{
    Color color;
    double opacity = 1.0;

    bool operator==(const ColorFill&) const = default;
};

struct GradientFill
{
    Gradient gradient;

    bool operator==(const GradientFill&) const = default;
};

// Written as an object tagged by "fillType" ("color" or "gradient").
using Fill = std::variant<ColorFill, GradientFill>;

} // namespace Quillet::mxr::models
