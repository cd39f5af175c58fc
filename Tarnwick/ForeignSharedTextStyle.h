#pragma once

#include <Tarnwick/SharedTextStyle.h>

#include <string>

namespace Tarnwick {

// The local copy of a library's text style; its `identifier` is the style's in the library.
struct ForeignSharedTextStyle
{
    std::string libraryIdentifier;
    SharedTextStyle sharedTextStyle;

    static ForeignSharedTextStyle decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
