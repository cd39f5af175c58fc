#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/ComponentSection.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class Component;
} // namespace Quendle

namespace Moxary {

// In-memory changes of a barrel's tree of component sections, each announced on the notification
// center, and the merging of the service's partial section records into it. Nothing here talks
// to the service: the actions and the push handlers build on these.
namespace BarrelComponentSections {

using Section = std::shared_ptr<Quendle::ComponentSection>;
using Sections = std::vector<Section>;
using PlacedSection = std::pair<Section, std::size_t>;
// A section, its index and its new parent (none: the top level).
using MovedSection = std::tuple<Section, std::size_t, Section>;
using PlacedComponent = std::pair<std::shared_ptr<Quendle::Component>, std::size_t>;

// Every top-level section followed by the sections below it, depth first.
Sections allComponentSections(const Quendle::Barrel& barrel);
std::vector<std::shared_ptr<Quendle::Component>> allComponents(const Quendle::Barrel& barrel);

// Appends to the parent's sub-sections, or to the top level without a parent.
void appendComponentSections(Quendle::Barrel& barrel, const Sections& sections,
    const Section& parent, NotificationCenter& center = NotificationCenter::defaultCenter());
// Inserts each section at its index (clamped to the end). An inserted section takes its
// components away from every other section of the barrel, and arrives without sub-sections
// that the barrel holds already. A section is never placed below itself: such an insertion
// changes nothing.
void insertComponentSections(Quendle::Barrel& barrel, const std::vector<PlacedSection>& sections,
    const Section& parent, NotificationCenter& center = NotificationCenter::defaultCenter());
// Takes the section out of its parent's list (the top level when the parent is gone); a target
// takes over its components, all of them flattened or its own plus its sub-sections. The index
// it had, or none when it was not there.
std::optional<std::size_t> removeComponentSection(Quendle::Barrel& barrel,
    const Quendle::ComponentSection& section, bool notify, const Section& mergingInto, bool flatten,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Moves sections to new places and parents. A move that would place a section inside itself
// or one of its own sub-sections is refused, and nothing moves.
bool moveComponentSections(Quendle::Barrel& barrel, const std::vector<MovedSection>& moves,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Moves components into a section of the barrel; outside a section with a variant (its own or
// its parent's) they lose their variant values.
void moveComponents(Quendle::Barrel& barrel, const std::vector<PlacedComponent>& components,
    Quendle::ComponentSection& target,
    NotificationCenter& center = NotificationCenter::defaultCenter());

bool updateName(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    const std::string& name, NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateDescription(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    const std::optional<std::string>& description,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateSourceIdentifier(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    const std::optional<Quendle::Identifier>& sourceIdentifier,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Only top-level sections carry a variant; removing it clears every component's values below.
bool updateVariant(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    std::shared_ptr<Quendle::ComponentSection::Variant> variant,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Every component record of a partial section record, depth first, own ones first.
void collectComponents(const Quendle::ComponentSection::Partial& record,
    std::vector<Quendle::Component::Partial>& into);
// Takes over a record's variant, name and its components' variant values. False for a record
// of another section.
bool mergeComponentSection(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    const Quendle::ComponentSection::Partial& record,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Rebuilds the section's components and groups from a record, with the loaded components.
bool replaceComponentSectionContent(Quendle::Barrel& barrel, Quendle::ComponentSection& section,
    const Quendle::ComponentSection::Partial& record,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// New sections for named records, holding the loaded components their records name.
Sections makeComponentSections(const std::vector<Quendle::ComponentSection::Partial>& records,
    const std::vector<std::shared_ptr<Quendle::Component>>& components);

} // namespace BarrelComponentSections

} // namespace Moxary
