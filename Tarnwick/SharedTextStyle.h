#pragma once

#include <Tarnwick/TextStyle.h>

#include <string>

namespace Tarnwick {

// A named text style of a document ("layerTextStyles"), or the local copy of a library's.
struct SharedTextStyle
{
    std::string identifier; // "do_objectID" (the library's identifier in a library copy)
    std::string matchingOverrideIdentifier; // what text layers refer to
    std::string name; // empty when unreadable
    TextStyle textStyle; // "value" → "textStyle"

    static SharedTextStyle decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
