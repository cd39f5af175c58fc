/*
 * Decodes palette colours either fully or as partial updates, and encodes them. decode requires
 * "_id", "name" and all four channels. It builds the colour through the constructor, which hands
 * identity and channels to ColorRecord and keeps only the name. Partial reads the same keys with
 * every one optional. encode writes the base's source part, then "name", then the base's channel
 * components.
 */
#include "BarrelColor.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

// Every key is optional, so an empty object gives a Partial with all fields empty.
BarrelColor::Partial BarrelColor::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.red = decoder.decodeIfPresent<double>("r");
    partial.green = decoder.decodeIfPresent<double>("g");
    partial.blue = decoder.decodeIfPresent<double>("b");
    partial.alpha = decoder.decodeIfPresent<double>("a");
    return partial;
}

BarrelColor::BarrelColor(Identifier identifier, std::optional<Identifier> sourceIdentifier,
    std::string name, double red, double green, double blue, double alpha)
    : ColorRecord(std::move(identifier), std::move(sourceIdentifier), red, green, blue, alpha)
    , m_name(std::move(name))
{ }

// Only "sourceId" may be absent; any other missing key fails the decode.
std::shared_ptr<BarrelColor> BarrelColor::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    auto sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    auto name = decoder.decode<std::string>("name");
    const double red = decoder.decode<double>("r");
    const double green = decoder.decode<double>("g");
    const double blue = decoder.decode<double>("b");
    const double alpha = decoder.decode<double>("a");
    return std::make_shared<BarrelColor>(std::move(identifier), std::move(sourceIdentifier),
        std::move(name), red, green, blue, alpha);
}

void BarrelColor::encode(Encoder& encoder) const
{
    encodeSource(encoder);
    encoder.encode("name", m_name);
    encodeComponents(encoder);
}

} // namespace Quendle
