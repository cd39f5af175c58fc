#include "ScreenComponents.h"

#include <Quendle/Component.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <chrono>
#include <unordered_set>

namespace Moxary {

namespace {

struct RectHash
{
    std::size_t operator()(const Quendle::Rect& rect) const noexcept
    {
        const std::hash<double> hash;
        std::size_t seed = hash(rect.origin.x);
        for (double value : { rect.origin.y, rect.size.width, rect.size.height })
            seed ^= hash(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

} // namespace

ScreenComponents ScreenComponents::make(const Quendle::Snapshot& snapshot, const ComponentCandidateIndex& candidates,
    const std::function<ConnectedComponentList(const Quendle::Component&)>& connectedComponents)
{
    ScreenComponents result;
    if (!snapshot.flattenedLayers())
        return result;
    std::unordered_set<Quendle::Rect, RectHash> seenFrames;
    std::unordered_map<Quendle::Identifier, std::size_t> componentIndex;
    // The layers inside one instance share its answer; each instance is matched once.
    std::unordered_map<const Quendle::Layer*, std::optional<LayerComponentInstance>> instanceOf;
    for (const auto& layer : *snapshot.flattenedLayers()) {
        if (!layer)
            continue;
        auto instance = componentKind(layer, candidates);
        if (!instance)
            continue;
        result.componentLayersByLayerIdentifier.insert_or_assign(layer->identifier, *instance);
        if (!seenFrames.insert(instance->layer->absoluteFrame()).second)
            continue;
        const auto& component = instance->componentKind.component();
        if (!component)
            continue;
        auto [position, inserted] = componentIndex.try_emplace(component->identifier(), result.components.size());
        if (inserted)
            result.components.push_back({ component, {}, {} });
        auto& entry = result.components[position->second];
        entry.layerIdentifiers.push_back(layer->identifier);
        if (connectedComponents) {
            entry.connectedComponents = connectedComponents(*component);
            result.connectedComponentsByComponentIdentifier.insert_or_assign(component->identifier(), entry.connectedComponents);
        }
    }
    return result;
}

std::vector<std::shared_ptr<Quendle::Version>> unseenVersions(
    const std::vector<std::shared_ptr<Quendle::Version>>& versions,
    const QHash<QString, QDateTime>& lastSeenDateByScreenIdentifier,
    const std::optional<Quendle::Identifier>& signedInUserIdentifier)
{
    std::vector<std::shared_ptr<Quendle::Version>> result;
    for (const auto& version : versions) {
        const auto collection = version ? version->collection() : nullptr;
        if (!collection || collection->identifier().isLocal())
            continue;
        const auto seen = lastSeenDateByScreenIdentifier.constFind(QString::fromStdString(collection->identifier().rawValue));
        if (seen == lastSeenDateByScreenIdentifier.constEnd() || !seen->isValid())
            continue;
        const auto created = std::chrono::duration_cast<std::chrono::milliseconds>(version->createDate().time_since_epoch());
        if (created.count() <= seen->toMSecsSinceEpoch())
            continue;
        if (signedInUserIdentifier && version->creator() && version->creator()->identifier == *signedInUserIdentifier)
            continue;
        result.push_back(version);
    }
    return result;
}

} // namespace Moxary
