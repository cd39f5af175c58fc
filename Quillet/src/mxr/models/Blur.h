/*
 * A blur kind and radius, by default a Gaussian blur of radius zero.
 */
#pragma once

#include "BlurType.h"

namespace Quillet::mxr::models {

struct Blur
{
    BlurType type = BlurType::Gaussian;
    double radius = 0;

    bool operator==(const Blur&) const = default;
};

} // namespace Quillet::mxr::models
