/*
 * Works out which component a layer is an instance of, and answers lookup and geometry questions
 * about layers in a snapshot. Candidates come from the layer's barrel followed by its loaded
 * ancestor styleguides. componentMatch scans them in a line, while ComponentCandidateIndex hashes
 * source identifiers and names once so that repeated matches give the same answers faster. walkUp
 * climbs the parent chain with either matcher, and LayerComponentKind stores the result as a real
 * or a shared virtual component. Separate helpers find a layer's exported asset, its index path
 * and the frames enclosing two layers.
 */
#include "Layer+ComponentKind.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>
#include <string_view>

namespace Moxary {

namespace {

bool containsRect(const Quendle::Rect& outer, const Quendle::Rect& inner)
{
    // Both rectangles are standardized, so a negative width or height is compared by its real
    // extent; touching edges still count as contained.
    const auto a = outer.standardized();
    const auto b = inner.standardized();
    return b.minX() >= a.minX() && b.maxX() <= a.maxX() && b.minY() >= a.minY()
        && b.maxY() <= a.maxY();
}

Quendle::Rect unionOf(const Quendle::Rect& first, const Quendle::Rect& second)
{
    const auto a = first.standardized();
    const auto b = second.standardized();
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    // The smallest box covering both; for example, (0,0,10,10) and (5,5,10,10) give (0,0,15,15).
    return { minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY };
}

} // namespace

const std::shared_ptr<Quendle::Component>& LayerComponentKind::component() const
{
    // A function-local static gives a virtual kind a reference to return without making a
    // temporary.
    static const std::shared_ptr<Quendle::Component> none;
    if (const auto* component = std::get_if<0>(&m_value))
        return *component;
    return none;
}

const LayerVirtualComponent* LayerComponentKind::virtualComponent() const
{
    const auto* component = std::get_if<1>(&m_value);
    return component ? component->get() : nullptr;
}

bool LayerComponentKind::operator==(const LayerComponentKind& other) const
{
    if (isNormal() != other.isNormal())
        return false;
    if (isNormal()) {
        const auto& mine = component();
        const auto& theirs = other.component();
        // A null component equals only another null one; non-null ones compare by identifier, not
        // by pointer.
        if (!mine || !theirs)
            return mine == theirs;
        return mine->identifier() == theirs->identifier();
    }
    // Both kinds are virtual here, since their normality matched, and they were made with
    // make_shared; two absent identifiers compare equal.
    return virtualComponent()->identifier == other.virtualComponent()->identifier;
}

bool isComponentInstanceLayer(const Quendle::Layer& layer)
{
    const auto* group = layer.group();
    // A component identifier or name marks an instance; a group carrying only a source does not.
    return group && (group->componentIdentifier || group->componentName);
}

std::optional<LayerVirtualComponent> layerVirtualComponent(const Quendle::Layer& layer)
{
    if (!isComponentInstanceLayer(layer))
        return std::nullopt;
    const auto* group = layer.group();
    LayerVirtualComponent component;
    // Only the fields the group carries are copied; the rest stay nullopt.
    if (group->componentIdentifier)
        component.identifier = *group->componentIdentifier;
    if (group->componentName)
        component.name = *group->componentName;
    if (group->componentSource)
        component.source = *group->componentSource;
    return component;
}

namespace {

// Equal texts give equal hashes; different texts that share a hash are told apart by the equality
// callbacks passed to the index.
std::size_t hashOf(std::string_view text)
{
    return std::hash<std::string_view> {}(text);
}

LayerComponentMatch virtualMatch(const Quendle::Layer& layer)
{
    // No real component: the layer's own data, or nullopt when it is no instance layer.
    return { nullptr, layerVirtualComponent(layer) };
}

template <class Match>
std::optional<LayerComponentInstance> walkUp(
    const std::shared_ptr<Quendle::Layer>& layer, Match&& matchOf)
{
    // The nearest virtual match on an ancestor, used only if no layer on the chain has a real
    // component.
    std::optional<LayerComponentInstance> fallback;
    for (auto current = layer; current; current = current->parent.lock()) {
        if (!isComponentInstanceLayer(*current))
            continue;
        auto match = matchOf(*current);
        // A real component returns at once, from the layer or any ancestor, even above a virtual
        // match kept earlier.
        if (match.component)
            return LayerComponentInstance { current, LayerComponentKind(match.component) };
        if (!match.virtualComponent)
            continue;
        // For example, a virtual layer L under a real ancestor A gives L, but a non-instance L
        // with a virtual parent P under A gives A.
        if (current->identifier == layer->identifier)
            return LayerComponentInstance { current, LayerComponentKind(*match.virtualComponent) };
        if (!fallback)
            fallback
                = LayerComponentInstance { current, LayerComponentKind(*match.virtualComponent) };
    }
    return fallback;
}

} // namespace

// Both indexes are constructed with the full candidate count, null candidates included.
ComponentCandidateIndex::ComponentCandidateIndex(const ComponentCandidates& candidates)
    : m_bySourceIdentifier(candidates.size())
    , m_byName(candidates.size())
{
    m_candidates.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        if (!candidate)
            continue;
        // The position among the non-null candidates, which the indexes store in place of the
        // pointer.
        const auto number = static_cast<std::uint32_t>(m_candidates.size());
        m_candidates.push_back(candidate);
        // The first candidate of a key keeps it.
        if (const auto& source = candidate->sourceIdentifier()) {
            m_bySourceIdentifier.insert(hashOf(source->rawValue), number, [&](std::uint32_t kept) {
                return *m_candidates[kept]->sourceIdentifier() == *source;
            });
        }
        // Every candidate is indexed by name, even an empty one, while only candidates with a
        // source identifier enter the first index.
        const auto& name = candidate->name();
        m_byName.insert(hashOf(name), number,
            [&](std::uint32_t kept) { return m_candidates[kept]->name() == name; });
    }
}

