/*
 * Applies pushed component-section events to a barrel's tree of sections: creation, deletion,
 * field updates, merges, moves, moves to a styleguide, and changes to a section's variant and its
 * properties. handleComponentSectionEvent folds each project/styleguide pair of kinds into one
 * Action through actionOf. It then calls a named handler, or, for short actions, wraps a lambda in
 * withNamedSection, which resolves the section named by the event's "csid" path. Body structs
 * decode the payload with Quendle::Decoder. Handlers check for echoes, cycles and detached targets
 * before calling BarrelComponentSections or ComponentSections, and several finish by applying
 * optional variantSections records to top-level sections.
 */
#include "PusherController+ComponentSectionEvents.h"

#include "MoveComponentSectionsBody.h"
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PushedChangeSupport.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Components/ComponentSection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Decoder.h>

#include <QVariant>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace Moxary {

namespace {

using Quendle::ComponentSection;
using Partial = ComponentSection::Partial;
using Property = ComponentSection::Variant::Property;
using namespace PushedChanges;

// Body of a create event. The section's own fields are decoded from the whole body with no key,
// alongside the required "index" and the optional "components" and "variantSections".
struct CreateBody
{
    // A component to take into the new section ("coid") and the section it is named with ("csid");
    // matchingComponents reads only the component identifier.
    struct Item
    {
        Quendle::Identifier identifier;
        Quendle::Identifier sectionIdentifier;

        static Item decode(const Quendle::Decoder& decoder)
        {
            auto identifier = decoder.decode<Quendle::Identifier>("coid");
            return { std::move(identifier), decoder.decode<Quendle::Identifier>("csid") };
        }
    };

    std::optional<std::vector<Item>> items;
    std::int64_t index = 0;
    std::optional<std::vector<Partial>> variantSections;
    Partial componentSection;

    static CreateBody decode(const Quendle::Decoder& decoder)
    {
        CreateBody body;
        body.items = decoder.decodeIfPresent<std::vector<Item>>("components");
        body.index = decoder.decode<std::int64_t>("index");
        body.variantSections = decoder.decodeIfPresent<std::vector<Partial>>("variantSections");
        body.componentSection = decoder.decode<Partial>();
        return body;
    }
};

// Each item merges the section at "csid" into the one at "tcsid"; an absent "flatten" counts as
// false where it is used.
struct MergeBody
{
    struct Item
    {
        std::string componentSectionIdentifierPathComponent;
        std::string toComponentSectionIdentifierPathComponent;
        std::optional<bool> flatten;

        static Item decode(const Quendle::Decoder& decoder)
        {
            Item item;
            item.componentSectionIdentifierPathComponent = decoder.decode<std::string>("csid");
            item.toComponentSectionIdentifierPathComponent = decoder.decode<std::string>("tcsid");
            item.flatten = decoder.decodeIfPresent<bool>("flatten");
            return item;
        }
    };

    std::vector<Item> items;
    std::optional<std::vector<Partial>> variantSections;

    static MergeBody decode(const Quendle::Decoder& decoder)
    {
        auto items = decoder.decode<std::vector<Item>>("componentSections");
        return { std::move(items), decoder.decodeIfPresent<std::vector<Partial>>("variantSections") };
    }
};

// An absent "tcsid" leaves the parent null when the move is made.
struct OrderBody
{
    struct Item
    {
        std::string componentSectionIdentifierPathComponent;
        std::optional<std::string> toComponentSectionIdentifierPathComponent;
        std::int64_t index = 0;

        static Item decode(const Quendle::Decoder& decoder)
        {
            Item item;
            item.componentSectionIdentifierPathComponent = decoder.decode<std::string>("csid");
            item.toComponentSectionIdentifierPathComponent
                = decoder.decodeIfPresent<std::string>("tcsid");
            item.index = decoder.decode<std::int64_t>("to");
            return item;
        }
    };

    std::vector<Item> items;
    std::optional<std::vector<Partial>> variantSections;

