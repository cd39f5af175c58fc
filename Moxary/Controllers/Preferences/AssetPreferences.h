/*
 * Stored asset preferences: a bit set of optimized formats, a naming convention stored as a fixed
 * number, and an asset format stored as a string.
 */
#pragma once

#include <cstdint>
#include <optional>

class QString;

namespace Moxary {

// Which formats are shown and downloaded in their optimized form; other bits are kept as stored.
struct AssetOptions
{
    std::int64_t rawValue = 0;

    static constexpr std::int64_t optimizedSVG = 1;
    static constexpr std::int64_t optimizedJPG = 2;
    static constexpr std::int64_t optimizedPNG = 4;
    // All three bits, 7.
    static constexpr std::int64_t all = optimizedSVG | optimizedJPG | optimizedPNG;

    // Example: a raw value of 5 contains `optimizedSVG` and `optimizedPNG` but not `all`;
    // `contains(0)` is always true.
    bool contains(std::int64_t member) const { return (rawValue & member) == member; }
    friend bool operator==(AssetOptions, AssetOptions) = default;
};

// The numbers are stored values; reading one back accepts only 0 to 4.
enum class AssetNamingConvention {
    none = 0,
    camelCase = 1,
    snakeCase = 2,
    kebabCase = 3,
    original = 4,
};
std::optional<AssetNamingConvention> assetNamingConventionFromRaw(std::int64_t raw);

// The stored form of these is the lower-case string from `assetFormatRawValue`, not the
// enumerator's number.
enum class AssetFormat {
    png,
    jpg,
    svg,
    pdf,
    webp,
};
QString assetFormatRawValue(AssetFormat format);
std::optional<AssetFormat> assetFormatFromRaw(const QString& raw);

} // namespace Moxary
