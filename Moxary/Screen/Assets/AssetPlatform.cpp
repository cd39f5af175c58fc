/*
 * Filters asset contents down to what a platform exports, and maps formats and platforms to
 * display names, size units and optimisation flags.
 */
#include "AssetPlatform.h"

#include "AssetExportRules.h"

#include <Moxary/Controllers/Screens/Asset+ExportNames.h>

#include <algorithm>

namespace Moxary::AssetPlatform {

Contents platformContents(
    const Contents& contents, const std::vector<Format>& formats, const std::vector<double>& scales)
{
    Contents kept;
    for (const auto& content : contents) {
        // A content without a format or a density scale is dropped, even when both lists would
        // accept any value.
        if (!content || !content->format || !content->densityScale)
            continue;
        if (std::find(formats.begin(), formats.end(), *content->format) != formats.end()
            && std::find(scales.begin(), scales.end(), *content->densityScale) != scales.end())
            kept.push_back(content);
    }
    return kept;
}

Contents platformContents(const Contents& contents, std::optional<Quendle::Barrel::Kind> kind)
{
    // Without a platform nothing is exported. Otherwise the platform's formats come from
    // exportFormats and its scales from AssetExportRules::defaultDensityScales.
    if (!kind)
        return {};
    return platformContents(
        contents, exportFormats(*kind), AssetExportRules::defaultDensityScales(kind));
}

QString displayName(std::optional<Format> format)
{
    if (!format)
        return {};
    switch (*format) {
    case Format::png:
        return QStringLiteral("PNG");
    case Format::jpg:
        return QStringLiteral("JPG");
    case Format::svg:
        return QStringLiteral("SVG");
    case Format::pdf:
        return QStringLiteral("PDF");
    case Format::webp:
        return QStringLiteral("WebP");
    }
    // Reached only for a value that is none of the named formats; it gives an empty name.
    return {};
}

bool isBitmap(Format format)
{
    return format == Format::png || format == Format::jpg || format == Format::webp;
}

QString sizeUnit(std::optional<Quendle::Barrel::Kind> kind)
{
    using Kind = Quendle::Barrel::Kind;
    // Android sizes are shown in dp and iOS and macOS sizes in pt. Web, base and an unknown
    // platform all fall back to px.
    if (kind == Kind::android)
        return QStringLiteral("dp");
    if (kind == Kind::iOS || kind == Kind::macOS)
        return QStringLiteral("pt");
    return QStringLiteral("px");
}

std::optional<std::int64_t> optimizedOption(Format format)
{
    switch (format) {
    case Format::svg:
        return AssetOptions::optimizedSVG;
    case Format::jpg:
        return AssetOptions::optimizedJPG;
    case Format::png:
        return AssetOptions::optimizedPNG;
    case Format::pdf:
    case Format::webp:
        // PDF and WebP have no optimised variant, so no option can pick one.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Moxary::AssetPlatform
