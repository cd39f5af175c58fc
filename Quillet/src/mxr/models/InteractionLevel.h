#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class InteractionLevel {
    Bottom,
    Top,
};

// The text the application reads for each value.
constexpr std::string_view toString(InteractionLevel value)
{
    switch (value) {
    case InteractionLevel::Bottom:
        return "bottom";
    case InteractionLevel::Top:
        return "top";
    }
    return {};
}

} // namespace Quillet::mxr::models
