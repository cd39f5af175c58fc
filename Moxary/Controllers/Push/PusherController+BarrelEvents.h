/*
 * Names the pushed events that change a project or a styleguide itself as an enum and a table of
 * their names on the wire. The two lists are kept in the same order, so an enum value's position
 * is the index of its name. A received name is turned into a kind with barrelEventName and then
 * applied with handleBarrelEvent, which needs the push environment.
 */
#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

// A declaration is enough here because the handler only takes the environment by reference.
struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class BarrelEventName {
    // Values start at zero and count up in order, so each one matches the index of its name in
    // barrelEventNames; adding, removing or moving a value needs the same change there.
    activateProject,
    archiveProject,
    copyProject,
    createProject,
    deleteProject,
    finalizeOnboardingProject,
    addProjectToOrganizationMemberFocus,
    removeProjectFromOrganizationMemberFocus,
    updateProjectAccessibility,
    updateProjectDensityScale,
    updateProjectName,
    updateProjectDescription,
    updateProjectThumbnail,
    updateProjectUpdated,
    updateProjectConnectedComponents,
    deleteProjectConnectedComponents,
    createProjectConnectedComponentItem,
    deleteProjectConnectedComponentItem,
    updateProjectStyleguideLink,
    removeProjectStyleguideLink,
    updateProjectWorkflowStatus,
    deleteProjectWorkflowStatus,
    activateStyleguide,
    archiveStyleguide,
    copyStyleguide,
    createStyleguide,
    deleteStyleguide,
    addStyleguideToOrganizationMemberFocus,
    removeStyleguideFromOrganizationMemberFocus,
    removeStyleguideParent,
    updateStyleguideParent,
    updateStyleguideDensityScale,
    updateStyleguideName,
    updateStyleguideDescription,
    updateStyleguideThumbnail,
    updateStyleguideUpdated,
    updateStyleguideConnectedComponents,
    deleteStyleguideConnectedComponents,
    createStyleguideConnectedComponentItem,
    deleteStyleguideConnectedComponentItem,
    updateStyleguideWorkflowStatus,
    deleteStyleguideWorkflowStatus,
    updateJiraDeploymentUrl,
};

// Its size, 43, equals the number of enum values. The two lists are matched by position only, so a
// mismatch would map a name to the wrong kind with no error. Names start with a capital letter
// while the enum values do not, e.g. index 0 is "ActivateProject" for activateProject.
inline constexpr std::array<std::string_view, 43> barrelEventNames {
    "ActivateProject",
    "ArchiveProject",
    "CopyProject",
    "CreateProject",
    "DeleteProject",
    "FinalizeOnboardingProject",
    "AddProjectToOrganizationMemberFocus",
    "RemoveProjectFromOrganizationMemberFocus",
    "UpdateProjectAccessibility",
    "UpdateProjectDensityScale",
    "UpdateProjectName",
    "UpdateProjectDescription",
    "UpdateProjectThumbnail",
    "UpdateProjectUpdated",
    "UpdateProjectConnectedComponents",
    "DeleteProjectConnectedComponents",
    "CreateProjectConnectedComponentItem",
    "DeleteProjectConnectedComponentItem",
    "UpdateProjectStyleguideLink",
    "RemoveProjectStyleguideLink",
    "UpdateProjectWorkflowStatus",
    "DeleteProjectWorkflowStatus",
    "ActivateStyleguide",
    "ArchiveStyleguide",
    "CopyStyleguide",
    "CreateStyleguide",
    "DeleteStyleguide",
    "AddStyleguideToOrganizationMemberFocus",
    "RemoveStyleguideFromOrganizationMemberFocus",
    "RemoveStyleguideParent",
    "UpdateStyleguideParent",
    "UpdateStyleguideDensityScale",
    "UpdateStyleguideName",
    "UpdateStyleguideDescription",
    "UpdateStyleguideThumbnail",
    "UpdateStyleguideUpdated",
    "UpdateStyleguideConnectedComponents",
    "DeleteStyleguideConnectedComponents",
    "CreateStyleguideConnectedComponentItem",
    "DeleteStyleguideConnectedComponentItem",
    "UpdateStyleguideWorkflowStatus",
    "DeleteStyleguideWorkflowStatus",
    "UpdateJiraDeploymentUrl",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<BarrelEventName> barrelEventName(std::string_view name);

// Takes the kind from barrelEventName rather than the raw name, so a name outside this family has
// to be filtered out before a call.
void handleBarrelEvent(BarrelEventName kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