    static OrderBody decode(const Quendle::Decoder& decoder)
    {
        auto items = decoder.decode<std::vector<Item>>("componentSections");
        return { std::move(items), decoder.decodeIfPresent<std::vector<Partial>>("variantSections") };
    }
};

// The "properties" array of identifiers with their target positions.
struct PropertiesOrderBody
{
    std::vector<PlacedIdentifier> items;

    static PropertiesOrderBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<PlacedIdentifier>>("properties") };
    }
};

// One action per pair of project/styleguide kinds; applyPartial serves both conversion to a
// variant section and updates of variant properties.
enum class Action {
    create,
    remove,
    update,
    merge,
    reorder,
    moveToStyleguide,
    applyPartial,
    clearVariant,
    addProperty,
    updateProperty,
    removeProperty,
    reorderProperties,
    rebuildGroups,
};

// Each kind maps to the Action its handler takes; both twins of a pair map to the same value.
Action actionOf(ComponentSectionEventKind kind)
{
    using Kind = ComponentSectionEventKind;
    switch (kind) {
    case Kind::createProjectComponentSection:
    case Kind::createStyleguideComponentSection:
        return Action::create;
    case Kind::deleteProjectComponentSection:
    case Kind::deleteStyleguideComponentSection:
        return Action::remove;
    case Kind::updateProjectComponentSection:
    case Kind::updateStyleguideComponentSection:
        return Action::update;
    case Kind::mergeProjectComponentSections:
    case Kind::mergeStyleguideComponentSections:
        return Action::merge;
    case Kind::updateProjectComponentSectionsOrder:
    case Kind::updateStyleguideComponentSectionsOrder:
        return Action::reorder;
    case Kind::updateProjectComponentSectionsStyleguide:
    case Kind::updateStyleguideComponentSectionsStyleguide:
        return Action::moveToStyleguide;
    case Kind::convertProjectComponentSectionToVariantSection:
    case Kind::convertStyleguideComponentSectionToVariantSection:
    case Kind::updateProjectComponentsVariantProperties:
    case Kind::updateStyleguideComponentsVariantProperties:
        return Action::applyPartial;
    case Kind::convertProjectVariantSectionToComponentSection:
    case Kind::convertStyleguideVariantSectionToComponentSection:
        return Action::clearVariant;
    case Kind::createProjectComponentSectionVariantProperty:
    case Kind::createStyleguideComponentSectionVariantProperty:
        return Action::addProperty;
    case Kind::updateProjectComponentSectionVariantProperty:
    case Kind::updateStyleguideComponentSectionVariantProperty:
        return Action::updateProperty;
    case Kind::deleteProjectComponentSectionVariantProperty:
    case Kind::deleteStyleguideComponentSectionVariantProperty:
        return Action::removeProperty;
    case Kind::updateProjectComponentSectionVariantPropertiesOrder:
    case Kind::updateStyleguideComponentSectionVariantPropertiesOrder:
        return Action::reorderProperties;
    case Kind::createProjectComponentSectionVariantGroups:
    case Kind::createStyleguideComponentSectionVariantGroups:
        return Action::rebuildGroups;
    }
    // Reached only for a value outside the enum, which is then handled as an update.
    return Action::update;
}

// The same for the events about the one section "csid" names.
template <class Body, class Apply>
void withNamedSection(const PusherEvent& event, const PushEnvironment& environment,
    bool skipsBatches, Apply&& apply)
{
    // skipsBatches is forwarded unchanged. A missing path parameter, or one that resolves to no
    // section, drops the event before apply runs.
    withBarrel<Body>(event, environment, skipsBatches,
        [&](const PusherEventData<Body>& data, Quendle::Barrel& barrel) {
            const auto& path = data.parameters.componentSectionIdentifierPathComponent;
            if (!path)
                return;
            const auto section = componentSectionWithIdentifierPath(
                *path, BarrelComponentSections::allComponentSections(barrel));
            if (!section)
                return;
            apply(data, barrel, section);
        });
}

