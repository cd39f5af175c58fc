#pragma once

#include <Quendle/BarrelMember.h>

#include <QString>

#include <optional>

namespace Quendle {
class Barrel;
class User;
} // namespace Quendle

namespace Moxary {

// The project roles on their own, ranked by value.
enum class BarrelMemberRole { user = 0, admin = 1, owner = 2 };

// The workspace roles on their own, ranked by value.
enum class OrganizationUserRole { pawn = 0, knight = 1, rook = 2, queen = 3, king = 4 };

QString title(BarrelMemberRole role);
QString title(OrganizationUserRole role);
// Shown after the title in refusal sentences; empty for the owner.
QString emoji(OrganizationUserRole role);

// The workspace role of the same name; nothing for a project role.
std::optional<OrganizationUserRole> organizationUserRole(Quendle::BarrelMember::Role role);

// Every action whose availability depends on the member's role.
enum class MemberAction {
    editResources,
    deleteOthersNotes,
    deleteOthersComments,
    createProject,
    createStyleguide,
    editBarrelSettings,
    manageShareLink,
    manageAppIntegrations,
    manageDeveloperIntegrations,
    transferOwnership,
    makeCopy,
    editWorkspaceProfile,
    archive,
    deleteBarrel, // "delete" is a keyword here
    leave,
    removeExtension,
    manageScreens,
    manageComponents,
    editCommitMessage,
    setVersionColor,
    moveScreens,
    inspectLayers,
    editREMPreferences,
    manageWorkflowStatuses,
    mentionWorkspace,
    reorder,
    accessTechnicalSpecs,
    viewConnectedComponents,
    manageScreenVariants,
    editFlows,
    createAnnotations,
    accessVersionSource,
    highlightComponents,
};

// The lowest project role that may perform the action; nothing when no project role may.
std::optional<BarrelMemberRole> minimumBarrelMemberRole(MemberAction action);
// The lowest workspace role that may perform the action.
OrganizationUserRole minimumOrganizationUserRole(MemberAction action);

// No role is permitted nothing; a project owner may never leave.
bool isActionPermitted(MemberAction action, std::optional<Quendle::BarrelMember::Role> role);

// Answers for the role of the user's first entry in the barrel's members; no user or no entry is
// refused everything.
bool isActionPermitted(MemberAction action, const Quendle::User* user, const Quendle::Barrel& barrel);

// The sentence explaining a refusal, with one "%@" for the caller's phrase ("change density.").
// Nothing when the action is permitted or there is no role. The sentence is only text: callers
// still decide with isActionPermitted.
std::optional<QString> roleRestrictionMessage(MemberAction action, std::optional<Quendle::BarrelMember::Role> role);

} // namespace Moxary
