#pragma once

#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quendle {
class Barrel;
class Component;
class Decoder;
} // namespace Quendle

namespace Moxary {

// The component-section actions of a project or styleguide: each changes the loaded tree first,
// sends one request, and puts its own change back when the service refuses it. Nothing is
// sent, and the block is not called, when there is nothing to change. The block runs once for a
// sent request, also when the barrel went away meanwhile.
namespace ComponentSectionActions {

using Components = std::vector<std::shared_ptr<Quendle::Component>>;

// The sections whose variants the service worked out again, as a reply carries them.
struct VariantSectionsResponse
{
    std::optional<Quendle::Identifier> identifier;
    std::shared_ptr<Quendle::ComponentSection::Variant> variant;
    std::optional<std::vector<Quendle::ComponentSection::Partial>> sections;

    static VariantSectionsResponse decode(const Quendle::Decoder& decoder);
};

// Merges the reply's variant sections into the barrel's top-level sections of the same names.
void applyVariantSections(
    Quendle::Barrel& barrel, const VariantSectionsResponse& response, NotificationCenter& center);

// A new section (made here, with a local identifier) of the given components, at `index` among
// the top-level sections or the parent's groups. The reply's identifier replaces the local one;
// a refusal takes the section away again and puts every component back where it was.
ActionTask createComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section, const Components& components,
    const std::shared_ptr<Quendle::ComponentSection>& parent, std::size_t index,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask renameComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section, const std::string& name,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask editComponentSectionDescription(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section, const std::string& description,
    const ModelActionEnvironment& environment, ActionCompletion block);
// Deletes a section: a group's content goes to its parent, a top-level section's to the first
// top-level section (flattened).
ActionTask deleteComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Components to stand at `index` and after in the target section, in this order.
struct MoveComponentsOperation
{
    Components components;
    std::size_t index = 0;
    std::shared_ptr<Quendle::ComponentSection> toComponentSection;
};

// Moves components between sections; the service recomputes the variants of the sections left
// and entered unless their variant roots are in `keepingVariantsOf`.
ActionTask moveComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::vector<MoveComponentsOperation>& operations,
    const std::set<Quendle::Identifier>& keepingVariantsOf,
    const ModelActionEnvironment& environment, ActionCompletion block);
// Moves a section to `index` among the top-level sections, or among the groups of `parent`.
ActionTask moveComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section, std::size_t index,
    const std::shared_ptr<Quendle::ComponentSection>& parent,
    const ModelActionEnvironment& environment, ActionCompletion block);

// A top-level section becomes a variant section: the service works out its variant definition
// and the components' values, which are merged in from the reply.
ActionTask setVariantSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section,
    const ModelActionEnvironment& environment, ActionCompletion block);
// The section and its components lose their variant at once; a refusal gives every one back.
ActionTask unsetVariantSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section,
    const ModelActionEnvironment& environment, ActionCompletion block);
// Regroups a variant section by the values of one of its properties, as the reply says.
ActionTask createVariantGroups(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::ComponentSection>& section, const Quendle::Identifier& property,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Deletes components of several sections with one request; the service answers the variants it
// worked out again. A refusal puts every component back where it was.
ActionTask deleteComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Components& components, const ModelActionEnvironment& environment,
    ActionCompletion block);

} // namespace ComponentSectionActions

} // namespace Moxary
