/*
 * Applies pushed component events to a project or styleguide barrel; each project kind and its
 * styleguide twin share one handler. Each handler decodes its body through
 * PushedChanges::withBarrel, resolves sections from identifier paths with
 * componentSectionWithIdentifierPath or ComponentSectionPathIndex, finds components by identifier
 * through ComponentIndex, and makes the change through ComponentSections or
 * BarrelComponentSections, which post to the environment's NotificationCenter. Unknown sections
 * and components are skipped rather than failing the whole event. Delete and reorder bodies may
 * carry variantSections records, which are applied only after the component changes and only to
 * top-level sections.
 */
#include "PusherController+ComponentEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentSection+Identity.h>
#include <Moxary/Controllers/Components/ComponentSection+ModelUpdates.h>

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

using Quendle::Component;
using Quendle::ComponentSection;
using ComponentPointer = std::shared_ptr<Component>;
using namespace PushedChanges;

// Body of a delete event: a required "components" array whose items each name a section by path
// ("csid") and list component identifiers ("coids"), plus optional "variantSections". A missing
// required key is left to the decoder.
struct DeleteComponentsBody
{
    struct Item
    {
        std::string componentSectionIdentifierPathComponent;
        std::vector<Quendle::Identifier> componentIdentifiers;

        static Item decode(const Quendle::Decoder& decoder)
        {
            auto path = decoder.decode<std::string>("csid");
            return { std::move(path), decoder.decode<std::vector<Quendle::Identifier>>("coids") };
        }
    };

    std::vector<Item> items;
    std::optional<std::vector<ComponentSection::Partial>> variantSections;

    static DeleteComponentsBody decode(const Quendle::Decoder& decoder)
    {
        auto items = decoder.decode<std::vector<Item>>("components");
        return { std::move(items),
            decoder.decodeIfPresent<std::vector<ComponentSection::Partial>>("variantSections") };
    }
};

// Body of a reorder event: each item names a component ("coid"), the section path it moves to
// ("tcsid") and the target position ("to"). All four keys are required; only "variantSections" is
// optional.
struct UpdateOrderBody
{
    struct Item
    {
        Quendle::Identifier sectionIdentifier;
        Quendle::Identifier componentIdentifier;
        std::string toComponentSectionIdentifierPathComponent;
        std::int64_t index = 0;

        static Item decode(const Quendle::Decoder& decoder)
        {
            Item item;
            item.sectionIdentifier = decoder.decode<Quendle::Identifier>("csid");
            item.componentIdentifier = decoder.decode<Quendle::Identifier>("coid");
            item.toComponentSectionIdentifierPathComponent = decoder.decode<std::string>("tcsid");
            item.index = decoder.decode<std::int64_t>("to");
            return item;
        }
    };

    std::vector<Item> items;
    std::optional<std::vector<ComponentSection::Partial>> variantSections;

    static UpdateOrderBody decode(const Quendle::Decoder& decoder)
    {
        auto items = decoder.decode<std::vector<Item>>("components");
        return { std::move(items),
            decoder.decodeIfPresent<std::vector<ComponentSection::Partial>>("variantSections") };
    }
};

// One element of the array an upsert event carries; only the optional "sourceId" is read.
struct UpsertVirtualComponentsBody
{
    std::optional<Quendle::Identifier> sourceIdentifier;

    static UpsertVirtualComponentsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<Quendle::Identifier>("sourceId") };
    }
};

// The first component of the list with each identifier, found in one pass.
class ComponentIndex
{
public:
    // Null entries are skipped. emplace does not overwrite, so a repeated rawValue keeps its first
    // component.
    explicit ComponentIndex(const std::vector<ComponentPointer>& components)
    {
        for (const auto& component : components) {
            if (component)
                m_byIdentifier.emplace(component->identifier().rawValue, component);
        }
    }

