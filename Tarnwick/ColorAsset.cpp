/*
 * Reads a named colour asset: the name may be absent, but the "color" object is required.
 */
#include "ColorAsset.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

ColorAsset ColorAsset::decode(const Quendle::Decoder& decoder)
{
    ColorAsset asset;
    asset.name = decoder.decodeIfPresent<std::string>("name");
    asset.color = decoder.decode<Color>("color");
    return asset;
}

} // namespace Tarnwick
