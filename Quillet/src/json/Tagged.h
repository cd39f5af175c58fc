#pragma once

#include "BufferedDecoder.h"
#include "CheckedTextDecoder.h"

#include <cstddef>
#include <variant>

namespace Quillet::json {

// A tagged family read up to its tag: the chosen variant's position and a decoder over the rest
// of the value (an object without the tag entry, or a list without the leading tag). The rest
// decoder may point into its source, so a Tagged is used where it was returned and never moved.
class Tagged
{
public:
    Tagged(std::size_t index, BufferedValue rest);
    Tagged(std::size_t index, CheckedTextDecoder rest);
    Tagged(const Tagged&) = delete;
    Tagged& operator=(const Tagged&) = delete;

    std::size_t index = 0;

    Decoder& rest();

private:
    std::variant<BufferedDecoder, CheckedTextDecoder> m_rest;
};

} // namespace Quillet::json
