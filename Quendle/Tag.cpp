/*
 * Decodes tags and tag updates, and writes tags back. A full tag needs "_id" and "name". Order and
 * colour are optional, and a missing colour becomes a null pointer in both the tag and the
 * partial. Encoding leaves out a local identifier and writes the other fields as they are.
 */
#include "Tag.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Tag::Partial Tag::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.order = decoder.decodeIfPresent<std::string>("order");
    partial.color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    return partial;
}

Tag::Tag() = default;

Tag::Tag(Identifier identifier, std::string name, std::optional<std::string> order,
    std::shared_ptr<Color> color)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , order(std::move(order))
    , color(std::move(color))
{ }

Tag::~Tag() = default;

std::shared_ptr<Tag> Tag::decode(const Decoder& decoder)
{
    // The link to the tag group is not decoded. It stays empty until the project sets it.
    auto tag = std::make_shared<Tag>();
    tag->identifier = decoder.decode<Identifier>("_id");
    tag->name = decoder.decode<std::string>("name");
    tag->order = decoder.decodeIfPresent<std::string>("order");
    tag->color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    return tag;
}

void Tag::encode(Encoder& encoder) const
{
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    // order and color are handed to the encoder even when they are empty.
    encoder.encode("order", order);
    encoder.encode("color", color);
}

} // namespace Quendle
