/*
 * Decodes tag groups and their updates, writes groups back, and lists the ordering modes. A full
 * group requires "_id", "name" and "order". The kind and the tag ordering are read leniently: an
 * unknown ordering falls back to none, and a missing tag list becomes empty. The link back to the
 * project is never decoded.
 */
#include "TagGroup.h"

#include "Decoder.h"
#include "Encoder.h"

#include <array>

namespace Quendle {

namespace {

// Holds every TagsOrderBy case in declaration order. A new case must be added here as well, or
// allTagsOrderBys will leave it out.
constexpr std::array tagsOrderByCases { TagGroup::TagsOrderBy::none,
    TagGroup::TagsOrderBy::ascendingAlphaNumeric };

} // namespace

// The span views a namespace-level constant, so it stays valid for as long as the program runs.
std::span<const TagGroup::TagsOrderBy> allTagsOrderBys()
{
    return tagsOrderByCases;
}

TagGroup::Partial TagGroup::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.order = decoder.decodeIfPresent<std::string>("order");
    partial.shouldShowOnThumbnails = decoder.decodeIfPresent<bool>("showOnThumbnails");
    partial.tagIdentifiers = decoder.decodeIfPresent<std::vector<Identifier>>("tags");
    // Unlike the full decode, an unknown ordering gives nullopt here rather than none.
    partial.tagsOrderBy = decoder.decodeLenient<TagsOrderBy>("tagsOrderBy");
    return partial;
}

TagGroup::TagGroup(Identifier identifier, std::string name, std::optional<Kind> kind,
    std::string order, std::optional<bool> shouldShowOnThumbnails,
    std::vector<Identifier> tagIdentifiers, TagsOrderBy tagsOrderBy)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , kind(kind)
    , order(std::move(order))
    , shouldShowOnThumbnails(shouldShowOnThumbnails)
    , tagIdentifiers(std::move(tagIdentifiers))
    , tagsOrderBy(tagsOrderBy)
{ }

std::shared_ptr<TagGroup> TagGroup::decode(const Decoder& decoder)
{
    auto group = std::make_shared<TagGroup>();
    group->identifier = decoder.decode<Identifier>("_id");
    group->name = decoder.decode<std::string>("name");
    group->kind = decoder.decodeLenient<Kind>("type");
    group->order = decoder.decode<std::string>("order");
    group->shouldShowOnThumbnails = decoder.decodeIfPresent<bool>("showOnThumbnails");
    // A missing "tags" key gives an empty list.
    group->tagIdentifiers = decoder.decodeIfPresent<std::vector<Identifier>>("tags", {});
    group->tagsOrderBy = decoder.decodeLenient<TagsOrderBy>("tagsOrderBy", TagsOrderBy::none);
    return group;
}

void TagGroup::encode(Encoder& encoder) const
{
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    encoder.encode("type", kind);
    encoder.encode("order", order);
    encoder.encode("showOnThumbnails", shouldShowOnThumbnails);
    // The tag list is written in full, as identifiers only.
    encoder.encode("tags", tagIdentifiers);
    encoder.encode("tagsOrderBy", tagsOrderBy);
}

} // namespace Quendle
