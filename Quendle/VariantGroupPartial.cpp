/*
 * Decodes a group update; each absent key leaves its field nullopt, so a missing "screens" stays
 * distinct from an empty array.
 */
#include "VariantGroupPartial.h"

#include "Decoder.h"
#include "VariantGroupScreen.h"

namespace Quendle {

VariantGroupPartial VariantGroupPartial::decode(const Decoder& decoder)
{
    VariantGroupPartial partial;
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.screens
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<VariantGroupScreen>>>("screens");
    return partial;
}

} // namespace Quendle
