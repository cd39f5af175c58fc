/*
 * Applies user and role changes of a barrel's members to the loaded model and announces them on
 * the barrel controller's notification center. Each user change is a setter closure handed to
 * changeMemberUser together with a MemberChange. The MemberChange says which keys are announced,
 * whether the copies found by usersWithIdentifier take the value, and whether the controller's
 * sorted member order is dropped. Role changes bypass that path: they change the member itself,
 * drop the order, and post both a member change and a member-list update at the member's index.
 */
#include "Barrel+MemberChanges.h"
#include "UserController.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Annotation.h>
#include <Quendle/Barrel.h>
#include <Quendle/Comment.h>
#include <Quendle/Commit.h>
#include <Quendle/Dot.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <QVariant>

#include <algorithm>
#include <functional>

namespace Moxary {

namespace {

// Converts the text while keeping a missing value missing, so clearing a field also clears it on
// every copy.
std::optional<std::string> standard(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

// Finds the position by pointer identity, not by identifier. A null member is never found, even if
// the list holds a null.
std::optional<qsizetype> indexOf(
    const Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member)
{
    const auto& members = barrel.members();
    const auto found = std::find(members.begin(), members.end(), member);
    if (!member || found == members.end())
        return std::nullopt;
    return static_cast<qsizetype>(found - members.begin());
}

// The defaults announce the keys, set every copy and drop the cached order; each caller switches
// off what its fields do not need.
struct MemberChange
{
    QStringList keyPaths;
    bool reachesCopies = true;
    bool dropsOrder = true;
};

// The one path of every user change: the listed member's user, then its copies, then the order,
// then one announcement.
void changeMemberUser(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member,
    const MemberChange& change, BarrelController& barrels,
    const std::function<void(Quendle::User&)>& set)
{
    // An unlisted member, or one without a user, changes nothing and posts nothing.
    if (!indexOf(barrel, member) || !member->user)
        return;
    set(*member->user);
    if (change.reachesCopies) {
        // The member's own user is skipped by pointer so it is not set twice. A copy referenced
        // from several places appears once per place and is set each time with the same values.
        for (const auto& copy : usersWithIdentifier(barrel, member->user->identifier))
            if (copy != member->user)
                set(*copy);
    }
    if (change.dropsOrder)
        barrels.dropSortedMembers(barrel.identifier);
    // One announcement, made only for the member's own user and carrying this change's keys.
    ModelChangeNotification::post(barrels.notificationCenter(),
        QLatin1String(UserController::userDidChangeNotification), change.keyPaths,
        member->user.get(), ChangeSource::unspecified);
}

} // namespace

void updateMemberUsername(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const std::optional<QString>& username,
    BarrelController& barrels)
{
    changeMemberUser(barrel, member, { { QStringLiteral("username") } }, barrels,
        [&](Quendle::User& user) { user.username = standard(username); });
}

void updateMemberProfile(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const std::optional<QString>& fullName,
    const std::optional<QString>& bio, BarrelController& barrels)
{
    changeMemberUser(barrel, member,
        { { QStringLiteral("fullName"), QStringLiteral("bio") }, true, false }, barrels,
        [&](Quendle::User& user) {
            user.fullName = standard(fullName);
            user.bio = standard(bio);
        });
}

void updateMemberEmail(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const QString& email,
    BarrelController& barrels)
{
    changeMemberUser(barrel, member, { { QStringLiteral("email") } }, barrels,
        [&](Quendle::User& user) { user.email = email.toStdString(); });
}

void updateMemberAvatar(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const QString& avatarURL,
    BarrelController& barrels)
{
    // Copies take the new avatar, but the cached order is kept.
    changeMemberUser(barrel, member, { { QStringLiteral("avatarURL") }, true, false }, barrels,
        [&](Quendle::User& user) { user.avatarURL = avatarURL.toStdString(); });
}

void updateMemberStatus(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, Quendle::User::Status status,
    BarrelController& barrels)
{
    // Copies are left untouched, but the order is dropped.
    changeMemberUser(barrel, member, { { QStringLiteral("status") }, false, true }, barrels,
        [&](Quendle::User& user) { user.status = status; });
}

void updateRegisteredMember(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelMember>& member, const Quendle::User& registered,
    BarrelController& barrels)
{
    // Copied first: `registered` may be one of the users about to change.
    const auto username = registered.username;
    const auto email = registered.email;
    const auto status = registered.status;
    changeMemberUser(barrel, member,
        { { QStringLiteral("username"), QStringLiteral("email"), QStringLiteral("status") } },
        barrels, [&](Quendle::User& user) {
            user.username = username;
            user.email = email;
            user.status = status;
        });
}

void updateMemberRole(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member,
    std::optional<Quendle::BarrelMember::Role> role, BarrelController& barrels)
{
    // The index is needed for the list-change announcement, so an unlisted member changes nothing.
    const auto index = indexOf(barrel, member);
    if (!index)
        return;
    member->role = role;
    barrels.dropSortedMembers(barrel.identifier);
    ModelChangeNotification::post(barrels.notificationCenter(), barrelMemberDidChangeNotification,
        QStringList { QStringLiteral("role") }, member.get(), ChangeSource::unspecified);
    // Posted as an update at the member's index, with the member's address carried as an untyped
    // pointer in a QVariant.
    ModelChangeNotification::post(barrels.notificationCenter(),
        BarrelNotification::membersDidChange, ChangeType::update, *index,
        QVariant::fromValue(static_cast<const void*>(member.get())), &barrel,
        ChangeSource::unspecified);
}

std::vector<std::shared_ptr<Quendle::User>> usersWithIdentifier(
    const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    // Only a project whose screen map is loaded has content to search. Any other barrel, or a
    // project without that map, yields an empty list.
    const BarrelClassKind kind = classKind(barrel);
    std::vector<std::shared_ptr<Quendle::User>> users;
    if (!kind.isProject() || !kind.project()->screensByIdentifier())
        return users;
    const auto add = [&](const std::shared_ptr<Quendle::User>& user) {
        if (user && user->identifier == identifier)
            users.push_back(user);
    };
    // Null screens, versions, dots, comments and annotations are skipped, and lists that were
    // never loaded count as empty.
    for (const auto& [screenIdentifier, screen] : *kind.project()->screensByIdentifier()) {
        if (!screen)
            continue;
        for (const auto& version :
            screen->versions().value_or(std::vector<std::shared_ptr<Quendle::Version>> {})) {
            if (!version)
                continue;
            // Each match is appended, so the result can hold the same user object more than once.
            add(version->creator());
            if (version->commit())
                add(version->commit()->author);
        }
        for (const auto& dot :
            screen->dots().value_or(std::vector<std::shared_ptr<Quendle::Dot>> {})) {
            if (!dot)
                continue;
            add(dot->creator());
            for (const auto& comment : dot->comments())
                if (comment)
                    add(comment->author());
        }
        for (const auto& annotation :
            screen->annotations().value_or(std::vector<std::shared_ptr<Quendle::Annotation>> {})) {
            if (annotation)
                add(annotation->creator());
        }
    }
    return users;
}

} // namespace Moxary
