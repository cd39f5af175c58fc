/*
 * Picks the inspector's asset by trying the layer itself, then the given component asset, then
 * walking up the layer's parent links.
 */
#include "InspectorAssetChoice.h"

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>

#include <Quendle/Asset.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>

#include <unordered_set>

namespace Moxary {

InspectorAssetChoice InspectorAssetChoice::choose(
    const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Asset>& componentAsset)
{
    if (!layer)
        return {};
    // The layer's own asset and the component's asset come with no parent layer, so parentLayer
    // stays null in both cases.
    if (auto own = layerAsset(*layer))
        return { std::move(own), nullptr };
    if (componentAsset)
        return { componentAsset, nullptr };
    const auto snapshot = layer->snapshot();
    // Without a snapshot the ancestor walk is skipped and the choice is empty.
    if (!snapshot)
        return {};
    // Parents come from the model; a broken tree that loops ends the walk.
    std::unordered_set<const Quendle::Layer*> seen { layer.get() };
    // The walk stops at a parent that is gone (an expired weak pointer) or one already seen.
    for (auto ancestor = layer->parent.lock(); ancestor && seen.insert(ancestor.get()).second;
         ancestor = ancestor->parent.lock()) {
        if (auto asset = layerAsset(*ancestor, *snapshot))
            return { std::move(asset), ancestor };
    }
    return {};
}

} // namespace Moxary
