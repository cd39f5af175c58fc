#include "ScreenComponents.h"

#include <Moxary/Controllers/Screens/OpenAddressingIndex.h>
#include <Quendle/Component.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <chrono>
#include <cstring>
#include <forward_list>
#include <string_view>
#include <variant>

namespace Moxary {

namespace {

// The bits of the four numbers, mixed: frames are hashed once per instance, so this stays a few
// multiplications rather than a byte hash per number.
std::size_t hashOf(const Quendle::Rect& rect)
{
    std::uint64_t seed = 0;
    for (double value : { rect.origin.x, rect.origin.y, rect.size.width, rect.size.height }) {
        // Equal frames hash alike: 0 and -0 compare equal.
        const double normal = value == 0 ? 0.0 : value;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &normal, sizeof bits);
        seed = (seed ^ bits) * 0x9E3779B97F4A7C15ULL;
        seed ^= seed >> 29;
    }
    return static_cast<std::size_t>(seed);
}

// True when the weak reference points at the layer the shared one owns, without locking it.
bool refersTo(
    const std::weak_ptr<Quendle::Layer>& weak, const std::shared_ptr<Quendle::Layer>& layer)
{
    return !weak.owner_before(layer) && !layer.owner_before(weak);
}

// The layer's group data, read in place: this runs for every flattened layer, and the layer's own
// accessor is a call into the model library.
const Quendle::Layer::Group* groupOf(const Quendle::Layer& layer)
{
    const auto& kind = layer.kind();
    return kind ? std::get_if<Quendle::Layer::Group>(&*kind) : nullptr;
}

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

    // The instances met, numbered as found. One found through a layer's ancestors joins the map
    // the first time a layer uses it; one that is a layer itself joins with that layer.
    constexpr std::uint32_t noInstance = UINT32_MAX;
    struct Found
    {
        std::optional<LayerComponentInstance> instance;
        bool isNormal = false;
        std::uint32_t numberInMap = noInstance;
    };
    std::vector<Found> found;
    // Sized for a design made mostly of small instances, which is where this costs most.
    const std::size_t expectedInstances = flattened.size() / 4;
    found.reserve(expectedInstances);
    // The answer below an instance: its own, unless it is virtual under a real one.
    auto answerBelow = [&](std::uint32_t above, bool ownIsNormal) {
        return ownIsNormal || above == noInstance || !found[above].isNormal;
    };
    // An instance layer's kind: the candidate it matches, else its virtual component.
    auto kindOf = [&](const Quendle::Layer& layer,
                      const Quendle::Layer::Group& group) -> std::optional<LayerComponentKind> {
        if (const auto* component = candidates.findComponent(group))
            return LayerComponentKind(*component);
        if (auto virtualComponent = layerVirtualComponent(layer))
            return LayerComponentKind(std::move(*virtualComponent));
        return std::nullopt;
    };

