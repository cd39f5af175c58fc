#include "ForeignSharedTextStyle.h"

#include "StyleIdentifier.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

// Decodes a library text style's local copy from "localSharedStyle", the same key that layer
// styles use. It then replaces the copy's identifier with the one made from "remoteStyleID".
ForeignSharedTextStyle ForeignSharedTextStyle::decode(const Quendle::Decoder& decoder)
{
    ForeignSharedTextStyle foreign;
    foreign.libraryIdentifier = decoder.decode<std::string>("libraryID");
    foreign.sharedTextStyle = decoder.decode<SharedTextStyle>("localSharedStyle");
    foreign.sharedTextStyle.identifier
        = styleIdentifier(decoder.decode<std::string_view>("remoteStyleID"));
    return foreign;
}

} // namespace Tarnwick
