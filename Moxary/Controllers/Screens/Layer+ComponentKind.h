#pragma once

#include "OpenAddressingIndex.h"

#include <Quendle/Component.h>
#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>
#include <Quendle/Layer.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Quendle {
class Asset;
class Layer;
class Snapshot;
} // namespace Quendle

namespace Moxary {

// A component that only the design file knows: copied from the component data of a group layer.
struct LayerVirtualComponent
{
    std::optional<Quendle::Identifier> identifier;
    std::optional<std::string> name;
    std::optional<Quendle::Component::Source> source;
};

// What a layer is an instance of: a component of the barrel (or of a loaded ancestor styleguide),
// or a virtual one. Two normal kinds are the same component when their identifiers are; two
// virtual kinds when their identifiers are (two absent ones included).
class LayerComponentKind
{
public:
    explicit LayerComponentKind(std::shared_ptr<Quendle::Component> component)
        : m_value(std::move(component))
    { }
    explicit LayerComponentKind(LayerVirtualComponent component)
        : m_value(std::make_shared<const LayerVirtualComponent>(std::move(component)))
    { }

    bool isNormal() const { return m_value.index() == 0; }
    // The component of a normal kind, else nullptr.
    const std::shared_ptr<Quendle::Component>& component() const;
    // The virtual component of a virtual kind, else nullptr.
    const LayerVirtualComponent* virtualComponent() const;

    bool operator==(const LayerComponentKind& other) const;

private:
    // A virtual component is shared, not held: a screen keeps a kind for every instance, and a
    // kind the size of two pointers keeps thousands of them in the nearer caches.
    std::variant<std::shared_ptr<Quendle::Component>, std::shared_ptr<const LayerVirtualComponent>>
        m_value;
};

// A component instance: the layer that is the instance and what it is an instance of.
struct LayerComponentInstance
{
    std::shared_ptr<Quendle::Layer> layer;
    LayerComponentKind componentKind;
};

struct LayerComponentMatch
{
    std::shared_ptr<Quendle::Component> component;
    std::optional<LayerVirtualComponent> virtualComponent;
};

using ComponentCandidates = std::vector<std::shared_ptr<Quendle::Component>>;

// True for a group layer whose data names a component (by identifier, by name or both).
bool isComponentInstanceLayer(const Quendle::Layer& layer);

// The virtual component an instance layer's own data describes; nullopt for other layers.
std::optional<LayerVirtualComponent> layerVirtualComponent(const Quendle::Layer& layer);

// The match of this one layer: a source-identifier match anywhere in the candidates wins over the
// first name match; without either an instance layer is a virtual component.
LayerComponentMatch componentMatch(
    const Quendle::Layer& layer, const ComponentCandidates& candidates);

// The candidates looked up by source identifier and by name, each the first in list order, so
// that matching many layers does not walk the whole list for each: the same answers as
// componentMatch.
class ComponentCandidateIndex
{
public:
    explicit ComponentCandidateIndex(const ComponentCandidates& candidates);
    LayerComponentMatch match(const Quendle::Layer& layer) const;
    // The same with the layer's group data already at hand (nullptr for a layer that is no group).
    LayerComponentMatch match(
        const Quendle::Layer& layer, const Quendle::Layer::Group* group) const;
    // The candidate that a group with this component data matches, without copying it; nullptr
    // when the layer is a virtual component or no instance.
    const std::shared_ptr<Quendle::Component>* findComponent(
        const Quendle::Layer::Group& group) const;

private:
    // The non-null candidates in list order; the indexes hold their numbers, keyed by the hashes
    // of their source identifiers and names, which stay in the components.
    ComponentCandidates m_candidates;
    OpenAddressingIndex m_bySourceIdentifier;
    OpenAddressingIndex m_byName;
};

// The instance the layer belongs to, walking up its parents. A real component on an ancestor wins
// over a virtual one below it, except on the layer itself.
std::optional<LayerComponentInstance> componentKind(
    const std::shared_ptr<Quendle::Layer>& layer, const ComponentCandidates& candidates);
std::optional<LayerComponentInstance> componentKind(
    const std::shared_ptr<Quendle::Layer>& layer, const ComponentCandidateIndex& candidates);

// The candidates are the components of the layer's barrel followed by those of each loaded
// ancestor styleguide (nearest first); empty when the layer's barrel is not reachable.
class BarrelController;
ComponentCandidates componentCandidates(
    const Quendle::Layer& layer, const BarrelController& controller);

// The asset exported from the layer: by source identifier, or by layer name for an asset
// without one.
std::shared_ptr<Quendle::Asset> layerAsset(const Quendle::Layer& layer);
// The same rule over the assets of a given snapshot.
std::shared_ptr<Quendle::Asset> layerAsset(
    const Quendle::Layer& layer, const Quendle::Snapshot& snapshot);

// Where the layer sits in its snapshot's tree, top-level index first; found by identity.
std::optional<std::vector<int>> layerIndexPath(const std::shared_ptr<Quendle::Layer>& layer);

// The frames that enclose both layers (the other one defaults to this one), smallest first,
// without the layer's own frame, the snapshot's bounds last; layers are found by identifier.
std::optional<std::vector<Quendle::Rect>> parentFrames(
    const Quendle::Layer& layer, const Quendle::Layer* other, const Quendle::Snapshot& snapshot);

} // namespace Moxary
