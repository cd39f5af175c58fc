#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class OrganizationSectionEventKind {
    createOrganizationSection,
    deleteOrganizationSection,
    updateOrganizationSection,
    updateOrganizationSectionProjects,
    updateOrganizationSectionsOrder,
    createOrganizationSectionLink,
    deleteOrganizationSectionLink,
    updateOrganizationSectionLink,
};

inline constexpr std::array<std::string_view, 8> organizationSectionEventNames {
    "CreateOrganizationSection",
    "DeleteOrganizationSection",
    "UpdateOrganizationSection",
    "UpdateOrganizationSectionProjects",
    "UpdateOrganizationSectionsOrder",
    "CreateOrganizationSectionLink",
    "DeleteOrganizationSectionLink",
    "UpdateOrganizationSectionLink",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<OrganizationSectionEventKind> organizationSectionEventKind(std::string_view name);

void handleOrganizationSectionEvent(OrganizationSectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