// Each record names a top-level section by identifier; nested sections are never matched.
void applyVariantSectionRecords(Quendle::Barrel& barrel,
    const std::optional<std::vector<Partial>>& records, NotificationCenter& center)
{
    if (!records)
        return;
    for (const auto& record : *records) {
        // The list is read again for each record, so each record sees the barrel as the previous
        // merge left it.
        const auto& top = barrel.componentSections();
        if (!top || !record.identifier)
            continue;
        const auto found = std::find_if(top->cbegin(), top->cend(), [&record](const auto& section) {
            return section && section->identifier() == *record.identifier;
        });
        if (found != top->cend())
            BarrelComponentSections::mergeComponentSection(barrel, **found, record, center);
    }
}

// Components are searched across the whole barrel with a linear scan per item; unknown identifiers
// are dropped. Example: items c1, c2, c1 give [c1, c2].
std::vector<std::shared_ptr<Quendle::Component>> matchingComponents(
    const std::vector<CreateBody::Item>& items,
    const std::vector<std::shared_ptr<Quendle::Component>>& components)
{
    std::vector<std::shared_ptr<Quendle::Component>> matched;
    std::set<const Quendle::Component*> taken;
    for (const auto& item : items) {
        const auto found
            = std::find_if(components.cbegin(), components.cend(), [&item](const auto& component) {
                  return component && component->identifier() == item.identifier;
              });
        // Named twice, the component is still taken over once.
        if (found != components.cend() && taken.insert(found->get()).second)
            matched.push_back(*found);
    }
    return matched;
}

void create(const PusherEvent& event, const PushEnvironment& environment)
{
    // Passes true for skipsBatches, as remove does; the other handlers pass false. A record
    // without identifier or name is dropped.
    withBarrel<CreateBody>(event, environment, true,
        [&](const PusherEventData<CreateBody>& data, Quendle::Barrel& barrel) {
            const Partial& record = data.body.componentSection;
            if (!record.identifier || !record.name)
                return;
            const auto sections = BarrelComponentSections::allComponentSections(barrel);
            // The echo of a section the barrel holds already (a second copy would break every
            // path that names it).
            if (std::any_of(sections.cbegin(), sections.cend(), [&record](const auto& section) {
                    return section->identifier() == *record.identifier;
                }))
                return;
            // An absent path puts the section at the top level; a path that resolves to nothing
            // drops the event.
            std::shared_ptr<ComponentSection> parent;
            if (const auto& path = data.parameters.componentSectionIdentifierPathComponent) {
                parent = componentSectionWithIdentifierPath(*path, sections);
                if (!parent)
                    return;
            }
            const auto receiving = parent ? parent->sections() : barrel.componentSections();
            if (!receiving) {
                // Made all the same, the section would claim components its list never takes.
                applyVariantSectionRecords(barrel, data.body.variantSections, environment.center);
                return;
            }
            std::vector<std::shared_ptr<Quendle::Component>> components;
            if (data.body.items)
                components = matchingComponents(
                    *data.body.items, BarrelComponentSections::allComponents(barrel));
            // The decoded index is clamped to the receiving list's current size before insertion.
            const std::size_t index = clampedPosition(data.body.index, receiving->size());
            // The new section starts with no description and no subsections, holds the matched
            // components, and takes variant and source identifier from the record.
            auto section = ComponentSection::create(*record.identifier, *record.name, std::nullopt,
                ComponentSection::Sections {}, std::move(components), record.variant,
                record.sourceIdentifier);
            BarrelComponentSections::insertComponentSections(
                barrel, { { section, index } }, parent, environment.center);
            // Records are applied after the insertion so they can name the new section.
            applyVariantSectionRecords(barrel, data.body.variantSections, environment.center);
        });
}

void remove(const PusherEvent& event, const PushEnvironment& environment)
{
    withNamedSection<EmptyDataBody>(event, environment, true,
        [&](const auto&, Quendle::Barrel& barrel, const std::shared_ptr<ComponentSection>& section) {
            // Removal with no target section and flatten false; merge uses the same call with a
            // target.
            BarrelComponentSections::removeComponentSection(
                barrel, *section, true, nullptr, false, environment.center);
        });
}

