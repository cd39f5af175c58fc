#pragma once

#include "TextStyle.h"

#include <cstdint>

namespace Quillet::mxr::models {

// A run of a text layer, in UTF-16 code units of the layer's content.
struct TextRange
{
    std::uint64_t location = 0;
    std::uint64_t length = 0;

    bool operator==(const TextRange&) const = default;
};

struct StyleRange
{
    TextRange range;
    TextStyle style;

    bool operator==(const StyleRange&) const = default;
};

} // namespace Quillet::mxr::models
