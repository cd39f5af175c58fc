#include "Asset.h"

#include <Quillet/src/xd/models/GroupNode.h>
#include <Quillet/src/xd/models/Node.h>

#include <algorithm>

namespace Quillet::mxr::models {

Asset Asset::fromComponent(const xd::models::GroupNode& node)
{
    Asset asset;
    // The application knows the whole artboard or symbol by this fixed id.
    asset.layerId = "snapshot";
    asset.displayName = std::string(node.displayName());
    asset.layerName = asset.displayName;
    asset.isBitmap = std::any_of(node.children.begin(), node.children.end(),
        [](const xd::models::Node& child) { return child.hasBitmap(); });
    return asset;
}

} // namespace Quillet::mxr::models
