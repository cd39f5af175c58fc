#pragma once

#include <Quendle/BlendMode.h>

#include <optional>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A Sketch blend mode: its raw value is the integer stored in "contextSettings".
enum class BlendMode {
    normal = 0,
    darken,
    multiply,
    colorBurn,
    lighten,
    screen,
    colorDodge,
    overlay,
    softLight,
    hardLight,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
    sourceIn,
    sourceOut,
    sourceAtop,
    destinationOver,
    destinationIn,
    destionationOut,
    destionationAtop,
};

// 0...22; nullopt for every other integer.
std::optional<BlendMode> blendModeFromRawValue(long long rawValue);
// A JSON integer 0...22; anything else raises DecodingError.
BlendMode decodeBlendMode(const Quendle::Decoder& value);
// The blend mode under "blendMode" of a context-settings object; nullopt when it is missing, null,
// not an integer or out of range.
std::optional<BlendMode> decodeBlendModeIfPresent(const Quendle::Decoder& settings);
// The model's blend mode of the same name (its first 23 cases are in the same order).
Quendle::BlendMode modelBlendMode(BlendMode mode);

} // namespace Tarnwick
