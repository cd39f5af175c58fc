/*
 * Reads a text style whose style sits one level down, at "value" then "textStyle"; the identifier
 * is copied for override matching, and an unreadable name becomes empty.
 */
#include "SharedTextStyle.h"

#include "DecodingSupport.h"

namespace Tarnwick {

SharedTextStyle SharedTextStyle::decode(const Quendle::Decoder& decoder)
{
    SharedTextStyle shared;
    shared.identifier = decoder.decode<std::string>("do_objectID");
    shared.matchingOverrideIdentifier = shared.identifier;
    shared.name = attempt([&] { return decoder.decode<std::string>("name"); }).value_or("");
    shared.textStyle = decoder.nested("value").decode<TextStyle>("textStyle");
    return shared;
}

} // namespace Tarnwick
