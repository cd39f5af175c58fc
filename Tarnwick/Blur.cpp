/*
 * Reads a blur; its flag and radius are required keys.
 */
#include "Blur.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Blur Blur::decode(const Quendle::Decoder& decoder)
{
    Blur blur;
    blur.isEnabled = decodeFlag(decoder, "isEnabled");
    blur.radius = decoder.decode<double>("radius");
    // The outer optional is empty on a decoding error and the inner one on a missing key; either
    // of these, or a value outside 0...3, leaves kind unset.
    if (auto type = attempt([&] { return decoder.decodeIfPresent<std::int64_t>("type"); });
        type && *type && **type >= 0 && **type <= 3)
        blur.kind = static_cast<Kind>(**type);
    return blur;
}

} // namespace Tarnwick
