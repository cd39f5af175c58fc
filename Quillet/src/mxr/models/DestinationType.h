#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class DestinationType {
    Previous,
    Screen,
};

// The text the application reads for each value.
constexpr std::string_view toString(DestinationType value)
{
    switch (value) {
    case DestinationType::Previous:
        return "previous";
    case DestinationType::Screen:
        return "screen";
    }
    return {};
}

} // namespace Quillet::mxr::models
