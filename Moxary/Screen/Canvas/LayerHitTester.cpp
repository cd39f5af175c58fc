/*
 * Hit-tests a snapshot's layers against a point in view coordinates and returns lists topmost
 * first. Containment goes through rectContainsPoint, where the far edges are outside. Frames come
 * either from a vector built by hitFrames and read by flattened position, or from the geometry's
 * hitFrame of each layer's absolute frame. The optional screen layer from makeScreenLayer is
 * tested after every other layer. layersAt feeds layerUnder and componentLayersAt, while hitLayers
 * walks the group tree for menuLayers.
 */
#include "LayerHitTester.h"

#include <Quendle/Color.h>
#include <Quendle/Fill.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Moxary {

bool rectContainsPoint(const QRectF& rect, const QPointF& point)
{
    // Normalised here rather than through QRectF::normalized(), an out-of-line call that cost
    // about half of a hit test over every layer.
    const double width = rect.width();
    // Example: x 10 and width -4 give left 6 and right 10, so a point at x 6 is inside and one at
    // x 10 is not.
    const double left = width < 0 ? rect.x() + width : rect.x();
    const double right = left + std::abs(width);
    const double height = rect.height();
    const double top = height < 0 ? rect.y() + height : rect.y();
    const double bottom = top + std::abs(height);
    return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
}

LayerHitTester::LayerHitTester(const Quendle::Snapshot* snapshot,
    const SnapshotLayersGeometry& geometry, std::shared_ptr<Quendle::Layer> screenLayer,
    std::shared_ptr<const std::vector<QRectF>> hitFrames)
    : m_snapshot(snapshot)
    , m_geometry(geometry)
    , m_screenLayer(std::move(screenLayer))
    , m_hitFrames(std::move(hitFrames))
{ }

std::vector<QRectF> LayerHitTester::hitFrames(
    const Quendle::Snapshot* snapshot, const SnapshotLayersGeometry& geometry)
{
    std::vector<QRectF> frames;
    if (!snapshot || !snapshot->flattenedLayers())
        return frames;
    const auto& flattened = *snapshot->flattenedLayers();
    frames.reserve(flattened.size());
    // A null layer gets an empty QRectF, which contains no point, so positions stay aligned with
    // the flattened list; layersAt relies on this when it compares sizes.
    for (const auto& layer : flattened)
        frames.push_back(layer ? geometry.hitFrame(layer->absoluteFrame()) : QRectF());
    return frames;
}

