#pragma once

#include "Color.h"
#include "TextAlign.h"
#include "TextTransform.h"

#include <optional>
#include <string>

namespace Quillet::mxr::models {

// A text style. Letter spacing and line height of (almost) zero are left out when written, and
// so is the "none" transform.
struct TextStyle
{
    std::optional<std::string> sourceId;
    std::optional<std::string> name;
    double fontSize = 0;
    std::string fontFace;
    std::optional<TextAlign> textAlign;
    double letterSpacing = 0;
    double lineHeight = 0;
    TextTransform textTransform = TextTransform::None;
    std::optional<Color> color;

    bool operator==(const TextStyle&) const = default;
};

} // namespace Quillet::mxr::models
