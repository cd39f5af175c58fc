#pragma once

#include <Tarnwick/Style.h>

#include <string>

namespace Tarnwick {

// A named layer style of a document ("layerStyles"), or the local copy of a library's.
struct SharedStyle
{
    std::string identifier;
    std::string matchingOverrideIdentifier;
    std::string name; // empty when unreadable
    Style style; // "value"

    static SharedStyle decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
