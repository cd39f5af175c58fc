/*
 * Decodes and encodes a link destination through its "type" key, mapping "screen" and "previous"
 * to the two Kind alternatives.
 */
#include "Destination.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Destination::Destination(std::optional<Kind> kind)
    : kind(std::move(kind))
{ }

std::shared_ptr<Destination> Destination::decode(const Decoder& decoder)
{
    auto destination = std::make_shared<Destination>();
    // An absent, unreadable or unrecognised type matches neither branch below, so the destination
    // comes back with an empty kind.
    const auto type = decoder.decodeLenient<std::string>("type");
    if (type == "previous") {
        destination->kind = Previous {};
    } else if (type == "screen") {
        destination->kind = Screen { decoder.decode<std::string>("name"),
            decoder.decodeIfPresent<Identifier>("sourceId") };
    }
    return destination;
}

void Destination::encode(Encoder& encoder) const
{
    // An empty kind writes no key, and Encoder's finish then leaves an empty object.
    if (!kind)
        return;
    if (const auto* screen = std::get_if<Screen>(&*kind)) {
        encoder.encode("type", "screen");
        encoder.encode("name", screen->name);
        // A local identifier is left out of the JSON, so only the name is sent.
        if (screen->sourceIdentifier && !screen->sourceIdentifier->isLocal())
            encoder.encode("sourceId", *screen->sourceIdentifier);
    } else {
        encoder.encode("type", "previous");
    }
}

} // namespace Quendle
