#pragma once

#include <cstdint>

namespace Tarnwick {

// What a conversion of a Sketch document may do differently; a bit set over a signed 64-bit
// integer. Bits that no member names are kept and have no effect.
struct SketchAdapterOptions
{
    std::int64_t rawValue = 0;

    // Red, green and blue rounded to whole numbers instead of to three decimals.
    static const SketchAdapterOptions roundColors;
    // Layer names keep their whole slash-separated path.
    static const SketchAdapterOptions keepGroupedLayerNames;
    // A chosen symbol master becomes a component instead of a screen.
    static const SketchAdapterOptions convertSymbolsToComponents;
    // Left-aligned text gives a text style without alignment.
    static const SketchAdapterOptions ignoreLeftTextAlignment;
    // Accepted for callers that still pass it; nothing reads it.
    static const SketchAdapterOptions preferPluginExportProperties;
    // A layer made from a symbol instance keeps the instance's own name.
    static const SketchAdapterOptions useSymbolInstanceNames;
    // Names taken from symbol masters keep their whole slash-separated path.
    static const SketchAdapterOptions keepGroupedSymbolNames;
    // Colours and text styles come from the library documents instead of the document's copies.
    static const SketchAdapterOptions exportColorsAndTextStylesFromLibraryPaths;
    // Reproducible output for tests: every new identifier is the fixed testable one and every
    // creation date the fixed testable date. Not for the application.
    static const SketchAdapterOptions useFixedIdentifiersAndDates;

    constexpr SketchAdapterOptions() = default;
    constexpr explicit SketchAdapterOptions(std::int64_t value)
        : rawValue(value)
    { }

    constexpr bool contains(SketchAdapterOptions member) const
    {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool isSubset(SketchAdapterOptions of) const
    {
        return (rawValue & ~of.rawValue) == 0;
    }
    constexpr bool isDisjoint(SketchAdapterOptions with) const
    {
        return (rawValue & with.rawValue) == 0;
    }
    constexpr SketchAdapterOptions operator|(SketchAdapterOptions other) const
    {
        return SketchAdapterOptions(rawValue | other.rawValue);
    }
    constexpr SketchAdapterOptions operator&(SketchAdapterOptions other) const
    {
        return SketchAdapterOptions(rawValue & other.rawValue);
    }
    constexpr SketchAdapterOptions operator^(SketchAdapterOptions other) const
    {
        return SketchAdapterOptions(rawValue ^ other.rawValue);
    }
    constexpr SketchAdapterOptions subtracting(SketchAdapterOptions other) const
    {
        return SketchAdapterOptions(rawValue & ~other.rawValue);
    }
    constexpr void insert(SketchAdapterOptions member) { rawValue |= member.rawValue; }
    constexpr void remove(SketchAdapterOptions member) { rawValue &= ~member.rawValue; }
    constexpr bool operator==(const SketchAdapterOptions&) const = default;
};

inline constexpr SketchAdapterOptions SketchAdapterOptions::roundColors { 1 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::keepGroupedLayerNames { 2 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::convertSymbolsToComponents { 4 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::ignoreLeftTextAlignment { 8 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::preferPluginExportProperties { 16 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::useSymbolInstanceNames { 32 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::keepGroupedSymbolNames { 64 };
inline constexpr SketchAdapterOptions
    SketchAdapterOptions::exportColorsAndTextStylesFromLibraryPaths { 128 };
inline constexpr SketchAdapterOptions SketchAdapterOptions::useFixedIdentifiersAndDates { 1024 };

// The order of the screens and components an export returns.
enum class SketchAdapterSortKind {
    position,
    layerList,
    reverseLayerList,
    name,
};

} // namespace Tarnwick