void update(const PusherEvent& event, const PushEnvironment& environment)
{
    withNamedSection<Partial>(event, environment, false,
        [&](const PusherEventData<Partial>& data, Quendle::Barrel& barrel,
            const std::shared_ptr<ComponentSection>& section) {
            // Each present field is applied on its own; description, variant and source identifier
            // are passed as optionals, not unwrapped.
            const Partial& record = data.body;
            NotificationCenter& center = environment.center;
            if (record.name)
                BarrelComponentSections::updateName(barrel, *section, *record.name, center);
            if (record.description)
                BarrelComponentSections::updateDescription(barrel, *section, record.description, center);
            if (record.variant)
                BarrelComponentSections::updateVariant(barrel, *section, record.variant, center);
            if (record.sourceIdentifier)
                BarrelComponentSections::updateSourceIdentifier(
                    barrel, *section, record.sourceIdentifier, center);
        });
}

void merge(const PusherEvent& event, const PushEnvironment& environment)
{
    withBarrel<MergeBody>(event, environment, false,
        [&](const PusherEventData<MergeBody>& data, Quendle::Barrel& barrel) {
            // The index is built once, so later items can resolve sections that earlier items have
            // merged away; the attachment check below covers that.
            const ComponentSectionPathIndex index(barrel);
            for (const auto& item : data.body.items) {
                // Stops as soon as the index holds no sections.
                if (index.sections().empty())
                    break;
                const auto merged = index.section(item.componentSectionIdentifierPathComponent);
                const auto target = index.section(item.toComponentSectionIdentifierPathComponent);
                if (!merged || !target)
                    continue;
                // Merging a section into itself or a section below it would hang the target
                // under itself; a target merged away by an earlier item would take the content
                // out of the barrel with it.
                if (isWithin(*target, *merged) || !isAttached(barrel, *target))
                    continue;
                // The merged section's content goes to the target, and flatten defaults to false.
                BarrelComponentSections::removeComponentSection(barrel, *merged, true, target,
                    item.flatten.value_or(false), environment.center);
            }
            applyVariantSectionRecords(barrel, data.body.variantSections, environment.center);
        });
}

void reorder(const PusherEvent& event, const PushEnvironment& environment)
{
    withBarrel<OrderBody>(event, environment, false,
        [&](const PusherEventData<OrderBody>& data, Quendle::Barrel& barrel) {
            // Moves run one item at a time, so each position applies to the list as earlier items
            // left it.
            const ComponentSectionPathIndex index(barrel);
            for (const auto& item : data.body.items) {
                if (index.sections().empty())
                    break;
                const auto section = index.section(item.componentSectionIdentifierPathComponent);
                if (!section)
                    continue;
                std::shared_ptr<ComponentSection> parent;
                if (item.toComponentSectionIdentifierPathComponent)
                    parent = index.section(*item.toComponentSectionIdentifierPathComponent);
                if (parent) {
                    // Below itself it would leave the tree; into a parent without a list of
                    // sections it would be taken out and put nowhere.
                    if (isWithin(*parent, *section) || !parent->sections())
                        continue;
                }
                // A null parent is passed as it stands.
                BarrelComponentSections::moveComponentSections(barrel,
                    { { section, nonNegativePosition(item.index), parent } }, environment.center);
            }
            applyVariantSectionRecords(barrel, data.body.variantSections, environment.center);
        });
}

void moveSectionsToStyleguide(const PusherEvent& event, const PushEnvironment& environment)
{
    // The shared moveToStyleguide helper posts componentSectionsDidChange; the callback removes
    // each listed section from this barrel.
    PushedChanges::moveToStyleguide<MoveComponentSectionsBody>(event, environment,
        BarrelNotification::componentSectionsDidChange,
        [&](const PusherEventData<MoveComponentSectionsBody>& data, Quendle::Barrel& barrel) {
            // A barrel with no loaded section list is left as it is.
            if (!barrel.componentSections())
                return;
            // The flat list is taken once before any removal; unknown identifiers are skipped.
            const auto sections = BarrelComponentSections::allComponentSections(barrel);
            for (const auto& identifier : data.body.componentSectionIdentifiers) {
                const auto found = std::find_if(sections.cbegin(), sections.cend(),
                    [&identifier](const auto& section) { return section->identifier() == identifier; });
                if (found != sections.cend())
                    BarrelComponentSections::removeComponentSection(
                        barrel, **found, true, nullptr, false, environment.center);
            }
        });
}

