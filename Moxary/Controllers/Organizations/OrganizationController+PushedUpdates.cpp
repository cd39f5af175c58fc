/*
 * Applies changes pushed from elsewhere to what the controller has already loaded, and posts a
 * change notification for each change it makes. The update methods first check that the workspace
 * object is listed, by pointer identity, or that a member list or profile is cached; otherwise
 * they return without touching anything. Workspace fields are set through updateField, which posts
 * the changed key path. Member-list edits go through the Atomic map's mutate. Tag and user edits
 * change the cached BarrelMember objects in place, so anyone holding the same shared pointers sees
 * the change.
 */
#include "OrganizationController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <algorithm>

namespace Moxary {

// Notification names are posted with the workspace object as the object, or with no object for
// member-list changes.
const QString OrganizationController::organizationDidChangeNotification
    = QStringLiteral("OrganizationDidChangeNotification");
const QString OrganizationController::organizationMembersDidChangeNotification
    = QStringLiteral("OrganizationMembersDidChangeNotification");

namespace {

// Only this file posts it, with the changed User object as the object.
const QString userDidChangeNotification = QStringLiteral("UserDidChangeNotification");

} // namespace

// Matches by pointer identity, so an equal copy that is not the stored object counts as unlisted;
// also false while no list has been loaded.
bool OrganizationController::isListed(const Quendle::Organization& organization) const
{
    return m_organizations
        && std::any_of(m_organizations->begin(), m_organizations->end(),
            [&](const auto& listed) { return listed.get() == &organization; });
}

// Returns the first cached member whose user matches, or null when the workspace object is
// unlisted or its member list is not cached. A returned member always has a non-null user, because
// the search skips entries without one.
std::shared_ptr<Quendle::BarrelMember> OrganizationController::cachedMember(
    const Quendle::Identifier& user, const Quendle::Organization& organization) const
{
    if (!isListed(organization))
        return nullptr;
    return m_members.read([&](const auto& byIdentifier) -> std::shared_ptr<Quendle::BarrelMember> {
        const auto it = byIdentifier.find(organization.identifier);
        if (it == byIdentifier.end())
            return nullptr;
        const auto member = std::find_if(it->second.begin(), it->second.end(),
            [&](const auto& member) { return member && member->user && member->user->identifier == user; });
        return member == it->second.end() ? nullptr : *member;
    });
}

void OrganizationController::updateField(
    Quendle::Organization& organization, const QString& keyPath, const std::function<void()>& set)
{
    if (!isListed(organization))
        return;
    set();
    // Posts after `set` runs, so observers read the new value; the key path tells them which field
    // changed.
    ModelChangeNotification::post(notificationCenter(), organizationDidChangeNotification, { keyPath }, &organization);
}

void OrganizationController::removeOrganization(const std::shared_ptr<Quendle::Organization>& organization)
{
    // Past this check `at` below is valid, since isListed and std::find both compare by pointer.
    if (!organization || !isListed(*organization))
        return;
    // Works on a copy so setOrganizations can compare the old list with the new one; that
    // comparison drops the removed workspace's state unless another listed object has the same
    // identifier.
    auto organizations = *m_organizations;
    const auto at = std::find(organizations.begin(), organizations.end(), organization);
    // The index is taken before erasing. For example, removing the second of three gives index 1
    // in the remove notification.
    const auto index = static_cast<qint64>(at - organizations.begin());
    organizations.erase(at);
    setOrganizations(std::move(organizations));
    ModelChangeNotification::post(notificationCenter(), organizationsDidChangeNotification, ChangeType::remove,
        index, QVariant::fromValue(static_cast<const void*>(organization.get())), this, ChangeSource::unspecified);
    // The workspace's barrels go with it: the user's own move to the personal space.
    barrelController().removeSource(BarrelSource::organization(organization->identifier));
}

void OrganizationController::updateName(const std::string& name, Quendle::Organization& organization)
{
    updateField(organization, QStringLiteral("name"), [&] { organization.name = name; });
}

void OrganizationController::updateLogoURL(
    const std::optional<std::string>& logoURL, Quendle::Organization& organization)
{
    updateField(organization, QStringLiteral("logoURL"), [&] { organization.logoURL = logoURL; });
}

void OrganizationController::updateMinRoleForMemberManagement(
    std::optional<Quendle::BarrelMember::Role> role, Quendle::Organization& organization)
{
    updateField(organization, QStringLiteral("minRoleForMemberManagement"), [&] { organization.minRoleForMemberManagement = role; });
}

void OrganizationController::updateStatus(
    std::optional<Quendle::Organization::Status> status, Quendle::Organization& organization)
{
    // Compares the optionals, so changing from no status to a status posts, while setting the same
    // value again posts nothing.
    if (organization.status != status)
        updateField(organization, QStringLiteral("status"), [&] { organization.status = status; });
}

void OrganizationController::updateRole(Quendle::BarrelMember::Role role, const Quendle::Organization& organization)
{
    if (!isListed(organization))
        return;
    // The role is written into the cached profile object itself; with no cached profile, nothing
    // happens.
    const auto profile = memberProfile(organization.identifier);
    if (!profile)
        return;
    profile->role = role;
    // Posts with an empty key-path list and the workspace as the object.
    ModelChangeNotification::post(notificationCenter(), organizationUserRoleDidChangeNotification,
        QStringList(), &organization);
}

void OrganizationController::updateIsRestricted(bool isRestricted, const Quendle::Organization& organization)
{
    if (!isListed(organization))
        return;
    // Posts nothing. The flag is what fetchMembers reads to decide whether to ask for detailed
    // records.
    if (const auto profile = memberProfile(organization.identifier))
        profile->isRestricted = isRestricted;
}

void OrganizationController::addMembers(const Members& members, const Quendle::Identifier& organization)
{
    const bool changed = m_members.mutate([&](auto& byIdentifier) {
        const auto it = byIdentifier.find(organization);
        // An uncached workspace gets no entry, because fetchMembers answers from any cached entry
        // as if it were the full list.
        if (it == byIdentifier.end())
            return false;
        for (const auto& member : members) {
            // A member announced again replaces the entry it had.
            auto& list = it->second;
            const auto previous = std::find_if(list.begin(), list.end(), [&](const auto& listed) {
                // Members without a user never match, so they are always appended. For example,
                // list [A, B] plus pushed [B', C] gives [A, B', C].
                return member && member->user && listed && listed->user
                    && listed->user->identifier == member->user->identifier;
            });
            if (previous != list.end())
                *previous = member;
            else
                list.push_back(member);
        }
        return true;
    });
    if (changed)
        ModelChangeNotification::post(notificationCenter(), organizationMembersDidChangeNotification, QStringList());
}

void OrganizationController::removeMember(const Quendle::Identifier& user, const Quendle::Identifier& organization)
{
    const bool cached = m_members.mutate([&](auto& byIdentifier) {
        const auto it = byIdentifier.find(organization);
        if (it == byIdentifier.end())
            return false;
        // Removes every entry for the user and posts even when none matched.
        std::erase_if(it->second, [&](const auto& member) { return member && member->user && member->user->identifier == user; });
        return true;
    });
    if (cached)
        ModelChangeNotification::post(notificationCenter(), organizationMembersDidChangeNotification, QStringList());
}

void OrganizationController::addTags(const std::vector<std::string>& tags, const Quendle::Identifier& user,
    const Quendle::Organization& organization)
{
    const auto member = cachedMember(user, organization);
    if (!member)
        return;
    // A member with no tag list gets the given tags as its list; otherwise they are appended
    // without checking for duplicates.
    if (!member->tags)
        member->tags = tags;
    else
        member->tags->insert(member->tags->end(), tags.begin(), tags.end());
    ModelChangeNotification::post(notificationCenter(), organizationMemberTagsDidUpdateNotification,
        QStringList(), member.get());
}

void OrganizationController::removeTags(const std::vector<std::string>& tags, const Quendle::Identifier& user,
    const Quendle::Organization& organization)
{
    const auto member = cachedMember(user, organization);
    if (!member)
        return;
    // A member with no tag list is left without one, but the notification is still posted.
    if (member->tags) {
        for (const auto& tag : tags) {
            const auto it = std::find(member->tags->begin(), member->tags->end(), tag);
            if (it != member->tags->end())
                member->tags->erase(it);
        }
    }
    ModelChangeNotification::post(notificationCenter(), organizationMemberTagsDidUpdateNotification,
        QStringList(), member.get());
}

void OrganizationController::updateUser(const Quendle::Identifier& user, const std::optional<std::string>& fullName,
    std::optional<Quendle::User::Emotar> emotar, const Quendle::Organization& organization)
{
    const auto member = cachedMember(user, organization);
    if (!member)
        return;
    // cachedMember only returns members with a user, so this dereference is covered.
    member->user->fullName = fullName;
    member->user->emotar = emotar;
    ModelChangeNotification::post(notificationCenter(), userDidChangeNotification,
        { QStringLiteral("fullName"), QStringLiteral("emotar") }, member->user.get());
}

} // namespace Moxary
