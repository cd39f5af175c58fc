/*
 * Reads and writes a section's JSON. Partial::decode reads an update whose keys may all be
 * missing. Section::decode requires "_id", "name" and "screens" and reads the other keys as
 * optional. encode writes the fields back, leaving out any identifier that is local.
 * sectionIdentifiers and the project are never read or written here, so the caller fills them
 * after decoding.
 */
#include "Section.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

// Every key goes through decodeIfPresent, so a reply carrying only "name" gives a partial whose
// identifier and description are empty rather than a failure.
Section::Partial Section::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    return partial;
}

Section::Section(Identifier identifier, std::string name, std::optional<std::string> description,
    std::vector<Identifier> screenIdentifiers, std::optional<std::string> order,
    std::optional<Identifier> parentSectionIdentifier)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , description(std::move(description))
    , screenIdentifiers(std::move(screenIdentifiers))
    , order(std::move(order))
    , parentSectionIdentifier(std::move(parentSectionIdentifier))
{ }

// Unlike Partial::decode, this uses decode for "_id", "name" and "screens", so those three are the
// section's required keys.
std::shared_ptr<Section> Section::decode(const Decoder& decoder)
{
    // The section is created empty and filled field by field; its project link stays unset until
    // the owning project calls setProject.
    auto section = std::make_shared<Section>();
    section->identifier = decoder.decode<Identifier>("_id");
    section->name = decoder.decode<std::string>("name");
    section->description = decoder.decodeIfPresent<std::string>("description");
    section->screenIdentifiers = decoder.decode<std::vector<Identifier>>("screens");
    section->order = decoder.decodeIfPresent<std::string>("order");
    section->parentSectionIdentifier = decoder.decodeIfPresent<Identifier>("parent");
    return section;
}

void Section::encode(Encoder& encoder) const
{
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    // Description and order go to the encoder even when empty, so the Encoder decides how an
    // absent value is written.
    encoder.encode("description", description);
    encoder.encode("screens", screenIdentifiers);
    encoder.encode("order", order);
    // A parent not yet created on the service cannot be named to it.
    if (parentSectionIdentifier && !parentSectionIdentifier->isLocal())
        encoder.encode("parent", *parentSectionIdentifier);
}

} // namespace Quendle
