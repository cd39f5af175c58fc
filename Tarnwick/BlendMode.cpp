/*
 * Maps the integers of "contextSettings" onto BlendMode, either strictly (decodeBlendMode throws)
 * or leniently (decodeBlendModeIfPresent yields nullopt), and converts to the model's enum by
 * position.
 */
#include "BlendMode.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

std::optional<BlendMode> blendModeFromRawValue(long long rawValue)
{
    // The upper bound is the last enumerator, so 0...22 pass while, for example, -1 or 23 give
    // nullopt.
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

std::optional<BlendMode> decodeBlendModeIfPresent(const Quendle::Decoder& settings)
{
    std::optional<Quendle::Decoder> value = settings.nestedIfPresent("blendMode");
    // The type test comes first, so strings, booleans and null give nullopt without raising.
    if (!value || value->type() != Quendle::JsonType::number)
        return std::nullopt;
    try {
        return blendModeFromRawValue(value->decodeInt64());
    } catch (const Quendle::DecodingError&) {
        return std::nullopt; // a fraction
    }
}

Quendle::BlendMode modelBlendMode(BlendMode mode)
{
    // The model lists the same 23 modes first, in the same order.
    return static_cast<Quendle::BlendMode>(static_cast<int>(mode));
}

} // namespace Tarnwick
