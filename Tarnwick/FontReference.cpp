#include "FontReference.h"

#include "DecodingSupport.h"

namespace Tarnwick {

// Decodes a font reference. An unreadable family name becomes empty, but "postscriptNames" is read
// without any such fallback.
FontReference FontReference::decode(const Quendle::Decoder& decoder)
{
    FontReference reference;
    reference.familyName
        = attempt([&] { return decoder.decode<std::string>("fontFamilyName"); }).value_or("");
    Quendle::UnkeyedDecoder names = decoder.nestedUnkeyed("postscriptNames");
    reference.postscriptNames = children<std::string>(names);
    return reference;
}

} // namespace Tarnwick