LayerComponentMatch ComponentCandidateIndex::match(const Quendle::Layer& layer) const
{
    return match(layer, layer.group());
}

LayerComponentMatch ComponentCandidateIndex::match(
    const Quendle::Layer& layer, const Quendle::Layer::Group* group) const
{
    if (group) {
        // findComponent tries the source identifier before the name, giving the same preference as
        // componentMatch.
        if (const auto* component = findComponent(*group))
            return { *component, std::nullopt };
    }
    return virtualMatch(layer);
}

const std::shared_ptr<Quendle::Component>* ComponentCandidateIndex::findComponent(
    const Quendle::Layer::Group& group) const
{
    if (group.componentIdentifier) {
        const Quendle::Identifier& identifier = *group.componentIdentifier;
        const auto found
            = m_bySourceIdentifier.find(hashOf(identifier.rawValue), [&](std::uint32_t number) {
                  // Every number in this index belongs to a candidate that has a source
                  // identifier, because only those were inserted.
                  return *m_candidates[number]->sourceIdentifier() == identifier;
              });
        if (found != OpenAddressingIndex::absent)
            return &m_candidates[found];
    }
    // The name lookup also runs when an identifier was given but matched nothing.
    if (group.componentName) {
        const std::string& name = *group.componentName;
        const auto found = m_byName.find(hashOf(name),
            [&](std::uint32_t number) { return m_candidates[number]->name() == name; });
        if (found != OpenAddressingIndex::absent)
            return &m_candidates[found];
    }
    return nullptr;
}

std::optional<LayerComponentInstance> componentKind(
    const std::shared_ptr<Quendle::Layer>& layer, const ComponentCandidateIndex& candidates)
{
    return walkUp(layer, [&](const Quendle::Layer& current) { return candidates.match(current); });
}

LayerComponentMatch componentMatch(
    const Quendle::Layer& layer, const ComponentCandidates& candidates)
{
    const auto* group = layer.group();
    const Quendle::Identifier* componentIdentifier
        = group && group->componentIdentifier ? &*group->componentIdentifier : nullptr;
    const std::string* componentName
        = group && group->componentName ? &*group->componentName : nullptr;

    std::shared_ptr<Quendle::Component> nameMatch;
    for (const auto& candidate : candidates) {
        if (!candidate)
            continue;
        // An identifier match returns at once, even after an earlier name match, so a name match
        // at position 0 loses to an identifier match at position 5.
        if (componentIdentifier && candidate->sourceIdentifier()
            && *candidate->sourceIdentifier() == *componentIdentifier)
            return { candidate, std::nullopt };
        // Only the first name match is kept; the scan goes on in case a later candidate matches by
        // identifier.
        if (!nameMatch && componentName && candidate->name() == *componentName)
            nameMatch = candidate;
    }
    if (nameMatch)
        return { nameMatch, std::nullopt };
    return virtualMatch(layer);
}

std::optional<LayerComponentInstance> componentKind(
    const std::shared_ptr<Quendle::Layer>& layer, const ComponentCandidates& candidates)
{
    return walkUp(
        layer, [&](const Quendle::Layer& current) { return componentMatch(current, candidates); });
}

ComponentCandidates componentCandidates(
    const Quendle::Layer& layer, const BarrelController& controller)
{
    // Any missing link among snapshot, version, collection and barrel yields no candidates.
    const auto snapshot = layer.snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto barrel = collection ? collection->barrel() : nullptr;
    if (!barrel)
        return {};
    // The barrel's own components come first, so both matchers prefer them over a styleguide
    // component with the same key.
    auto candidates = allComponents(*barrel);
    for (const auto& styleguide : controller.ancestorStyleguides(*barrel)) {
        if (!styleguide)
            continue;
        auto inherited = allComponents(*styleguide);
        candidates.insert(candidates.end(), inherited.begin(), inherited.end());
    }
    return candidates;
}

