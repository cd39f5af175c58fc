/*
 * Reads and writes barrel metadata, whose only field is an optional Storybook link kept as a
 * string under "url".
 */
#include "Metadata.h"

#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

Metadata::Storybook Metadata::Storybook::decode(const Decoder& decoder)
{
    // The URL is read through decodeURL rather than as a plain string, but it is written back as
    // the stored string.
    return Storybook { decodeURL(decoder, "url") };
}

void Metadata::Storybook::encode(Encoder& encoder) const
{
    encoder.encode("url", url);
}

std::shared_ptr<Metadata> Metadata::decode(const Decoder& decoder)
{
    auto metadata = std::make_shared<Metadata>();
    // An absent "storybook" key leaves the optional empty.
    metadata->storybook = decoder.decodeIfPresent<Storybook>("storybook");
    return metadata;
}

void Metadata::encode(Encoder& encoder) const
{
    encoder.encode("storybook", storybook);
}

} // namespace Quendle
