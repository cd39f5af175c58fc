#pragma once

#include <string>

namespace Quillet::xd::models {
struct GroupNode;
}

namespace Quillet::mxr::models {

// An exportable part of a snapshot.
struct Asset
{
    std::string layerId;
    std::string displayName;
    std::string layerName;
    bool isBitmap = false;

    // The entry of an exportable artboard or symbol itself.
    static Asset fromComponent(const xd::models::GroupNode& node);

    bool operator==(const Asset&) const = default;
};

} // namespace Quillet::mxr::models
