#pragma once

#include "Color.h"

#include <variant>
#include <vector>

namespace Quillet::mxr::models {

struct Point
{
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct ColorStop
{
    Color color;
    double position = 0;

    bool operator==(const ColorStop&) const = default;
};

struct LinearGradient
{
    Point from;
    Point to;
    std::vector<ColorStop> colorStops;

    bool operator==(const LinearGradient&) const = default;
};

// Written as an object tagged by "type"; linear is the only kind the application knows.
using Gradient = std::variant<LinearGradient>;

} // namespace Quillet::mxr::models