// Linear search that skips null properties; returns the first match or null.
std::shared_ptr<Property> variantProperty(
    const Quendle::Identifier& identifier, const ComponentSection::Variant::Properties& properties)
{
    const auto found = std::find_if(properties.cbegin(), properties.cend(),
        [&identifier](const auto& property) { return property && property->identifier() == identifier; });
    return found == properties.cend() ? nullptr : *found;
}

// The rebuilt groups of a section of variants place each component once and make each group
// once: a record that names a component again, or a group again, would hang one object in two
// places.
Partial withoutRepeats(const Partial& record)
{
    // Works on a copy, and entries without an identifier are always kept. One set of component
    // identifiers is shared across the top-level list and every group, so the first place a
    // component appears wins. Example: top [a], groups g1{a,b}, g2{b,c}, g1 again give top [a],
    // groups g1{b}, g2{c}.
    Partial cleaned = record;
    std::set<std::string> components;
    const auto keepFirst = [&components](std::optional<std::vector<Quendle::Component::Partial>>& list) {
        if (!list)
            return;
        std::erase_if(*list, [&components](const Quendle::Component::Partial& component) {
            return component.identifier && !components.insert(component.identifier->rawValue).second;
        });
    };
    keepFirst(cleaned.components);
    if (cleaned.sections) {
        std::set<std::string> groups;
        std::erase_if(*cleaned.sections, [&groups](const Partial& group) {
            return group.identifier && !groups.insert(group.identifier->rawValue).second;
        });
        for (auto& group : *cleaned.sections)
            keepFirst(group.components);
    }
    return cleaned;
}

// Two phases: every named property is taken out first, then each is inserted at its clamped
// position in the order named. Example: [P,Q,R] with items (R,0),(P,1) removes R at 2 and P at 0,
// leaving [Q], then inserts R at 0 and P at 1, giving [R,P,Q].
void reorderProperties(const PropertiesOrderBody& body, ComponentSection& section,
    NotificationCenter& center)
{
    const auto variant = section.variant();
    // A section without a variant has no properties to reorder.
    if (!variant)
        return;
    std::vector<std::pair<std::shared_ptr<Property>, std::int64_t>> pairs;
    for (const auto& item : body.items) {
        const auto property = variantProperty(item.identifier, variant->properties());
        // A property named again moves once, where it was first named to.
        if (!property || std::any_of(pairs.cbegin(), pairs.cend(),
                [&property](const auto& pair) { return pair.first == property; }))
            continue;
        pairs.push_back({ property, item.index });
    }
    // Each notification carries the position, the property pointer wrapped as void* in a QVariant,
    // and the variant as its object.
    const auto post = [&](ChangeType type, std::size_t index, const Property* property) {
        ModelChangeNotification::post(center, ComponentNotification::variantPropertiesDidChange,
            type, qint64(index), QVariant::fromValue(static_cast<const void*>(property)),
            variant.get());
    };
    for (const auto& [property, index] : pairs) {
        // The list is copied, changed and set back for each step, so every notification's position
        // matches the list as it stands at that moment.
        auto properties = variant->properties();
        const auto found = std::find(properties.begin(), properties.end(), property);
        if (found == properties.end())
            continue;
        const std::size_t position = std::size_t(found - properties.begin());
        properties.erase(found);
        variant->setProperties(std::move(properties));
        post(ChangeType::remove, position, property.get());
    }
    for (const auto& [property, index] : pairs) {
        auto properties = variant->properties();
        // Positions are clamped against the list as it grows, so each insert is checked against
        // the current size.
        const std::size_t position = clampedPosition(index, properties.size());
        properties.insert(properties.begin() + std::ptrdiff_t(position), property);
        variant->setProperties(std::move(properties));
        post(ChangeType::insert, position, property.get());
    }
}

} // namespace

