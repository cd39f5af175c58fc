#pragma once

#include "SnapshotLayersGeometry.h"

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>

#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Layer;
class Snapshot;
} // namespace Quendle

namespace Moxary {

using LayerList = std::vector<std::shared_ptr<Quendle::Layer>>;

// Finds the layers of a snapshot under a point of the layers view. Lists of hits are topmost
// first: later flattened layers lie above earlier ones, and the screen layer lies below them all.
// Layers are compared by identity.
class LayerHitTester
{
public:
    // Hit frames made by hitFrames() for this snapshot and geometry spare reading every layer on
    // each test; without them (or when they are for another list) frames are worked out as needed.
    LayerHitTester(const Quendle::Snapshot* snapshot, const SnapshotLayersGeometry& geometry,
        std::shared_ptr<Quendle::Layer> screenLayer = nullptr,
        std::shared_ptr<const std::vector<QRectF>> hitFrames = nullptr);

    // The hit frame of every flattened layer, by position (empty frames for missing layers).
    static std::vector<QRectF> hitFrames(
        const Quendle::Snapshot* snapshot, const SnapshotLayersGeometry& geometry);

    // A layer standing for the whole screen, so the screen itself can be hovered and selected;
    // none when the snapshot has lost its version or collection.
    static std::shared_ptr<Quendle::Layer> makeScreenLayer(
        const std::shared_ptr<Quendle::Snapshot>& snapshot);

    LayerList layersAt(const QPointF& point) const;
    // Hits in a layer tree, parents before children; groups that do not hold the point are not
    // entered.
    LayerList hitLayers(const LayerList& layers, const QPointF& point) const;
    // The layer menu's list: the screen layer, then the tree's hits.
    LayerList menuLayers(const QPointF& point) const;
    // The layer to hover or select: the first hit that is not the selection, or, when cycling,
    // the hit right below the selection.
    std::shared_ptr<Quendle::Layer> layerUnder(const QPointF& point,
        const std::shared_ptr<Quendle::Layer>& selected, bool cyclesBelowSelection) const;
    // One instance per component under the point, the topmost; virtual instances without an
    // identifier count for nothing.
    std::vector<LayerComponentInstance> componentLayersAt(
        const QPointF& point, const ComponentCandidates& candidates) const;
    static std::vector<LayerComponentInstance> componentLayers(const LayerList& layers,
        const std::vector<Quendle::Identifier>& identifiers, const ComponentCandidates& candidates);

    bool hits(const Quendle::Layer& layer, const QPointF& point) const;

private:
    const Quendle::Snapshot* m_snapshot;
    SnapshotLayersGeometry m_geometry;
    std::shared_ptr<Quendle::Layer> m_screenLayer;
    std::shared_ptr<const std::vector<QRectF>> m_hitFrames;
};

// Rectangle containment of a point as the design tools count it: the far edges are outside.
bool rectContainsPoint(const QRectF& rect, const QPointF& point);

} // namespace Moxary
