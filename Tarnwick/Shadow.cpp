/*
 * Reads every field of a shadow on each decode, the offsets coming from "offsetX" and "offsetY",
 * so the header's defaults apply only to shadows built directly.
 */
#include "Shadow.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Shadow Shadow::decode(const Quendle::Decoder& decoder)
{
    Shadow shadow;
    shadow.isEnabled = decodeFlag(decoder, "isEnabled");
    shadow.x = decoder.decode<double>("offsetX");
    shadow.y = decoder.decode<double>("offsetY");
    shadow.blurRadius = decoder.decode<double>("blurRadius");
    shadow.spread = decoder.decode<double>("spread");
    shadow.color = decoder.decode<Color>("color");
    return shadow;
}

} // namespace Tarnwick