std::shared_ptr<Quendle::Asset> layerAsset(const Quendle::Layer& layer)
{
    const auto snapshot = layer.snapshot();
    return snapshot ? layerAsset(layer, *snapshot) : nullptr;
}

std::shared_ptr<Quendle::Asset> layerAsset(
    const Quendle::Layer& layer, const Quendle::Snapshot& snapshot)
{
    if (!layer.isExportable || !snapshot.assets())
        return nullptr;
    for (const auto& asset : *snapshot.assets()) {
        if (!asset)
            continue;
        // An asset with a layer identifier matches only by source identifier and ignores the name,
        // so a renamed layer still finds it.
        if (asset->layerIdentifier() ? *asset->layerIdentifier() == layer.sourceIdentifier
                                     : asset->layerName() == layer.name)
            return asset;
    }
    return nullptr;
}

std::optional<std::vector<int>> layerIndexPath(const std::shared_ptr<Quendle::Layer>& layer)
{
    if (!layer)
        return std::nullopt;
    std::vector<int> reversed;
    // Compares pointers, not identifiers, so a copy of the layer is not found.
    auto indexIn = [](const std::vector<std::shared_ptr<Quendle::Layer>>& list,
                       const Quendle::Layer* wanted) -> std::optional<int> {
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (list[index].get() == wanted)
                return static_cast<int>(index);
        }
        return std::nullopt;
    };
    auto current = layer;
    // Builds the path leaf first and reverses it at the end; for example, the third child of the
    // second top-level layer gives [1, 2].
    while (auto parent = current->parent.lock()) {
        const auto* group = parent->group();
        // A parent without group data, or one that does not list the child, makes the path
        // unknown.
        if (!group)
            return std::nullopt;
        const auto index = indexIn(group->layers, current.get());
        if (!index)
            return std::nullopt;
        reversed.push_back(*index);
        current = parent;
    }
    // The loop stops at the top-level layer, whose index comes from the snapshot's own layer list.
    const auto snapshot = current->snapshot();
    if (!snapshot || !snapshot->layers())
        return std::nullopt;
    const auto index = indexIn(*snapshot->layers(), current.get());
    if (!index)
        return std::nullopt;
    reversed.push_back(*index);
    return std::vector<int>(reversed.rbegin(), reversed.rend());
}

std::optional<std::vector<Quendle::Rect>> parentFrames(
    const Quendle::Layer& layer, const Quendle::Layer* other, const Quendle::Snapshot& snapshot)
{
    const auto& flattened = snapshot.flattenedLayers();
    if (!flattened)
        return std::nullopt;
    // Without another layer both searches look for the same identifier, so the union is just the
    // layer's own frame.
    const auto& otherIdentifier = other ? other->identifier : layer.identifier;
    const Quendle::Layer* subject = nullptr;
    const Quendle::Layer* second = nullptr;
    for (const auto& candidate : *flattened) {
        if (!subject && candidate->identifier == layer.identifier)
            subject = candidate.get();
        if (!second && candidate->identifier == otherIdentifier)
            second = candidate.get();
    }
    if (!subject || !second)
        return std::nullopt;
    const auto subjectFrame = subject->absoluteFrame();
    const auto unionFrame = unionOf(subjectFrame, second->absoluteFrame());

    std::vector<Quendle::Rect> enclosing;
    for (const auto& candidate : *flattened) {
        const auto frame = candidate->absoluteFrame();
        // Any layer whose frame covers the union counts, not only ancestors; the subject's own
        // frame is among them.
        if (containsRect(frame, unionFrame))
            enclosing.push_back(frame);
    }
    // A stable sort by area keeps the flattened order among frames of equal area.
    std::stable_sort(enclosing.begin(), enclosing.end(), [](const auto& a, const auto& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    // Only the first frame equal to the subject's is removed, so an identical frame of another
    // layer stays.
    if (auto own = std::find(enclosing.begin(), enclosing.end(), subjectFrame);
        own != enclosing.end())
        enclosing.erase(own);
    // The snapshot bounds are appended last, outside the sort, as the outermost frame.
    enclosing.emplace_back(0, 0, snapshot.size.width, snapshot.size.height);

    std::vector<Quendle::Rect> unique;
    // Repeats are dropped and first occurrences kept, so a full-screen frame found earlier makes
    // the appended bounds disappear from the end.
    for (const auto& frame : enclosing) {
        if (std::find(unique.begin(), unique.end(), frame) == unique.end())
            unique.push_back(frame);
    }
    return unique;
}

} // namespace Moxary
