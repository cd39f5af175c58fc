#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class TextAlign {
    Left,
    Right,
    Center,
};

// The text the application reads for each value.
constexpr std::string_view toString(TextAlign value)
{
    switch (value) {
    case TextAlign::Left:
        return "left";
    case TextAlign::Right:
        return "right";
    case TextAlign::Center:
        return "center";
    }
    return {};
}

} // namespace Quillet::mxr::models
