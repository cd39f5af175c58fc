#pragma once

#include "AssetFormat.h"

#include <string>

namespace Quillet::mxr::models {

// One file that XD rendered for an export.
struct AssetContent
{
    std::string id;
    AssetFormat format = AssetFormat::Png;
    double scale = 1.0;
    std::string path;

    bool operator==(const AssetContent&) const = default;
};

} // namespace Quillet::mxr::models
