/*
 * Splits an exported image's file name into identifier, suffix and extension. The suffix and
 * extension then map to a density scale and an asset format by exact, case-sensitive table lookup.
 */
#include "ExportedImageName.h"

#include <array>
#include <utility>

namespace Tarnwick {

std::optional<ExportedImageName> ExportedImageName::parse(const std::filesystem::path& path)
{
    const std::filesystem::path name = path.filename();
    std::string stem = name.stem().string();
    std::string extension = name.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);

    const auto at = stem.find('@');
    // No "@", or a second one, rejects the name. An empty identifier or suffix, as in "@2x.png",
    // is kept.
    if (at == std::string::npos || stem.find('@', at + 1) != std::string::npos)
        return std::nullopt;
    ExportedImageName result;
    result.identifier = stem.substr(0, at);
    result.suffix = stem.substr(at + 1);
    result.extension = std::move(extension);
    return result;
}

std::optional<double> ExportedImageName::densityScale() const
{
    static constexpr std::array<std::pair<std::string_view, double>, 10> scales { {
        { "1x", 1 },
        { "mdpi", 1 },
        { "1.5x", 1.5 },
        { "hdpi", 1.5 },
        { "2x", 2 },
        { "xhdpi", 2 },
        { "3x", 3 },
        { "xxhdpi", 3 },
        { "4x", 4 },
        { "xxxhdpi", 4 },
    } };
    for (const auto& [name, scale] : scales)
        if (suffix == name)
            return scale;
    return std::nullopt;
}

std::optional<Quendle::AssetContent::Format> ExportedImageName::format() const
{
    using Format = Quendle::AssetContent::Format;
    // "tiff" and "eps" have no row, so such images give no format.
    static constexpr std::array<std::pair<std::string_view, Format>, 5> formats { {
        { "png", Format::png },
        { "jpg", Format::jpg },
        { "svg", Format::svg },
        { "pdf", Format::pdf },
        { "webp", Format::webp },
    } };
    for (const auto& [name, format] : formats)
        if (extension == name)
            return format;
    return std::nullopt;
}

} // namespace Tarnwick
