#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class OrganizationEventName {
    createOrganization,
    inviteOrganizationMembers,
    deleteOrganization,
    removeMemberFromOrganization,
    updateOrganizationLogo,
    updateOrganizationMemberRole,
    updateOrganizationMembersTags,
    updateOrganizationMemberAccessibility,
    updateOrganizationMinRoleForMemberManagement,
    updateOrganizationName,
    updateOrganizationStatus,
    addOrganizationWorkflowStatus,
    deleteOrganizationWorkflowStatus,
    updateOrganizationWorkflowStatus,
};

inline constexpr std::array<std::string_view, 14> organizationEventNames {
    "CreateOrganization",
    "InviteOrganizationMembers",
    "DeleteOrganization",
    "RemoveMemberFromOrganization",
    "UpdateOrganizationLogo",
    "UpdateOrganizationMemberRole",
    "UpdateOrganizationMembersTags",
    "UpdateOrganizationMemberAccessibility",
    "UpdateOrganizationMinRoleForMemberManagement",
    "UpdateOrganizationName",
    "UpdateOrganizationStatus",
    "AddOrganizationWorkflowStatus",
    "DeleteOrganizationWorkflowStatus",
    "UpdateOrganizationWorkflowStatus",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<OrganizationEventName> organizationEventName(std::string_view name);

void handleOrganizationEvent(OrganizationEventName kind, const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment);

} // namespace Moxary
