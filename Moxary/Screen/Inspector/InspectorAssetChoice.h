#pragma once

#include <memory>

namespace Quendle {
class Asset;
class Layer;
} // namespace Quendle

namespace Moxary {

// The asset the layer inspector offers for a selected layer, and the layer it belongs to when
// that is an ancestor of the selection.
struct InspectorAssetChoice
{
    std::shared_ptr<Quendle::Asset> asset;
    std::shared_ptr<Quendle::Layer> parentLayer;

    // The layer's own asset; else the asset of the component it stands for; else the asset of
    // the nearest exportable ancestor that has one in the layer's snapshot. Empty when none.
    static InspectorAssetChoice choose(
        const std::shared_ptr<Quendle::Layer>& layer, const std::shared_ptr<Quendle::Asset>& componentAsset);
};

} // namespace Moxary
