/*
 * Decides which member roles may perform each action and explains refusals. A private table gives
 * every action two minimums, one project role and one workspace role. isActionPermitted compares a
 * member's role against the minimum of its own kind by enum rank, and the user overload first
 * finds the user's membership in the barrel. roleRestrictionMessage builds the refusal sentence
 * from the same table and the role titles.
 */
#include "BarrelMember+Additions.h"

#include <Quendle/Barrel.h>
#include <Quendle/User.h>

namespace Moxary {

namespace {

using Role = Quendle::BarrelMember::Role;

// `barrel` is empty only for an action value outside the enumeration; every listed action has a
// project minimum.
struct Minimums
{
    std::optional<BarrelMemberRole> barrel;
    OrganizationUserRole organization;
};

Minimums minimums(MemberAction action)
{
    // Local names for the ranks used in the table; the workspace ones follow the titles those
    // roles carry.
    constexpr auto member = BarrelMemberRole::user;
    constexpr auto admin = BarrelMemberRole::admin;
    constexpr auto owner = BarrelMemberRole::owner;
    constexpr auto reviewer = OrganizationUserRole::pawn;
    constexpr auto developer = OrganizationUserRole::knight;
    constexpr auto editor = OrganizationUserRole::rook;
    constexpr auto workspaceAdmin = OrganizationUserRole::queen;

    // Each case reads as {lowest project role, lowest workspace role}: moveScreens needs a project
    // admin or a workspace Editor.
    switch (action) {
    case MemberAction::editResources: return { member, editor };
    case MemberAction::deleteOthersNotes: return { admin, workspaceAdmin };
    case MemberAction::deleteOthersComments: return { admin, workspaceAdmin };
    case MemberAction::createProject: return { member, editor };
    case MemberAction::createStyleguide: return { member, editor };
    case MemberAction::editBarrelSettings: return { member, editor };
    case MemberAction::manageShareLink: return { admin, editor };
    case MemberAction::manageAppIntegrations: return { member, editor };
    case MemberAction::manageDeveloperIntegrations: return { member, developer };
    case MemberAction::transferOwnership: return { owner, workspaceAdmin };
    case MemberAction::makeCopy: return { owner, editor };
    case MemberAction::editWorkspaceProfile: return { owner, workspaceAdmin };
    case MemberAction::archive: return { admin, editor };
    case MemberAction::deleteBarrel: return { owner, editor };
    case MemberAction::leave: return { member, reviewer };
    case MemberAction::removeExtension: return { member, editor };
    case MemberAction::manageScreens: return { member, editor };
    case MemberAction::manageComponents: return { member, editor };
    case MemberAction::editCommitMessage: return { member, editor };
    case MemberAction::setVersionColor: return { member, developer };
    case MemberAction::moveScreens: return { admin, editor };
    case MemberAction::inspectLayers: return { member, developer };
    case MemberAction::editREMPreferences: return { member, developer };
    case MemberAction::manageWorkflowStatuses: return { member, editor };
    case MemberAction::mentionWorkspace: return { member, reviewer };
    case MemberAction::reorder: return { member, editor };
    case MemberAction::accessTechnicalSpecs: return { member, developer };
    case MemberAction::viewConnectedComponents: return { member, developer };
    case MemberAction::manageScreenVariants: return { member, editor };
    case MemberAction::editFlows: return { member, editor };
    case MemberAction::createAnnotations: return { member, developer };
    case MemberAction::accessVersionSource: return { admin, editor };
    case MemberAction::highlightComponents: return { member, developer };
    }
    // An action value outside the enumeration (a cast from bad data) is permitted to nobody.
    return { std::nullopt, OrganizationUserRole::king };
}

// Only the three project roles map; workspace roles give nothing, which sends isActionPermitted to
// the workspace branch.
std::optional<BarrelMemberRole> barrelMemberRole(Role role)
{
    switch (role) {
    case Role::user: return BarrelMemberRole::user;
    case Role::admin: return BarrelMemberRole::admin;
    case Role::owner: return BarrelMemberRole::owner;
    default: return std::nullopt;
    }
}

} // namespace

QString title(BarrelMemberRole role)
{
    switch (role) {
    case BarrelMemberRole::user: return QStringLiteral("Member");
    case BarrelMemberRole::admin: return QStringLiteral("Admin");
    case BarrelMemberRole::owner: return QStringLiteral("Owner");
    }
    // Reached only for a value outside the enumeration, giving an empty title.
    return {};
}

QString title(OrganizationUserRole role)
{
    switch (role) {
    case OrganizationUserRole::pawn: return QStringLiteral("Reviewer");
    case OrganizationUserRole::knight: return QStringLiteral("Developer");
    case OrganizationUserRole::rook: return QStringLiteral("Editor");
    case OrganizationUserRole::queen: return QStringLiteral("Admin");
    case OrganizationUserRole::king: return QStringLiteral("Owner");
    }
    return {};
}

QString emoji(OrganizationUserRole role)
{
    switch (role) {
    case OrganizationUserRole::pawn: return QStringLiteral("🧐");
    case OrganizationUserRole::knight: return QStringLiteral("👓");
    case OrganizationUserRole::rook: return QStringLiteral("🎩");
    case OrganizationUserRole::queen: return QStringLiteral("👑");
    // The owner has no mark, so roleRestrictionMessage adds nothing after its title.
    case OrganizationUserRole::king: return {};
    }
    return {};
}

std::optional<OrganizationUserRole> organizationUserRole(Role role)
{
    switch (role) {
    case Role::pawn: return OrganizationUserRole::pawn;
    case Role::knight: return OrganizationUserRole::knight;
    case Role::rook: return OrganizationUserRole::rook;
    case Role::queen: return OrganizationUserRole::queen;
    case Role::king: return OrganizationUserRole::king;
    default: return std::nullopt;
    }
}

std::optional<BarrelMemberRole> minimumBarrelMemberRole(MemberAction action)
{
    return minimums(action).barrel;
}

OrganizationUserRole minimumOrganizationUserRole(MemberAction action)
{
    return minimums(action).organization;
}

bool isActionPermitted(MemberAction action, std::optional<Role> role)
{
    if (!role)
        return false;
    const auto needed = minimums(action);
    bool permitted = false;
    // Each role is judged only against the minimum of its own kind, by int rank. Role::admin for
    // manageShareLink gives 1 >= 1 and is permitted, while Role::knight for editResources gives 1
    // >= 2 and is refused. A project role with no project minimum, or a role of neither kind,
    // stays refused.
    if (const auto projectRole = barrelMemberRole(*role))
        permitted = needed.barrel && static_cast<int>(*projectRole) >= static_cast<int>(*needed.barrel);
    else if (const auto workspaceRole = organizationUserRole(*role))
        permitted = static_cast<int>(*workspaceRole) >= static_cast<int>(needed.organization);
    // Only the project owner is barred from leaving; a workspace owner passes on rank alone.
    if (permitted && action == MemberAction::leave && *role == Role::owner)
        return false;
    return permitted;
}

bool isActionPermitted(MemberAction action, const Quendle::User* user, const Quendle::Barrel& barrel)
{
    if (!user)
        return false;
    // Null members and members without a user are skipped.
    for (const auto& member : barrel.members()) {
        if (member && member->user && member->user->identifier == user->identifier)
            return isActionPermitted(action, member->role);
    }
    return false;
}

std::optional<QString> roleRestrictionMessage(MemberAction action, std::optional<Role> role)
{
    if (!role || isActionPermitted(action, role))
        return std::nullopt;
    const auto needed = minimums(action);
    // Example: Role::user asking for manageShareLink yields "Your role is Member, only Admins or
    // higher can %@"; arg fills %1 and %2 and leaves %@ for the caller.
    if (const auto projectRole = barrelMemberRole(*role); projectRole && needed.barrel) {
        return QStringLiteral("Your role is %1, only %2s or higher can %@")
            .arg(title(*projectRole), title(*needed.barrel));
    }
    // A project role with an action no project role may do explains itself in workspace terms,
    // as does every workspace role.
    QString roleText;
    // Example: Role::knight asking for editResources yields "Your workspace role is Developer 👓,
    // only Editors or higher can %@".
    if (const auto workspaceRole = organizationUserRole(*role)) {
        roleText = title(*workspaceRole);
        if (const auto mark = emoji(*workspaceRole); !mark.isEmpty())
            roleText += QLatin1Char(' ') + mark;
    } else {
        // A project role reaches here only when its action has no project minimum, and is named by
        // its project title.
        roleText = title(*barrelMemberRole(*role));
    }
    return QStringLiteral("Your workspace role is %1, only %2s or higher can %@")
        .arg(roleText, title(needed.organization));
}

} // namespace Moxary
