/*
 * Reads and writes a prototype hotspot. decode fills a default-made Link field by field, with only
 * "rect" required. encode writes the frame and destination and drops identifiers that report
 * themselves local.
 */
#include "Link.h"

#include "Decoder.h"
#include "Destination.h"
#include "Encoder.h"

namespace Quendle {

Link::Link(std::optional<Identifier> sourceIdentifier,
    std::optional<Identifier> layerSourceIdentifier, Rect frame,
    std::shared_ptr<Destination> destination)
    : sourceIdentifier(std::move(sourceIdentifier))
    , layerSourceIdentifier(std::move(layerSourceIdentifier))
    , frame(frame)
    , destination(std::move(destination))
{ }

std::shared_ptr<Link> Link::decode(const Decoder& decoder)
{
    auto link = std::make_shared<Link>();
    link->sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    link->layerSourceIdentifier = decoder.decodeIfPresent<Identifier>("layerSourceId");
    link->frame = decoder.decode<Rect>("rect");
    // A missing "destination" becomes a null pointer rather than an empty optional, so callers
    // test the pointer.
    link->destination
        = decoder.decodeIfPresent<std::shared_ptr<Destination>>("destination").value_or(nullptr);
    return link;
}

void Link::encode(Encoder& encoder) const
{
    // When both identifiers are local, the link is written with just "rect" and "destination".
    if (sourceIdentifier && !sourceIdentifier->isLocal())
        encoder.encode("sourceId", *sourceIdentifier);
    if (layerSourceIdentifier && !layerSourceIdentifier->isLocal())
        encoder.encode("layerSourceId", *layerSourceIdentifier);
    encoder.encode("rect", frame);
    encoder.encode("destination", destination);
}

} // namespace Quendle