    // Keys are raw identifier strings. Building the map costs one pass and each lookup is average
    // constant time, so callers build one index per scope and query it many times.
    ComponentPointer find(const Quendle::Identifier& identifier) const
    {
        const auto found = m_byIdentifier.find(identifier.rawValue);
        return found == m_byIdentifier.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::string, ComponentPointer> m_byIdentifier;
};

// Only the barrel's direct list of sections is searched, so nested sections are never returned.
// Returns null when the list is not loaded or no identifier is given.
std::shared_ptr<ComponentSection> topLevelSection(
    const Quendle::Barrel& barrel, const std::optional<Quendle::Identifier>& identifier)
{
    const auto& top = barrel.componentSections();
    if (!top || !identifier)
        return nullptr;
    const auto found = std::find_if(top->cbegin(), top->cend(),
        [&identifier](const auto& section) { return section && section->identifier() == *identifier; });
    return found == top->cend() ? nullptr : *found;
}

void create(const PusherEvent& event, const PushEnvironment& environment)
{
    // Both the body and the section path parameter are required; a path that resolves to no
    // section drops the event.
    withBarrel<ComponentPointer>(event, environment, false,
        [&](const PusherEventData<ComponentPointer>& data, Quendle::Barrel& barrel) {
            const auto& component = data.body;
            const auto& path = data.parameters.componentSectionIdentifierPathComponent;
            if (!component || !path)
                return;
            const auto section = componentSectionWithIdentifierPath(
                *path, BarrelComponentSections::allComponentSections(barrel));
            if (!section)
                return;
            // The echo of a component the barrel holds already: a second object of one
            // component would stand in two places.
            if (ComponentIndex(BarrelComponentSections::allComponents(barrel)).find(component->identifier()))
                return;
            // Request properties are set only when both the request identifier and the index
            // parameters are present.
            if (data.parameters.requestIdentifier && data.parameters.index)
                component->setRequestProperties(Quendle::VersionCollection::RequestProperties {
                    *data.parameters.requestIdentifier, *data.parameters.index });
            ComponentSections::addComponents(*section, { component }, true, environment.center);
        });
}

void remove(const PusherEvent& event, const PushEnvironment& environment)
{
    // Example: items {A:[1,2]}, {B:[3]}, {A:[2,4]} give removals (A,[1,2,4]) then (B,[3]), so
    // removeComponents runs once for A and once for B, A first.
    withBarrel<DeleteComponentsBody>(event, environment, false,
        [&](const PusherEventData<DeleteComponentsBody>& data, Quendle::Barrel& barrel) {
            const ComponentSectionPathIndex index(barrel);
            // Per section, in the order the sections are first named; every item for a section
            // adds to what it removes.
            std::vector<std::pair<std::shared_ptr<ComponentSection>, std::vector<ComponentPointer>>> removals;
            ComponentSectionMap<std::size_t> positions;
            for (const auto& item : data.body.items) {
                const auto section = index.section(item.componentSectionIdentifierPathComponent);
                if (!section)
                    continue;
                auto [position, added] = positions.try_emplace(section, removals.size());
                if (added)
                    removals.push_back({ section, {} });
                auto& components = removals[position->second].second;
                // Identifiers are looked up only among the named section's components, so an
                // identifier that lives elsewhere is ignored.
                const ComponentIndex below(ComponentSections::allComponents(*section));
                for (const auto& identifier : item.componentIdentifiers) {
                    const auto component = below.find(identifier);
                    if (component && std::find(components.cbegin(), components.cend(), component)
                            == components.cend())
                        components.push_back(component);
                }
            }
            // Every lookup finishes before the first removal, so removing one section's components
            // cannot change how a later item resolves.
            for (const auto& [section, components] : removals)
                ComponentSections::removeComponents(*section, components, true, environment.center);
            // Only records that carry a variant and name a top-level section are used, and only
            // their variant is applied; reorder instead merges the whole record.
            if (const auto& records = data.body.variantSections) {
                for (const auto& record : *records) {
                    if (!record.variant)
                        continue;
                    if (const auto section = topLevelSection(barrel, record.identifier))
                        BarrelComponentSections::updateVariant(
                            barrel, *section, record.variant, environment.center);
                }
            }
        });
}

void update(const PusherEvent& event, const PushEnvironment& environment)
{
    // The component is found anywhere in the barrel, and its owning section comes from the
    // component itself; a component without a section drops the event.
    withBarrel<Component::Partial>(event, environment, false,
        [&](const PusherEventData<Component::Partial>& data, Quendle::Barrel& barrel) {
            const auto& identifier = data.parameters.componentIdentifier;
            if (!identifier)
                return;
            const auto component
                = ComponentIndex(BarrelComponentSections::allComponents(barrel)).find(*identifier);
            if (!component)
                return;
            const auto section = component->section();
            if (!section)
                return;
            // Name and description are applied independently, so a body may change either one or
            // both.
            if (data.body.name)
                ComponentSections::updateComponentName(*section, *component, *data.body.name, environment.center);
            if (data.body.description)
                ComponentSections::updateComponentDescription(
                    *section, *component, *data.body.description, environment.center);
            // For projects, the entry keyed by the component's source identifier is erased from
            // virtualComponentsBySourceIdentifiers after the update; for other barrels the cast
            // fails and nothing is erased.
            if (auto* project = dynamic_cast<Quendle::Project*>(&barrel);
                project && component->sourceIdentifier())
                project->virtualComponentsBySourceIdentifiers.erase(*component->sourceIdentifier());
        });
}

void reorder(const PusherEvent& event, const PushEnvironment& environment)
{
    withBarrel<UpdateOrderBody>(event, environment, false,
        [&](const PusherEventData<UpdateOrderBody>& data, Quendle::Barrel& barrel) {
            // Both indexes are built once before any move, so lookups see the tree as it was when
            // the event arrived.
            const ComponentIndex components(BarrelComponentSections::allComponents(barrel));
            const ComponentSectionPathIndex index(barrel);
            std::vector<std::pair<std::shared_ptr<ComponentSection>, std::vector<BarrelComponentSections::PlacedComponent>>> moves;
            ComponentSectionMap<std::size_t> positions;
            std::unordered_set<const Component*> moved;
            // Example: items (c1→A,0), (c2→B,2), (c1→B,5) give moves (A,[c1 at 0]) and (B,[c2 at
            // 2]); the third item is skipped because c1 has already moved.
            for (const auto& item : data.body.items) {
                const auto component = components.find(item.componentIdentifier);
                if (!component)
                    continue;
                const auto target = index.section(item.toComponentSectionIdentifierPathComponent);
                // A component named again moves once, where it was first named to.
                if (!target || moved.contains(component.get()))
                    continue;
                moved.insert(component.get());
                auto [position, added] = positions.try_emplace(target, moves.size());
                if (added)
                    moves.push_back({ target, {} });
                moves[position->second].second.push_back(
                    { component, nonNegativePosition(item.index) });
            }
            // One moveComponents call per target section, in the order targets were first named.
            for (const auto& [target, placed] : moves)
                BarrelComponentSections::moveComponents(barrel, placed, *target, environment.center);
            // Unlike delete, every record naming a top-level section is merged whole, with or
            // without a variant.
            if (const auto& records = data.body.variantSections) {
                for (const auto& record : *records) {
                    if (const auto section = topLevelSection(barrel, record.identifier))
                        BarrelComponentSections::mergeComponentSection(
                            barrel, *section, record, environment.center);
                }
            }
        });
}

void dropVirtualComponentStatistics(const PusherEvent& event, const PushEnvironment& environment)
{
    using Body = std::vector<UpsertVirtualComponentsBody>;
    // The body is an array of elements. Non-project barrels are ignored, and each element with a
    // source identifier erases that entry from virtualComponentUsageStatisticsBySourceIdentifiers.
    withBarrel<Body>(event, environment, false, [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
        auto* project = dynamic_cast<Quendle::Project*>(&barrel);
        if (!project)
            return;
        for (const auto& element : data.body) {
            if (element.sourceIdentifier)
                project->virtualComponentUsageStatisticsBySourceIdentifiers.erase(*element.sourceIdentifier);
        }
    });
}

} // namespace

// Depends on ComponentEventKind and componentEventNames keeping one order.
std::optional<ComponentEventKind> componentEventKind(std::string_view name)
{
    return lookUpEventName<ComponentEventKind>(componentEventNames, name);
}

void handleComponentEvent(ComponentEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // Each project kind and its styleguide twin fall through to one handler; the barrel found by
    // withBarrel decides which model changes.
    switch (kind) {
    case ComponentEventKind::createProjectComponent:
    case ComponentEventKind::createStyleguideComponent:
        return create(event, environment);
    case ComponentEventKind::deleteProjectComponents:
    case ComponentEventKind::deleteStyleguideComponents:
        return remove(event, environment);
    case ComponentEventKind::updateProjectComponent:
    case ComponentEventKind::updateStyleguideComponent:
        return update(event, environment);
    case ComponentEventKind::updateProjectComponentsOrder:
    case ComponentEventKind::updateStyleguideComponentsOrder:
        return reorder(event, environment);
    case ComponentEventKind::upsertVirtualComponents:
        return dropVirtualComponentStatistics(event, environment);
    }
}

} // namespace Moxary
