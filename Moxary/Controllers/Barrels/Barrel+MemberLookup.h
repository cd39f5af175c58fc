#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelMember;
} // namespace Quendle

namespace Moxary {

class OrganizationController;

// The member record of a user for a barrel: a workspace barrel asks the workspace's loaded member
// list first, and falls back to the barrel's own members.
std::shared_ptr<Quendle::BarrelMember> member(const Quendle::Barrel& barrel,
    const Quendle::Identifier& userIdentifier, const OrganizationController& organizations);
std::shared_ptr<Quendle::BarrelMember> member(const Quendle::Barrel& barrel, const Quendle::Identifier& userIdentifier);
// The first member of a list whose user has the identifier.
std::shared_ptr<Quendle::BarrelMember> member(
    const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members, const Quendle::Identifier& userIdentifier);

// Whether the signed-in user may link a styleguide to this barrel: only an unlinked project, and
// only by the user's role among the barrel's own members.
bool canLinkStyleguide(const Quendle::Barrel& barrel);

// Whether the signed-in user sees assets, layer details and connected components: always in the
// personal space; in a workspace by the user's role in the barrel, else in the workspace.
bool hasDeveloperAccess(const Quendle::Barrel& barrel, const OrganizationController& organizations);
bool hasDeveloperAccess(const Quendle::Barrel& barrel);

} // namespace Moxary
