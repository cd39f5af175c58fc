/*
 * Looks up barrel member records and derives the signed-in user's permissions from them. Lookup by
 * identifier is a linear scan. The barrel variant first checks the workspace member list, keyed by
 * the organization of the barrel's source, and then the barrel's own members. Both permission
 * checks read the signed-in user's entry from the barrel's own members only. hasDeveloperAccess
 * falls back to the user's workspace profile when that entry gives no role.
 */
#include "Barrel+MemberLookup.h"

#include "Barrel+Additions.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace {

// The signed-in user's own entry among the barrel's members, or null.
std::shared_ptr<Quendle::BarrelMember> signedInEntry(const Quendle::Barrel& barrel)
{
    // With no signed-in user the result is null. The entry is searched only in barrel.members(),
    // never in the workspace list.
    const auto& signedIn = UserController::shared().user();
    return signedIn ? member(barrel.members(), signedIn->user.identifier) : nullptr;
}

} // namespace

std::shared_ptr<Quendle::BarrelMember> member(
    const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members, const Quendle::Identifier& userIdentifier)
{
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& candidate) {
        // Null entries and entries without a user are skipped. When several entries match, the
        // first one wins.
        return candidate && candidate->user && candidate->user->identifier == userIdentifier;
    });
    return found == members.end() ? nullptr : *found;
}

std::shared_ptr<Quendle::BarrelMember> member(const Quendle::Barrel& barrel,
    const Quendle::Identifier& userIdentifier, const OrganizationController& organizations)
{
    const auto barrelSource = source(barrel);
    if (barrelSource && barrelSource->organizationIdentifier()) {
        const auto workspaces = organizations.membersByOrganizationIdentifier();
        if (const auto list = workspaces.find(*barrelSource->organizationIdentifier()); list != workspaces.end()) {
            // A workspace list that lacks the user falls through to the barrel's own members
            // below.
            if (auto found = member(list->second, userIdentifier))
                return found;
        }
    }
    return member(barrel.members(), userIdentifier);
}

std::shared_ptr<Quendle::BarrelMember> member(const Quendle::Barrel& barrel, const Quendle::Identifier& userIdentifier)
{
    return member(barrel, userIdentifier, OrganizationController::shared());
}

bool canLinkStyleguide(const Quendle::Barrel& barrel)
{
    const auto kind = classKind(barrel);
    // A styleguide, or a project that already has a styleguide link, can never link one.
    if (!kind.isProject() || kind.project()->styleguideLink)
        return false;
    const auto entry = signedInEntry(barrel);
    return entry && isActionPermitted(MemberAction::editBarrelSettings, entry->role);
}

bool hasDeveloperAccess(const Quendle::Barrel& barrel, const OrganizationController& organizations)
{
    const auto barrelSource = source(barrel);
    // No source, or a personal source, grants access without looking at any role.
    if (!barrelSource || barrelSource->isPersonal())
        return true;
    std::optional<Quendle::BarrelMember::Role> role;
    // The barrel role is used only when it is set; an entry without a role falls to the workspace
    // profile. If neither gives one, `role` stays empty and isActionPermitted decides for an
    // absent role.
    if (const auto entry = signedInEntry(barrel); entry && entry->role) {
        role = entry->role;
    } else if (const auto profile = organizations.memberProfile(*barrelSource->organizationIdentifier())) {
        role = profile->role;
    }
    return isActionPermitted(MemberAction::inspectLayers, role);
}

bool hasDeveloperAccess(const Quendle::Barrel& barrel)
{
    return hasDeveloperAccess(barrel, OrganizationController::shared());
}

} // namespace Moxary
