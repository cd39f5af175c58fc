#pragma once

#include <string>

namespace Quillet::mxr::models {

// An exportable part of a snapshot.
struct Asset
{
    std::string layerId;
    std::string displayName;
    std::string layerName;
    bool isBitmap = false;

    bool operator==(const Asset&) const = default;
};

} // namespace Quillet::mxr::models