    // The groups from a top-level layer down to the parent of the last layer met, each with what
    // it makes of the layers below it (the nearest real instance, else the lowest virtual one, as
    // a number in found). The flattened layers come depth first, so a layer's parent is mostly the
    // last group here and otherwise one further up: a short search over a few hot entries, where
    // an index of every group met would be a cold lookup for each instance.
    // A group on the path refers to its owner in place (the flattened list, or the ancestors
    // locked on the way up), so that entering and leaving groups copies no reference to them.
    struct PathGroup
    {
        const std::shared_ptr<Quendle::Layer>* group = nullptr;
        std::uint32_t answer = noInstance;
    };
    std::vector<PathGroup> path;
    // Seldom needed: a list that allocates nothing until it is.
    std::forward_list<std::shared_ptr<Quendle::Layer>> lockedAncestors;
    auto depthOnPath = [&](const Quendle::Layer* group) -> std::size_t {
        for (std::size_t depth = path.size(); depth > 0; --depth) {
            if (path[depth - 1].group->get() == group)
                return depth;
        }
        return 0;
    };
    std::vector<std::shared_ptr<Quendle::Layer>> chain;
    auto ancestorsAnswer = [&](const Quendle::Layer& layer) {
        // Neighbouring layers mostly share their parent, recognised without locking the layer's
        // reference to it.
        if (!path.empty() && refersTo(layer.parent, *path.back().group))
            return path.back().answer;
        // Walk up to the nearest group on the path, then down again, matching instances.
        chain.clear();
        std::size_t depth = 0;
        for (auto current = layer.parent.lock(); current;) {
            depth = depthOnPath(current.get());
            if (depth)
                break;
            auto next = current->parent.lock();
            chain.push_back(std::move(current));
            current = std::move(next);
        }
        path.resize(depth);
        std::uint32_t answer = depth ? path.back().answer : noInstance;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& ancestor = *it;
            const auto* group = groupOf(*ancestor);
            if (group && (group->componentIdentifier || group->componentName)) {
                if (auto kind = kindOf(*ancestor, *group)) {
                    const bool isNormal = kind->isNormal();
                    if (answerBelow(answer, isNormal)) {
                        found.push_back(
                            { LayerComponentInstance { ancestor, std::move(*kind) }, isNormal,
                                noInstance });
                        answer = static_cast<std::uint32_t>(found.size() - 1);
                    }
                }
            }
            lockedAncestors.push_front(std::move(ancestor));
            path.push_back({ &lockedAncestors.front(), answer });
        }
        return answer;
    };

    // Instances with equal frames count once; the layers of one instance share its frame, so only
    // an instance's first layer can be counted.
    std::vector<Quendle::Rect> seenFrames;
    seenFrames.reserve(expectedInstances);
    OpenAddressingIndex seenFrameIndex(expectedInstances);
    OpenAddressingIndex componentIndex(expectedInstances);
    result.components.reserve(expectedInstances);
    map.reserve(expectedInstances);
    for (std::size_t position = 0; position < flattened.size(); ++position) {
        // Reading the layers is what this costs most: the reference to the parent of a layer a
        // few places ahead is asked for before it is needed.
        constexpr std::size_t lookAhead = 6;
        if (position + lookAhead < flattened.size()) {
            if (const auto* ahead = flattened[position + lookAhead].get())
                __builtin_prefetch(&ahead->parent);
        }
        const auto& layer = flattened[position];
        if (!layer)
            continue;
        const LayerComponentInstance* instance = nullptr;
        const std::uint32_t above = ancestorsAnswer(*layer);
        const auto* group = groupOf(*layer);
        if (group && (group->componentIdentifier || group->componentName)) {
            // An instance layer is always its own instance: its real component, else its virtual
            // one.
            auto kind = kindOf(*layer, *group);
            if (!kind)
                continue;
            const bool isNormal = kind->isNormal();
            const auto number
                = map.add(position, LayerComponentInstance { layer, std::move(*kind) });
            instance = map.at(position);
            std::uint32_t answer = above;
            if (answerBelow(above, isNormal)) {
                // Layers below use this very entry of the map.
                found.push_back({ std::nullopt, isNormal, number });
                answer = static_cast<std::uint32_t>(found.size() - 1);
            }
            path.push_back({ &layer, answer });
        } else {
            if (group)
                path.push_back({ &layer, above });
            if (above == noInstance)
                continue;
            auto& entry = found[above];
            if (entry.numberInMap != noInstance) {
                // Already counted (or its frame already seen) through an earlier layer.
                map.addExisting(position, entry.numberInMap);
                continue;
            }
            entry.numberInMap = map.add(position, std::move(*entry.instance));
            entry.instance.reset();
            instance = map.at(position);
        }
        const auto frame = instance->layer->absoluteFrame();
        const auto frameNumber = static_cast<std::uint32_t>(seenFrames.size());
        if (!seenFrameIndex
                 .insert(hashOf(frame), frameNumber,
                     [&](std::uint32_t kept) { return seenFrames[kept] == frame; })
                 .second)
            continue;
        seenFrames.push_back(frame);
        const auto& component = instance->componentKind.component();
        if (!component)
            continue;
        const std::string& identifier = component->identifier().rawValue;
        const auto [number, inserted]
            = componentIndex.insert(std::hash<std::string_view> {}(identifier),
                static_cast<std::uint32_t>(result.components.size()), [&](std::uint32_t kept) {
                    return result.components[kept].component->identifier().rawValue == identifier;
                });
        if (inserted)
            result.components.push_back({ component, {}, {} });
        auto& screenComponent = result.components[number];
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
