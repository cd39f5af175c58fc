/*
 * Reads a layer style: matchingOverrideIdentifier starts as a copy of the object identifier, and
 * an unreadable name becomes empty instead of ending the decode.
 */
#include "SharedStyle.h"

#include "DecodingSupport.h"

namespace Tarnwick {

SharedStyle SharedStyle::decode(const Quendle::Decoder& decoder)
{
    SharedStyle shared;
    shared.identifier = decoder.decode<std::string>("do_objectID");
    shared.matchingOverrideIdentifier = shared.identifier;
    shared.name = attempt([&] { return decoder.decode<std::string>("name"); }).value_or("");
    shared.style = decoder.decode<Style>("value");
    return shared;
}

} // namespace Tarnwick
