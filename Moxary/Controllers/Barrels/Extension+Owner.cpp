/*
 * Scans the extension's users in order and stops at the first owner, returning that owner's
 * username, or nothing when the entry has no user.
 */
#include "Extension+Owner.h"

#include <Quendle/Extension.h>

namespace Moxary {

std::optional<std::string> ownerUsername(const Quendle::Extension& extension)
{
    for (const auto& member : extension.users) {
        if (member.role != Quendle::BarrelMember::Role::owner)
            continue;
        if (!member.user)
            return std::nullopt;
        return member.user->username;
    }
    return std::nullopt;
}

} // namespace Moxary
