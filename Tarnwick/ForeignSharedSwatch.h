#pragma once

#include <Tarnwick/SharedSwatch.h>

#include <string>

namespace Tarnwick {

// The local copy of a library's swatch; its `identifier` is the swatch's in the library.
struct ForeignSharedSwatch
{
    std::string libraryIdentifier;
    SharedSwatch sharedSwatch;

    static ForeignSharedSwatch decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
