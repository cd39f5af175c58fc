/*
 * Maps each Density to its scale factor and, through its EnumText texts, to and from its raw
 * string. It also lists the eight cases held in allCases.
 */
#include "Density.h"

#include <array>

namespace Quendle {

namespace {

constexpr std::array allCases { Density::_1x, Density::_2x, Density::_3x, Density::mdpi,
    Density::hdpi, Density::xhdpi, Density::xxhdpi, Density::xxxhdpi };

} // namespace

double densityScale(Density density)
{
    // Paired names share a scale: _2x and xhdpi both give 2.0, while hdpi alone gives 1.5.
    switch (density) {
    case Density::_1x:
    case Density::mdpi:
        return 1.0;
    case Density::hdpi:
        return 1.5;
    case Density::_2x:
    case Density::xhdpi:
        return 2.0;
    case Density::_3x:
    case Density::xxhdpi:
        return 3.0;
    case Density::xxxhdpi:
        return 4.0;
    }
    // A value outside the listed enumerators falls back to scale 1.0.
    return 1.0;
}

std::string_view rawValue(Density density)
{
    return enumToText(density);
}

std::optional<Density> densityFromRawValue(std::string_view rawValue)
{
    return enumFromText<Density>(rawValue);
}

std::span<const Density> allDensities()
{
    // The span views a file-scope constant array, so it stays valid for the program's life.
    return allCases;
}

} // namespace Quendle
