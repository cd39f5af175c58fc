/*
 * The four text transforms, each with the lowercase text written for it. A value outside the four
 * enumerators gets an empty view from toString.
 */
#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class TextTransform {
    Titlecase,
    Lowercase,
    Uppercase,
    None,
};

// The text the application reads for each value.
constexpr std::string_view toString(TextTransform value)
{
    switch (value) {
    case TextTransform::Titlecase:
        return "titlecase";
    case TextTransform::Lowercase:
        return "lowercase";
    case TextTransform::Uppercase:
        return "uppercase";
    case TextTransform::None:
        return "none";
    }
    return {};
}

} // namespace Quillet::mxr::models
