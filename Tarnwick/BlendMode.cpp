#include "BlendMode.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

std::optional<BlendMode> blendModeFromRawValue(long long rawValue)
{
    if (rawValue < 0 || rawValue > static_cast<long long>(BlendMode::destionationAtop))
        return std::nullopt;
    return static_cast<BlendMode>(rawValue);
}

BlendMode decodeBlendMode(const Quendle::Decoder& value)
{
    const std::int64_t rawValue = value.decodeInt64();
    if (auto mode = blendModeFromRawValue(rawValue))
        return *mode;
    throw value.singleValueDecodingError("BlendMode", std::to_string(rawValue));
}

Quendle::BlendMode modelBlendMode(BlendMode mode)
{
    // The model lists the same 23 modes first, in the same order.
    return static_cast<Quendle::BlendMode>(static_cast<int>(mode));
}

} // namespace Tarnwick
