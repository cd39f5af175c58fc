/*
 * Decodes the items of a component-order event and groups them into per-section move lists against
 * a barrel. Each item is resolved by finding its component by identifier and its target section by
 * identifier path component. Both are searched among all of the barrel's components and sections.
 */
#include "ComponentOrderItem.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Decoder.h>

#include <algorithm>

namespace Moxary {

ComponentOrderItem ComponentOrderItem::decode(const Quendle::Decoder& decoder)
{
    ComponentOrderItem item;
    item.sectionIdentifier = decoder.decode<Quendle::Identifier>("csid");
    item.componentIdentifier = decoder.decode<Quendle::Identifier>("coid");
    item.toComponentSectionIdentifierPathComponent = decoder.decode<std::string>("tcsid");
    // The destination index is kept as decoded, with no range check here.
    item.index = decoder.decode<std::int64_t>("to");
    return item;
}

ComponentMovesBySection groupComponentMoves(
    const std::vector<ComponentOrderItem>& items, const Quendle::Barrel& barrel)
{
    // Both lists are gathered once per call; each item then scans them linearly, and on duplicate
    // identifiers the first entry found wins.
    const auto components = allComponents(barrel);
    const auto sections = allComponentSections(barrel);
    ComponentMovesBySection groups;
    for (const auto& item : items) {
        const auto component
            = std::find_if(components.begin(), components.end(), [&](const auto& each) {
                  return each && each->identifier() == item.componentIdentifier;
              });
        const auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& each) {
            return each
                && each->identifierPathComponent()
                == item.toComponentSectionIdentifierPathComponent;
        });
        // An item whose component or target section is not found is dropped without a trace.
        if (component == components.end() || section == sections.end())
            continue;
        // Groups live in a vector searched linearly, so sections keep first-met order; e.g. items
        // to sections A, B, A give [A with two moves, B with one].
        auto group = std::find_if(groups.begin(), groups.end(),
            [&](const auto& entry) { return entry.first == *section; });
        if (group == groups.end())
            group = groups.insert(groups.end(), { *section, {} });
        // Within a section, moves keep the order of the items.
        group->second.emplace_back(*component, item.index);
    }
    return groups;
}

} // namespace Moxary
