#pragma once

#include <Tarnwick/SharedStyle.h>

#include <string>

namespace Tarnwick {

// The local copy of a library's layer style; its `identifier` is the style's in the library.
struct ForeignSharedStyle
{
    std::string libraryIdentifier;
    SharedStyle sharedStyle;

    static ForeignSharedStyle decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
