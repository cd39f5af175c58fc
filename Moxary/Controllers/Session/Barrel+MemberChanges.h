#pragma once

#include <Quendle/BarrelMember.h>
#include <Quendle/Identifier.h>
#include <Quendle/User.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
} // namespace Quendle

namespace Moxary {

class BarrelController;

inline const QString barrelMemberDidChangeNotification
    = QStringLiteral("BarrelMemberDidChangeNotification");

// Changes of a loaded barrel's members that the service or the push channel reports. Each acts
// only on a member object the barrel lists (by identity) and announces one "UserDidChange
// Notification" for the member's own user; the copies of that user in a project's content
// (version creators, commit authors, dot, comment and annotation authors) take the same values
// without announcements of their own. Changes of what orders the member list drop the barrel
// controller's cached order.
void updateMemberUsername(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const std::optional<QString>& username,
    BarrelController& barrels);
// Keeps the cached order: neither field orders the list.
void updateMemberProfile(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const std::optional<QString>& fullName,
    const std::optional<QString>& bio, BarrelController& barrels);
void updateMemberEmail(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const QString& email,
    BarrelController& barrels);
void updateMemberAvatar(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const QString& avatarURL,
    BarrelController& barrels);
// The member's own user only: a copy's status is not the project's business.
void updateMemberStatus(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Quendle::User::Status status,
    BarrelController& barrels);
// An invited person created an account: user name, e-mail address and status from `user`.
void updateRegisteredMember(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const Quendle::User& user,
    BarrelController& barrels);
// Posts "BarrelMemberDidChangeNotification" for the member, then the member list's change.
void updateMemberRole(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member,
    std::optional<Quendle::BarrelMember::Role> role, BarrelController& barrels);

// The copies of a user in a project's loaded content; none for a styleguide.
std::vector<std::shared_ptr<Quendle::User>> usersWithIdentifier(
    const Quendle::Barrel& barrel, const Quendle::Identifier& identifier);

} // namespace Moxary
