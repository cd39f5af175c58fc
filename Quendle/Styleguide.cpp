/*
 * Decodes and encodes styleguides, their partial updates, and the short records of projects linked
 * to them. A full styleguide reads its own tree keys, "parent" and "ancestors", and then passes
 * the decoder to the inherited decodeFields for the common barrel keys. encode mirrors this by
 * writing "parent" and then calling Barrel::encode. Every partial field is optional, and the
 * lenient ones turn an unreadable value into an empty one instead of failing.
 */
#include "Styleguide.h"

#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

Styleguide::Partial Styleguide::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    partial.status = decoder.decodeLenient<Status>("status");
    partial.createDate = decoder.decodeIfPresent<Date>("created");
    partial.updateDate = decoder.decodeIfPresent<Date>("updated");
    partial.densityScale = decoder.decodeLenient<double>("densityScale");
    partial.members = decoder.decodeIfPresent<std::vector<BarrelMember::Partial>>("users");
    partial.thumbnailURL = decodeURLIfPresent(decoder, "thumbnail");
    partial.parentIdentifier = decoder.decodeIfPresent<Identifier>("parent");
    partial.ancestorIdentifiers = decoder.decodeIfPresent<std::vector<Identifier>>("ancestors");
    partial.maxMemberCount = decoder.decodeLenient<std::int64_t>("maxUserLimit");
    return partial;
}

Styleguide::LinkedProject::LinkedProject(
    Identifier identifier, std::string name, Date updateDate, std::optional<Kind> kind)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , updateDate(updateDate)
    , kind(kind)
{ }

std::shared_ptr<Styleguide::LinkedProject> Styleguide::LinkedProject::decode(const Decoder& decoder)
{
    // Built empty and filled in field by field. "_id", "name" and "updated" are required, and
    // "type" is read leniently.
    auto project = std::make_shared<LinkedProject>();
    project->identifier = decoder.decode<Identifier>("_id");
    project->name = decoder.decode<std::string>("name");
    project->updateDate = decoder.decode<Date>("updated");
    project->kind = decoder.decodeLenient<Kind>("type");
    return project;
}

void Styleguide::LinkedProject::encode(Encoder& encoder) const
{
    // A local identifier is left out, and kind is handed to the encoder even when it is empty.
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    encoder.encode("updated", updateDate);
    encoder.encode("type", kind);
}

Styleguide::Styleguide() = default;
Styleguide::~Styleguide() = default;

std::shared_ptr<Styleguide> Styleguide::decode(const Decoder& decoder)
{
    auto styleguide = std::make_shared<Styleguide>();
    // A malformed parent is read as no parent, the same as for a top-level styleguide.
    styleguide->parentIdentifier = decoder.decodeLenient<Identifier>("parent");
    styleguide->ancestorIdentifiers
        = decoder.decodeIfPresent<std::vector<Identifier>>("ancestors", {});
    // Runs after the tree keys have been read. The barrel's own fields come from the inherited
    // decodeFields.
    styleguide->decodeFields(decoder);
    return styleguide;
}

void Styleguide::encode(Encoder& encoder) const
{
    if (parentIdentifier && !parentIdentifier->isLocal())
        encoder.encode("parent", *parentIdentifier);
    Barrel::encode(encoder);
}

} // namespace Quendle
