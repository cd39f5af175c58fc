/*
 * Maps a layer shadow to and from its JSON object. decode reads every key into a local first, then
 * builds the shadow in one step. encode writes the same six keys back.
 */
#include "Shadow.h"

#include "Decoder.h"
#include "Encoder.h"

#include <Quendle/Color.h>

namespace Quendle {

Shadow::Shadow(std::optional<Kind> kind, double x, double y, double blurRadius, double spread,
    std::shared_ptr<Color> color)
    : kind(kind)
    , x(x)
    , y(y)
    , blurRadius(blurRadius)
    , spread(spread)
    , color(std::move(color))
{ }

std::shared_ptr<Shadow> Shadow::decode(const Decoder& decoder)
{
    // Read leniently, so an unrecognised "type" leaves the shadow without a kind instead of
    // failing the whole layer.
    auto kind = decoder.decodeLenient<Kind>("type");
    const double x = decoder.decode<double>("offsetX");
    const double y = decoder.decode<double>("offsetY");
    const double blurRadius = decoder.decode<double>("blurRadius");
    const double spread = decoder.decodeIfPresent<double>("spread", 0.0);
    auto color = decoder.decode<std::shared_ptr<Color>>("color");
    // The object is created only once every key has been read, through the decoder's makeShared,
    // with the constructor's arguments in order.
    return decoder.makeShared<Shadow>(kind, x, y, blurRadius, spread, std::move(color));
}

void Shadow::encode(Encoder& encoder) const
{
    encoder.encode("type", kind);
    encoder.encode("offsetX", x);
    encoder.encode("offsetY", y);
    encoder.encode("blurRadius", blurRadius);
    // Spread is always written, so a shadow decoded without "spread" comes back out with "spread":
    // 0.
    encoder.encode("spread", spread);
    encoder.encode("color", color);
}

} // namespace Quendle
