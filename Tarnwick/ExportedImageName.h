#pragma once

#include <Quendle/AssetContent.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

// The name the design tool's command-line exporter gives each image it writes:
// identifier "@" suffix "." extension. The identifier is the object the image was requested for;
// the suffix is "versionCollection" for a whole screen, otherwise a density such as "2x" or
// "xhdpi".
struct ExportedImageName
{
    static constexpr std::string_view wholeImageSuffix = "versionCollection";

    std::string identifier;
    std::string suffix;
    std::string extension; // without the dot; empty when the name has none

    // The last path component without its extension, split at every "@": nothing unless that
    // gives exactly two parts.
    static std::optional<ExportedImageName> parse(const std::filesystem::path& path);

    bool isWholeImage() const { return suffix == wholeImageSuffix; }
    // The scale the suffix names ("1x" or "mdpi" 1, "1.5x" or "hdpi" 1.5, "2x" or "xhdpi" 2,
    // "3x" or "xxhdpi" 3, "4x" or "xxxhdpi" 4); nothing for any other suffix.
    std::optional<double> densityScale() const;
    // The format the extension names, case-sensitively; nothing for an extension the exporter
    // was never asked for, which a damaged or foreign file in the folder may still carry.
    std::optional<Quendle::AssetContent::Format> format() const;
};

} // namespace Tarnwick
