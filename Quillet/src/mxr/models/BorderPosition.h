#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class BorderPosition {
    Center,
    Inside,
    Outside,
};

// The text the application reads for each value.
constexpr std::string_view toString(BorderPosition value)
{
    switch (value) {
    case BorderPosition::Center:
        return "center";
    case BorderPosition::Inside:
        return "inside";
    case BorderPosition::Outside:
        return "outside";
    }
    return {};
}

} // namespace Quillet::mxr::models
