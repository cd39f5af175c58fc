#pragma once

#include <Quendle/EnumText.h>

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace Quendle {

// A pixel density by name: scale suffixes and Android screen-density qualifiers. The model keeps
// densities as numbers; this serves where the JSON names a density instead.
enum class Density {
    _1x,
    _2x,
    _3x,
    mdpi,
    hdpi,
    xhdpi,
    xxhdpi,
    xxxhdpi,
};

double densityScale(Density density);
std::string_view rawValue(Density density);
std::optional<Density> densityFromRawValue(std::string_view rawValue);
// Every case, in case order.
std::span<const Density> allDensities();

template <> struct EnumText<Density>
{
    static constexpr std::string_view name = "Density";
    static constexpr std::pair<Density, std::string_view> cases[] = {
        { Density::_1x, "1x" },
        { Density::_2x, "2x" },
        { Density::_3x, "3x" },
        { Density::mdpi, "mdpi" },
        { Density::hdpi, "hdpi" },
        { Density::xhdpi, "xhdpi" },
        { Density::xxhdpi, "xxhdpi" },
        { Density::xxxhdpi, "xxxhdpi" },
    };
};

} // namespace Quendle
