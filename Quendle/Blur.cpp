/*
 * Decodes and encodes a blur's kind and radius under the keys "type" and "radius".
 */
#include "Blur.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Blur::Blur(std::optional<Kind> kind, double radius)
    : kind(kind)
    , radius(radius)
{ }

std::shared_ptr<Blur> Blur::decode(const Decoder& decoder)
{
    // An unknown "type" gives no kind, while a missing "radius" fails the decode.
    auto kind = decoder.decodeLenient<Kind>("type");
    return std::make_shared<Blur>(kind, decoder.decode<double>("radius"));
}

void Blur::encode(Encoder& encoder) const
{
    encoder.encode("type", kind);
    encoder.encode("radius", radius);
}

} // namespace Quendle
