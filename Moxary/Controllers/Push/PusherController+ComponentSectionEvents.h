/*
 * Declares the pushed component-section events: an enum of 28 kinds, a parallel table of their
 * wire names, a look-up from name to kind, and the handler that applies one event. The enum and
 * the name table line up by position, so a kind's underlying value is the index of its name. The
 * dispatcher builds its routes from that index and casts it back to this enum, so both lists must
 * be edited together and at the same position.
 */
#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

// Only declared here; the handler takes it by reference, so the full type is needed only where its
// members are used.
struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ComponentSectionEventKind {
    createProjectComponentSection,
    deleteProjectComponentSection,
    updateProjectComponentSection,
    mergeProjectComponentSections,
    updateProjectComponentSectionsOrder,
    updateProjectComponentSectionsStyleguide,
    convertProjectComponentSectionToVariantSection,
    convertProjectVariantSectionToComponentSection,
    createProjectComponentSectionVariantProperty,
    updateProjectComponentSectionVariantProperty,
    deleteProjectComponentSectionVariantProperty,
    updateProjectComponentSectionVariantPropertiesOrder,
    createProjectComponentSectionVariantGroups,
    updateProjectComponentsVariantProperties,
    createStyleguideComponentSection,
    deleteStyleguideComponentSection,
    updateStyleguideComponentSection,
    mergeStyleguideComponentSections,
    updateStyleguideComponentSectionsOrder,
    updateStyleguideComponentSectionsStyleguide,
    // The two convert events come in opposite orders: component-to-variant first for projects,
    // variant-to-component first for styleguides. Keep each position matched to its own name, not
    // to the project half.
    convertStyleguideVariantSectionToComponentSection,
    convertStyleguideComponentSectionToVariantSection,
    createStyleguideComponentSectionVariantProperty,
    updateStyleguideComponentSectionVariantProperty,
    deleteStyleguideComponentSectionVariantProperty,
    updateStyleguideComponentSectionVariantPropertiesOrder,
    createStyleguideComponentSectionVariantGroups,
    updateStyleguideComponentsVariantProperties,
};

// Index i holds the name of the kind whose value is i, e.g. index 3 is
// MergeProjectComponentSections. The size 28 must equal the enum's member count.
inline constexpr std::array<std::string_view, 28> componentSectionEventNames {
    "CreateProjectComponentSection",
    "DeleteProjectComponentSection",
    "UpdateProjectComponentSection",
    "MergeProjectComponentSections",
    "UpdateProjectComponentSectionsOrder",
    "UpdateProjectComponentSectionsStyleguide",
    "ConvertProjectComponentSectionToVariantSection",
    "ConvertProjectVariantSectionToComponentSection",
    "CreateProjectComponentSectionVariantProperty",
    "UpdateProjectComponentSectionVariantProperty",
    "DeleteProjectComponentSectionVariantProperty",
    "UpdateProjectComponentSectionVariantPropertiesOrder",
    "CreateProjectComponentSectionVariantGroups",
    "UpdateProjectComponentsVariantProperties",
    "CreateStyleguideComponentSection",
    "DeleteStyleguideComponentSection",
    "UpdateStyleguideComponentSection",
    "MergeStyleguideComponentSections",
    "UpdateStyleguideComponentSectionsOrder",
    "UpdateStyleguideComponentSectionsStyleguide",
    "ConvertStyleguideVariantSectionToComponentSection",
    "ConvertStyleguideComponentSectionToVariantSection",
    "CreateStyleguideComponentSectionVariantProperty",
    "UpdateStyleguideComponentSectionVariantProperty",
    "DeleteStyleguideComponentSectionVariantProperty",
    "UpdateStyleguideComponentSectionVariantPropertiesOrder",
    "CreateStyleguideComponentSectionVariantGroups",
    "UpdateStyleguideComponentsVariantProperties",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ComponentSectionEventKind> componentSectionEventKind(std::string_view name);

// Called by the dispatcher with the kind it cast from the route's index into the table above.
void handleComponentSectionEvent(ComponentSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