// Depends on ComponentSectionEventKind and componentSectionEventNames keeping one order.
std::optional<ComponentSectionEventKind> componentSectionEventKind(std::string_view name)
{
    return lookUpEventName<ComponentSectionEventKind>(componentSectionEventNames, name);
}

void handleComponentSectionEvent(ComponentSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    NotificationCenter& center = environment.center;
    using SectionPointer = std::shared_ptr<ComponentSection>;
    switch (actionOf(kind)) {
    case Action::create:
        return create(event, environment);
    case Action::remove:
        return remove(event, environment);
    case Action::update:
        return update(event, environment);
    case Action::merge:
        return merge(event, environment);
    case Action::reorder:
        return reorder(event, environment);
    case Action::moveToStyleguide:
        return moveSectionsToStyleguide(event, environment);
    case Action::applyPartial:
        return withNamedSection<Partial>(event, environment, false,
            [&](const PusherEventData<Partial>& data, Quendle::Barrel& barrel, const SectionPointer& section) {
                // The whole partial is merged into the section, so any field it carries may
                // change.
                BarrelComponentSections::mergeComponentSection(barrel, *section, data.body, center);
            });
    case Action::clearVariant:
        return withNamedSection<EmptyDataBody>(event, environment, false,
            [&](const auto&, Quendle::Barrel& barrel, const SectionPointer& section) {
                // Passing nullptr clears the variant and turns the section back into a plain
                // component section.
                BarrelComponentSections::updateVariant(barrel, *section, nullptr, center);
            });
    case Action::rebuildGroups:
        return withNamedSection<Partial>(event, environment, false,
            [&](const PusherEventData<Partial>& data, Quendle::Barrel& barrel, const SectionPointer& section) {
                // Repeated components and groups are removed from the record before the section's
                // content is replaced.
                BarrelComponentSections::replaceComponentSectionContent(
                    barrel, *section, withoutRepeats(data.body), center);
            });
    case Action::addProperty:
        return withNamedSection<std::shared_ptr<Property>>(event, environment, false,
            [&](const PusherEventData<std::shared_ptr<Property>>& data, Quendle::Barrel&,
                const SectionPointer& section) {
                const auto& variant = section->variant();
                // A property the variant lists already is the echo of one added before.
                if (!variant || !data.body
                    || variantProperty(data.body->identifier(), variant->properties()))
                    return;
                // The property is appended after the variant's current properties.
                ComponentSections::insertVariantProperty(
                    *section, data.body, variant->properties().size(), center);
            });
    case Action::updateProperty:
        return withNamedSection<Property::Partial>(event, environment, false,
            [&](const PusherEventData<Property::Partial>& data, Quendle::Barrel&,
                const SectionPointer& section) {
                const auto& identifier = data.parameters.variantPropertyIdentifier;
                const auto& variant = section->variant();
                if (!identifier || !variant)
                    return;
                // An unknown property identifier drops the event; name and values are updated
                // independently when present.
                const auto property = variantProperty(*identifier, variant->properties());
                if (!property)
                    return;
                if (data.body.name)
                    ComponentSections::updateVariantPropertyName(*section, property, *data.body.name, center);
                if (data.body.values)
                    ComponentSections::updateVariantPropertyValues(
                        *section, property, *data.body.values, center);
            });
    case Action::removeProperty:
        return withNamedSection<EmptyDataBody>(event, environment, false,
            [&](const PusherEventData<EmptyDataBody>& data, Quendle::Barrel&, const SectionPointer& section) {
                const auto& identifier = data.parameters.variantPropertyIdentifier;
                const auto& variant = section->variant();
                if (!identifier || !variant)
                    return;
                // Nothing happens when the identifier names no property of the variant.
                if (const auto property = variantProperty(*identifier, variant->properties()))
                    ComponentSections::removeVariantProperty(*section, property, center);
            });
    case Action::reorderProperties:
        return withNamedSection<PropertiesOrderBody>(event, environment, false,
            [&](const PusherEventData<PropertiesOrderBody>& data, Quendle::Barrel&,
                const SectionPointer& section) { reorderProperties(data.body, *section, center); });
    }
}

} // namespace Moxary
