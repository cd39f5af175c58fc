/*
 * Decodes a library layer style's local copy from "localSharedStyle". It then replaces the copy's
 * identifier with the one made from "remoteStyleID", so the copy carries the library's identifier.
 */
#include "ForeignSharedStyle.h"

#include "StyleIdentifier.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

ForeignSharedStyle ForeignSharedStyle::decode(const Quendle::Decoder& decoder)
{
    ForeignSharedStyle foreign;
    foreign.libraryIdentifier = decoder.decode<std::string>("libraryID");
    foreign.sharedStyle = decoder.decode<SharedStyle>("localSharedStyle");
    foreign.sharedStyle.identifier
        = styleIdentifier(decoder.decode<std::string_view>("remoteStyleID"));
    return foreign;
}

} // namespace Tarnwick
