#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/ComponentSection.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Moxary {

// In-memory changes of one component section's component list and of its components' own
// properties, each announced on the notification center. Sections are told apart by identifier;
// components in a list by identity. An absent list is not an empty one: nothing is inserted
// into it, and the walks read it as empty.
namespace ComponentSections {

using ComponentList = std::vector<std::shared_ptr<Quendle::Component>>;
using PlacedComponent = std::pair<std::shared_ptr<Quendle::Component>, std::size_t>;

// The section's own components, then those of each sub-section, depth first.
ComponentList allComponents(const Quendle::ComponentSection& section);
// Every section below this one, each followed by its own sub-sections (the section itself not
// included).
std::vector<std::shared_ptr<Quendle::ComponentSection>> allSections(
    const Quendle::ComponentSection& section);

// Takes the components out of the section's list; the positions are those each had when it
// went. None when nothing was removed (then nothing is posted, though the list is stored back).
std::optional<std::vector<PlacedComponent>> removeComponents(Quendle::ComponentSection& section,
    const ComponentList& components, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Inserts each component at its index, clamped to the list's end.
void insertComponents(Quendle::ComponentSection& section,
    const std::vector<PlacedComponent>& components, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Appends the components, except that a component of an upload goes before the first listed
// component of the same upload with a later place in it, so one upload keeps its order.
void addComponents(Quendle::ComponentSection& section, const ComponentList& components, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// A component's name or description, when the section lists that very component itself.
bool updateComponentName(Quendle::ComponentSection& section, Quendle::Component& component,
    const std::string& name, NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateComponentDescription(Quendle::ComponentSection& section, Quendle::Component& component,
    const std::string& description,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The component's value of one of the section's variant properties: set (also when unchanged)
// or, without a value, removed; a component below the section in any depth qualifies.
bool updateComponentVariantValue(Quendle::ComponentSection& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& propertyIdentifier,
    const std::optional<std::string>& value,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// The section's variant properties: a property's name or offered values (only for a property of
// the section's own variant, only when they differ), and the property list.
using VariantProperty = std::shared_ptr<Quendle::ComponentSection::Variant::Property>;
bool updateVariantPropertyName(Quendle::ComponentSection& section, const VariantProperty& property,
    const std::string& name, NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateVariantPropertyValues(Quendle::ComponentSection& section,
    const VariantProperty& property, const std::vector<std::string>& values,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The index the property had, none when the section's variant does not hold it.
std::optional<std::size_t> removeVariantProperty(Quendle::ComponentSection& section,
    const VariantProperty& property,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Inserts at the index clamped to the list's end; nothing without a variant.
void insertVariantProperty(Quendle::ComponentSection& section, const VariantProperty& property,
    std::size_t index, NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace ComponentSections

} // namespace Moxary
