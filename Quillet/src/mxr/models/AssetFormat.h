#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class AssetFormat {
    Png,
    Jpg,
    Svg,
    Pdf,
};

// The text the application reads for each value.
constexpr std::string_view toString(AssetFormat value)
{
    switch (value) {
    case AssetFormat::Png:
        return "png";
    case AssetFormat::Jpg:
        return "jpg";
    case AssetFormat::Svg:
        return "svg";
    case AssetFormat::Pdf:
        return "pdf";
    }
    return {};
}

} // namespace Quillet::mxr::models
