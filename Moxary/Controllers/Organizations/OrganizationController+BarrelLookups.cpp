/*
 * Answers the lookups that the barrel controller calls back into: the users of a workspace, an
 * organization by identifier and this user's member profile in a workspace. Users and profiles are
 * read from the controller's stored members and profiles inside their read accessors.
 */
#include "OrganizationController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

namespace Moxary {

std::optional<OrganizationController::ByIdentifier<std::shared_ptr<Quendle::User>>>
OrganizationController::workspaceUsers(const Quendle::Identifier& organization) const
{
    // Gives nullopt when the workspace has no member entry, and an empty map when it has members
    // but none with a user.
    return m_members.read([&](const auto& byIdentifier)
                              -> std::optional<ByIdentifier<std::shared_ptr<Quendle::User>>> {
        const auto it = byIdentifier.find(organization);
        if (it == byIdentifier.end())
            return std::nullopt;
        ByIdentifier<std::shared_ptr<Quendle::User>> users;
        // A later entry of the same user replaces an earlier one.
        for (const auto& member : it->second) {
            if (member && member->user)
                users[member->user->identifier] = member->user;
        }
        return users;
    });
}

void OrganizationController::provideLookups(BarrelController& barrels) const
{
    // Each lookup captures this, so the barrel controller may call these lookups only while this
    // controller exists.
    barrels.setWorkspaceUsers([this](const Quendle::Identifier& organization) { return workspaceUsers(organization); });
    barrels.setOrganizationLookup([this](const Quendle::Identifier& identifier) { return organization(identifier); });
    barrels.setMemberProfileLookup([this](const Quendle::Identifier& organization) { return memberProfile(organization); });
}

std::shared_ptr<Quendle::BarrelMember> OrganizationController::memberProfile(
    const Quendle::Identifier& organization) const
{
    return m_memberProfiles.read([&](const auto& byIdentifier) {
        const auto it = byIdentifier.find(organization);
        // Null when no profile is stored for the workspace.
        return it == byIdentifier.end() ? nullptr : it->second;
    });
}

} // namespace Moxary
