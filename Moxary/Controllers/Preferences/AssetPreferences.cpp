/*
 * Converts the stored raw values of asset preferences back to their enumerations, and asset
 * formats to and from their string spellings.
 */
#include "AssetPreferences.h"

#include <QString>

namespace Moxary {

std::optional<AssetNamingConvention> assetNamingConventionFromRaw(std::int64_t raw)
{
    // Only 0 to 4 is accepted, so -1 or 5 gives nothing. This relies on the enumerators running
    // without gaps from `none` to `original`.
    if (raw < 0 || raw > static_cast<std::int64_t>(AssetNamingConvention::original))
        return std::nullopt;
    return static_cast<AssetNamingConvention>(raw);
}

QString assetFormatRawValue(AssetFormat format)
{
    switch (format) {
    case AssetFormat::png:
        return QStringLiteral("png");
    case AssetFormat::jpg:
        return QStringLiteral("jpg");
    case AssetFormat::svg:
        return QStringLiteral("svg");
    case AssetFormat::pdf:
        return QStringLiteral("pdf");
    case AssetFormat::webp:
        return QStringLiteral("webp");
    }
    // Reached only for a value outside the listed enumerators; it gives an empty string.
    return {};
}

std::optional<AssetFormat> assetFormatFromRaw(const QString& raw)
{
    // The lookup goes through `assetFormatRawValue`, so both directions share one spelling. The
    // comparison is exact and case-sensitive, so "PNG" gives nothing.
    for (const AssetFormat format : { AssetFormat::png, AssetFormat::jpg, AssetFormat::svg,
             AssetFormat::pdf, AssetFormat::webp }) {
        if (assetFormatRawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

} // namespace Moxary
