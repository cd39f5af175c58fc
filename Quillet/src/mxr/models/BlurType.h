#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class BlurType {
    Gaussian,
    Background,
};

// The text the application reads for each value.
constexpr std::string_view toString(BlurType value)
{
    switch (value) {
    case BlurType::Gaussian:
        return "gaussian";
    case BlurType::Background:
        return "background";
    }
    return {};
}

} // namespace Quillet::mxr::models
