/*
 * Builds the contents of an artboard or symbol in a fixed order: layers from the node's children,
 * then the distinct component references, then export assets, then prototype links from the
 * triggers whose artboard is this node. The caller works out the background colour and grid, and
 * they are moved in last.
 */
#include "Snapshot.h"

#include "LayerConversion.h"

#include <Quillet/src/xd/models/GroupNode.h>
#include <Quillet/src/xd/models/Interactions.h>
#include <Quillet/src/xd/models/Node.h>

#include <set>

namespace Quillet::mxr::models {

namespace {

// Depth first, a group's own asset after those of everything inside it.
void collectAssets(const std::vector<Layer>& layers, std::vector<Asset>& assets)
{
    for (const auto& layer : layers) {
        if (layer.type == LayerType::Group && layer.layers)
            collectAssets(*layer.layers, assets);
        if (layer.exportable)
            assets.push_back(Asset { layer.sourceId, layer.name, layer.name, layer.isBitmap });
    }
}

} // namespace

Snapshot Snapshot::fromXd(const xd::models::GroupNode& node,
    const std::vector<xd::models::Trigger>& triggers,
    const std::map<std::string, std::string>* componentNames, std::optional<Color> backgroundColor,
    std::optional<Grid> grid)
{
    Snapshot snapshot;
    snapshot.width = node.bounds.w;
    snapshot.height = node.bounds.h;
    const Rect bounds { node.bounds.x, node.bounds.y, node.bounds.w, node.bounds.h };
    snapshot.layers = layersFromXd(node.children, bounds, componentNames);

    if (componentNames) {
        // The set drops repeated references and sorts them, so two instances of one component give
        // one entry.
        std::set<std::string> distinct;
        for (const auto& [instance, reference] : *componentNames) {
            // A symbol's own entry names the symbol, not a component used inside it.
            if (instance != node.id)
                distinct.insert(reference);
        }
        snapshot.componentNames.assign(distinct.begin(), distinct.end());
    }

    collectAssets(snapshot.layers, snapshot.assets);
    // The node's own asset comes after every layer asset.
    if (node.isExportable())
        snapshot.assets.push_back(Asset::fromComponent(node));

    // These point into the caller's vector and are used only within this call.
    std::vector<const xd::models::Trigger*> own;
    for (const auto& trigger : triggers) {
        if (trigger.containingArtboardId == node.id)
            own.push_back(&trigger);
    }
    // With no triggers for this node, the layers are not walked for links at all.
    if (!own.empty()) {
        for (const auto& layer : snapshot.layers)
            Link::fromXd(layer, 0.0, 0.0, own, snapshot.links);
    }

    snapshot.backgroundColor = std::move(backgroundColor);
    snapshot.grid = std::move(grid);
    return snapshot;
}

} // namespace Quillet::mxr::models
