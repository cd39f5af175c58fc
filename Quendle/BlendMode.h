#pragma once

#include <Quendle/EnumText.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Quendle {

// How a layer, or one fill of a layer, is composited onto what lies beneath it. The order of the
// first 23 cases matches the Sketch adapter's blend modes, which it converts by position, so new
// cases only ever go at the end.
enum class BlendMode : std::uint8_t {
    normal,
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
    destinationOut,
    destinationAtop,
    dissolve,
    linearBurn,
    linearDodge,
    darkerColor,
    lighterColor,
    vividLight,
    linearLight,
    pinLight,
    hardMix,
    substract,
    divide,
};

// The service's spelling, "substract" included.
template <> struct EnumText<BlendMode>
{
    static constexpr std::string_view name = "BlendMode";
    static constexpr std::pair<BlendMode, std::string_view> cases[] = {
        { BlendMode::normal, "normal" },
        { BlendMode::darken, "darken" },
        { BlendMode::multiply, "multiply" },
        { BlendMode::colorBurn, "color-burn" },
        { BlendMode::lighten, "lighten" },
        { BlendMode::screen, "screen" },
        { BlendMode::colorDodge, "color-dodge" },
        { BlendMode::overlay, "overlay" },
        { BlendMode::softLight, "soft-light" },
        { BlendMode::hardLight, "hard-light" },
        { BlendMode::difference, "difference" },
        { BlendMode::exclusion, "exclusion" },
        { BlendMode::hue, "hue" },
        { BlendMode::saturation, "saturation" },
        { BlendMode::color, "color" },
        { BlendMode::luminosity, "luminosity" },
        { BlendMode::sourceIn, "source-in" },
        { BlendMode::sourceOut, "source-out" },
        { BlendMode::sourceAtop, "source-atop" },
        { BlendMode::destinationOver, "destination-over" },
        { BlendMode::destinationIn, "destination-in" },
        { BlendMode::destinationOut, "destination-out" },
        { BlendMode::destinationAtop, "destination-atop" },
        { BlendMode::dissolve, "dissolve" },
        { BlendMode::linearBurn, "linear-burn" },
        { BlendMode::linearDodge, "linear-dodge" },
        { BlendMode::darkerColor, "darker-color" },
        { BlendMode::lighterColor, "lighter-color" },
        { BlendMode::vividLight, "vivid-light" },
        { BlendMode::linearLight, "linear-light" },
        { BlendMode::pinLight, "pin-light" },
        { BlendMode::hardMix, "hard-mix" },
        { BlendMode::substract, "substract" },
        { BlendMode::divide, "divide" },
    };
};

inline std::string_view rawValue(BlendMode mode)
{
    return enumToText(mode);
}

// Exact, case-sensitive; none for any other text.
inline std::optional<BlendMode> blendModeFromRawValue(std::string_view text)
{
    return enumFromText<BlendMode>(text);
}

} // namespace Quendle
