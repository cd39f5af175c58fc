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

ScreenComponents ScreenComponents::make(const std::shared_ptr<Quendle::Snapshot>& snapshot,
    const ComponentCandidateIndex& candidates,
    const std::function<ConnectedComponentList(const Quendle::Component&)>& connectedComponents)
{
    ScreenComponents result;
    if (!snapshot || !snapshot->flattenedLayers())
        return result;
    const auto& flattened = *snapshot->flattenedLayers();
    result.componentLayersByLayerIdentifier = LayerComponentMap(snapshot);
    auto& map = result.componentLayersByLayerIdentifier;
    std::unordered_set<Quendle::Rect, RectHash> seenFrames;
    std::unordered_map<Quendle::Identifier, std::size_t> componentIndex;

    // What a layer's ancestors make of it: the nearest real instance, else the lowest virtual
    // one, as the map's instance number. Layers of one instance share their ancestors, so each
    // group is matched once for all of them.
    constexpr std::uint32_t noInstance = UINT32_MAX;
    std::unordered_map<const Quendle::Layer*, std::uint32_t> aboveOf;
    std::vector<std::shared_ptr<Quendle::Layer>> chain;
    std::vector<LayerComponentInstance> pending;
    // Neighbouring layers mostly share their parent.
    const Quendle::Layer* lastParent = nullptr;
    std::uint32_t lastAnswer = noInstance;
    auto ancestorsAnswer = [&](const Quendle::Layer& layer) {
        const auto parent = layer.parent.lock();
        if (parent && parent.get() == lastParent)
            return lastAnswer;
        chain.clear();
        std::uint32_t answer = noInstance;
        for (auto current = layer.parent.lock(); current; current = current->parent.lock()) {
            if (auto found = aboveOf.find(current.get()); found != aboveOf.end()) {
                answer = found->second;
                break;
            }
            chain.push_back(current);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& ancestor = *it;
            if (isComponentInstanceLayer(*ancestor)) {
                auto match = candidates.match(*ancestor);
                const bool aboveIsNormal
                    = answer != noInstance && pending[answer].componentKind.isNormal();
                if (match.component) {
                    pending.push_back({ ancestor, LayerComponentKind(match.component) });
                    answer = static_cast<std::uint32_t>(pending.size() - 1);
                } else if (match.virtualComponent && !aboveIsNormal) {
                    pending.push_back({ ancestor, LayerComponentKind(*match.virtualComponent) });
                    answer = static_cast<std::uint32_t>(pending.size() - 1);
                }
            }
            aboveOf.emplace(ancestor.get(), answer);
        }
        lastParent = parent.get();
        lastAnswer = answer;
        return answer;
    };

    // Instances are numbered as found; the map takes each the first time a layer uses it. The
    // layers of one instance share its frame, so only an instance's first layer can be counted.
    std::vector<std::uint32_t> numberInMap;
    for (std::size_t position = 0; position < flattened.size(); ++position) {
        const auto& layer = flattened[position];
        if (!layer)
            continue;
        const LayerComponentInstance* instance = nullptr;
        if (isComponentInstanceLayer(*layer)) {
            if (auto own = componentKind(layer, candidates)) {
                map.add(position, std::move(*own));
                instance = map.at(position);
            }
        } else if (const auto answer = ancestorsAnswer(*layer); answer != noInstance) {
            numberInMap.resize(pending.size(), noInstance);
            if (numberInMap[answer] != noInstance) {
                // Already counted (or its frame already seen) through an earlier layer.
                map.addExisting(position, numberInMap[answer]);
                continue;
            }
            numberInMap[answer] = map.add(position, pending[answer]);
            instance = map.at(position);
        }
        if (!instance)
            continue;
        if (!seenFrames.insert(instance->layer->absoluteFrame()).second)
            continue;
        const auto& component = instance->componentKind.component();
        if (!component)
            continue;
        auto [entry, inserted]
            = componentIndex.try_emplace(component->identifier(), result.components.size());
        if (inserted)
            result.components.push_back({ component, {}, {} });
        auto& screenComponent = result.components[entry->second];
        screenComponent.layerIdentifiers.push_back(layer->identifier);
        if (connectedComponents) {
            screenComponent.connectedComponents = connectedComponents(*component);
            result.connectedComponentsByComponentIdentifier.insert_or_assign(
                component->identifier(), screenComponent.connectedComponents);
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
        const auto seen = lastSeenDateByScreenIdentifier.constFind(
            QString::fromStdString(collection->identifier().rawValue));
        if (seen == lastSeenDateByScreenIdentifier.constEnd() || !seen->isValid())
            continue;
        const auto created = std::chrono::duration_cast<std::chrono::milliseconds>(
            version->createDate().time_since_epoch());
        if (created.count() <= seen->toMSecsSinceEpoch())
            continue;
        if (signedInUserIdentifier && version->creator()
            && version->creator()->identifier == *signedInUserIdentifier)
            continue;
        result.push_back(version);
    }
    return result;
}

} // namespace Moxary
