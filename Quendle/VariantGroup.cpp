/*
 * Builds a variant group from JSON: a required name, member screens when present, and an
 * identifier that comes from the service unless the JSON was imported.
 */
#include "VariantGroup.h"

#include "Decoder.h"

namespace Quendle {

VariantGroup::VariantGroup(
    Identifier identifier, std::string name, std::vector<std::shared_ptr<Screen>> screens)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , screens(std::move(screens))
{ }

std::shared_ptr<VariantGroup> VariantGroup::decode(const Decoder& decoder)
{
    // For imported JSON "_id" is never read, so its absence does no harm there.
    auto identifier
        = decoder.isFromImportSource() ? Identifier::local() : decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto screens = decoder.decodeIfPresent<std::vector<std::shared_ptr<Screen>>>("screens", {});
    return std::make_shared<VariantGroup>(
        std::move(identifier), std::move(name), std::move(screens));
}

} // namespace Quendle
