#include "ForeignSharedSwatch.h"

#include "StyleIdentifier.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

// Decodes a library swatch's local copy from "localSwatch". It then replaces the copy's identifier
// with the one made from "remoteSwatchID", so the copy carries the library's identifier.
ForeignSharedSwatch ForeignSharedSwatch::decode(const Quendle::Decoder& decoder)
{
    ForeignSharedSwatch foreign;
    foreign.libraryIdentifier = decoder.decode<std::string>("libraryID");
    foreign.sharedSwatch = decoder.decode<SharedSwatch>("localSwatch");
    foreign.sharedSwatch.identifier
        = styleIdentifier(decoder.decode<std::string_view>("remoteSwatchID"));
    return foreign;
}

} // namespace Tarnwick