std::shared_ptr<Quendle::Layer> LayerHitTester::makeScreenLayer(
    const std::shared_ptr<Quendle::Snapshot>& snapshot)
{
    if (!snapshot)
        return nullptr;
    const auto version = snapshot->version();
    const auto collection = version ? version->collection() : nullptr;
    if (!collection)
        return nullptr;
    // Only a snapshot with a background colour gets one fill of that colour; otherwise fills stays
    // nullopt.
    std::optional<std::vector<std::shared_ptr<Quendle::Fill>>> fills;
    if (snapshot->backgroundColor)
        fills = std::vector { std::make_shared<Quendle::Fill>(
            Quendle::Fill::Kind(snapshot->backgroundColor), 1.0) };
    const Quendle::Rect frame(0, 0, snapshot->size.width, snapshot->size.height);
    auto layer = Quendle::Layer::make(Quendle::Identifier::local(), collection->name(),
        snapshot->identifier, Quendle::Layer::Kind(Quendle::Layer::Shape {}), frame, std::nullopt,
        std::nullopt, 0, std::nullopt, 1, std::nullopt, nullptr, false, std::move(fills),
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
    // hits reads absoluteFrame, so the frame is set there too: the layer covers the snapshot's
    // full size from the origin.
    layer->setAbsoluteFrame(frame);
    layer->setSnapshot(snapshot);
    return layer;
}

bool LayerHitTester::hits(const Quendle::Layer& layer, const QPointF& point) const
{
    return rectContainsPoint(m_geometry.hitFrame(layer.absoluteFrame()), point);
}

LayerList LayerHitTester::layersAt(const QPointF& point) const
{
    LayerList result;
    if (!m_snapshot || !m_snapshot->flattenedLayers())
        return result;
    const auto& flattened = *m_snapshot->flattenedLayers();
    // A frames vector of another length belongs to another layer list, so it is ignored and each
    // layer's frame is read instead.
    if (m_hitFrames && m_hitFrames->size() == flattened.size()) {
        // The frames lie in one array, read in order: no layer is touched but the hits.
        const QRectF* frames = m_hitFrames->data();
        // Counting down visits the last, topmost layer first; the post-decrement test stops after
        // position 0 without wrapping the unsigned index.
        for (std::size_t position = flattened.size(); position-- > 0;) {
            if (flattened[position] && rectContainsPoint(frames[position], point))
                result.push_back(flattened[position]);
        }
    } else {
        for (auto it = flattened.rbegin(); it != flattened.rend(); ++it) {
            if (*it && hits(**it, point))
                result.push_back(*it);
        }
    }
    // Appended last because the screen layer lies below every flattened layer.
    if (m_screenLayer && hits(*m_screenLayer, point))
        result.push_back(m_screenLayer);
    return result;
}

LayerList LayerHitTester::hitLayers(const LayerList& layers, const QPointF& point) const
{
    LayerList result;
    // An explicit stack keeps deep trees off the call stack.
    std::vector<std::pair<const LayerList*, std::size_t>> stack { { &layers, 0 } };
    while (!stack.empty()) {
        // These are references into stack.back(); index is advanced before any push, because
        // emplace_back can reallocate and leave them dangling.
        auto& [list, index] = stack.back();
        if (index >= list->size()) {
            stack.pop_back();
            continue;
        }
        const auto& layer = (*list)[index++];
        // A group that misses the point is skipped with all its children, even where a child's
        // frame reaches outside the group.
        if (!layer || !hits(*layer, point))
            continue;
        result.push_back(layer);
        // Children are pushed and handled at once, so the walk is depth-first: a group's hits come
        // before its next sibling.
        if (const auto* group = layer->group())
            stack.emplace_back(&group->layers, 0);
    }
    return result;
}

LayerList LayerHitTester::menuLayers(const QPointF& point) const
{
    LayerList result;
    // Unlike layersAt, the menu puts the screen layer first.
    if (m_screenLayer && hits(*m_screenLayer, point))
        result.push_back(m_screenLayer);
    if (m_snapshot && m_snapshot->layers()) {
        auto tree = hitLayers(*m_snapshot->layers(), point);
        result.insert(result.end(), tree.begin(), tree.end());
    }
    return result;
}

std::shared_ptr<Quendle::Layer> LayerHitTester::layerUnder(const QPointF& point,
    const std::shared_ptr<Quendle::Layer>& selected, bool cyclesBelowSelection) const
{
    const auto hitList = layersAt(point);
    if (cyclesBelowSelection && selected) {
        // Example: with hits [A, B, C], B selected and cycling, the result is C; with C selected
        // there is nothing below it, so the loop returns A.
        const auto position = std::find(hitList.begin(), hitList.end(), selected);
        if (position != hitList.end() && position + 1 != hitList.end())
            return *(position + 1);
    }
    // Without cycling, or when the selection is not among the hits, this is the topmost hit other
    // than the selection; it is null when only the selection is hit.
    for (const auto& layer : hitList) {
        if (layer != selected)
            return layer;
    }
    return nullptr;
}

std::vector<LayerComponentInstance> LayerHitTester::componentLayersAt(
    const QPointF& point, const ComponentCandidates& candidates) const
{
    std::vector<LayerComponentInstance> result;
    for (const auto& layer : layersAt(point)) {
        auto instance = componentKind(layer, candidates);
        if (!instance)
            continue;
        const auto* virtualComponent = instance->componentKind.virtualComponent();
        if (virtualComponent && !virtualComponent->identifier)
            continue;
        // The linear scan keeps the first, topmost instance of each component kind; it is
        // quadratic in the number of distinct kinds under the point.
        const bool seen = std::any_of(result.begin(), result.end(),
            [&](const auto& kept) { return kept.componentKind == instance->componentKind; });
        if (!seen)
            result.push_back(std::move(*instance));
    }
    return result;
}

std::vector<LayerComponentInstance> LayerHitTester::componentLayers(const LayerList& layers,
    const std::vector<Quendle::Identifier>& identifiers, const ComponentCandidates& candidates)
{
    std::vector<LayerComponentInstance> result;
    if (identifiers.empty())
        return result;
    // The set gives constant-time membership; output follows the order of layers, and a repeated
    // identifier counts once.
    const std::unordered_set<Quendle::Identifier> wanted(identifiers.begin(), identifiers.end());
    for (const auto& layer : layers) {
        if (!layer || !wanted.contains(layer->identifier))
            continue;
        if (auto instance = componentKind(layer, candidates))
            result.push_back(std::move(*instance));
    }
    return result;
}

} // namespace Moxary
