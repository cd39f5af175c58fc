/*
 * Keeps a barrel's member list and its status in step with the signed-in user's own actions and
 * with pushed membership changes. insertMember and removeMember edit the list through
 * modifyMembers, drop that barrel's sorted-member cache and post membersDidChange with the index
 * and the member's address. applyMembershipAdded and applyMembershipRemoved decide whether a
 * pushed change touches only the member entry or adds or removes the whole barrel from its source
 * list. setStatus archives or reactivates a project on its own, or a styleguide together with its
 * descendant styleguides and the links of every project pointing at any of them.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelNotification.h"

#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace {

// Matches on user identifier, skipping null members and members without a user. Returns null when
// nobody is signed in or the signed-in user has no entry in this barrel.
std::shared_ptr<Quendle::BarrelMember> signedInMember(const Quendle::Barrel& barrel)
{
    const auto& signedIn = UserController::shared().user();
    if (!signedIn)
        return nullptr;
    const auto& members = barrel.members();
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == signedIn->user.identifier;
    });
    return found == members.end() ? nullptr : *found;
}

// The raw address lets listeners match the notification to the member object by identity; the
// variant does not own it.
QVariant childOf(const void* object)
{
    return QVariant::fromValue(object);
}

} // namespace

// Does nothing for a null member, a member without a user, or a user identifier already listed.
// The index is clamped: on a 3-member list, index 7 inserts at 3 and index -1 inserts at 0.
void BarrelController::insertMember(
    Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member, qsizetype index)
{
    if (!member || !member->user)
        return;
    const auto& members = barrel.members();
    if (std::any_of(members.begin(), members.end(), [&](const auto& other) {
            return other && other->user && other->user->identifier == member->user->identifier;
        }))
        return;
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(members.size()));
    barrel.modifyMembers([&](auto& list) { list.insert(list.begin() + at, member); });
    // The cached sorted order no longer matches the list, so it is dropped and rebuilt on the next
    // read.
    dropSortedMembers(barrel.identifier);
    ModelChangeNotification::post(
        *m_center, BarrelNotification::membersDidChange, ChangeType::insert, at, childOf(member.get()), &barrel);
}

// Finds the member by pointer identity, not by user identifier, so a different object for the same
// user is not removed and nothing is posted.
void BarrelController::removeMember(
    Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member, ChangeSource changeSource)
{
    const auto& members = barrel.members();
    const auto found = std::find(members.begin(), members.end(), member);
    if (found == members.end())
        return;
    // The position is taken before the erase so the notification reports where the member stood.
    const auto at = static_cast<qsizetype>(found - members.begin());
    barrel.modifyMembers([&](auto& list) { list.erase(list.begin() + at); });
    dropSortedMembers(barrel.identifier);
    ModelChangeNotification::post(*m_center, BarrelNotification::membersDidChange, ChangeType::remove, at,
        childOf(member.get()), &barrel, changeSource);
}

void BarrelController::markArchived(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    setStatus(barrel, Quendle::Barrel::Status::archived, Quendle::Project::StyleguideLink::Status::archived);
}

void BarrelController::markActive(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    setStatus(barrel, Quendle::Barrel::Status::active, Quendle::Project::StyleguideLink::Status::active);
}

// Returns the identifiers whose status changed, the given styleguide first, then every loaded
// styleguide whose ancestorIdentifiers contain it. When nothing is loaded, only the given
// styleguide changes.
std::vector<Quendle::Identifier> BarrelController::setStatusOfStyleguideFamily(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, Quendle::Barrel::Status status)
{
    std::vector<Quendle::Identifier> family { styleguide->identifier };
    styleguide->status = status;
    for (const auto& other : allStyleguides().value_or(StyleguideList())) {
        const auto& ancestors = other->ancestorIdentifiers;
        if (std::find(ancestors.begin(), ancestors.end(), styleguide->identifier) == ancestors.end())
            continue;
        other->status = status;
        family.push_back(other->identifier);
    }
    return family;
}

void BarrelController::setStatus(const std::shared_ptr<Quendle::Barrel>& barrel, Quendle::Barrel::Status status,
    Quendle::Project::StyleguideLink::Status linkStatus)
{
    // Barrels this controller has not loaded are ignored.
    if (!barrel || !this->barrel(barrel->identifier))
        return;
    const auto kind = classKind(*barrel);
    const auto barrelSource = source(*barrel);
    // Posts a reload on the barrel's own source list when the source is known, otherwise a reload
    // with no source.
    const auto post = [&](const QString& name) {
        if (barrelSource) {
            postListChange(name, *barrelSource, ChangeType::reload);
        } else {
            ModelChangeNotification::post(*m_center, name, ChangeType::reload);
        }
    };
    if (kind.isProject()) {
        barrel->status = status;
        post(projectsDidChangeNotification);
        return;
    }
    // Any barrel not classed as a project is handled as a styleguide.
    const auto styleguide = std::static_pointer_cast<Quendle::Styleguide>(barrel);
    const auto family = setStatusOfStyleguideFamily(styleguide, status);
    // A project's link status changes when it points at any family member. Archiving A with child
    // B marks links to both A and B archived, while links to other styleguides are left alone.
    for (const auto& project : allProjects().value_or(ProjectList())) {
        const auto& link = project->styleguideLink;
        if (link && std::find(family.begin(), family.end(), link->styleguideIdentifier) != family.end())
            link->status = linkStatus;
    }
    if (styleguide->parentIdentifier)
        detachStyleguideFromParent(*styleguide);
    post(styleguidesDidChangeNotification);
}

// When the barrel is already loaded, only the signed-in user's entry from the delivered copy is
// appended to the loaded barrel. Otherwise the delivered barrel is appended to its kind's list for
// the given source, but only if that list is loaded.
void BarrelController::applyMembershipAdded(const std::shared_ptr<Quendle::Barrel>& delivered,
    const BarrelSource& source, const std::optional<Quendle::Identifier>& sectionIdentifier)
{
    if (!delivered)
        return;
    if (const auto loaded = barrel(delivered->identifier)) {
        // A loaded barrel only gains the member entry; it is never listed a second time.
        if (const auto member = signedInMember(*delivered))
            insertMember(*loaded->barrel, member, static_cast<qsizetype>(loaded->barrel->members().size()));
        return;
    }
    if (classKind(*delivered).isProject()) {
        const auto lists = projectsBySource();
        if (const auto list = lists.find(source); list != lists.end()) {
            // With keepsSectionPosition true, a project whose identifier already sits in the
            // target section keeps that slot; sectionIndex 0 is then not used.
            insertProject(std::static_pointer_cast<Quendle::Project>(delivered),
                static_cast<qsizetype>(list->second.size()), source, sectionIdentifier, 0, true);
        }
        return;
    }
    const auto lists = styleguidesBySource();
    if (const auto list = lists.find(source); list != lists.end()) {
        insertStyleguide(std::static_pointer_cast<Quendle::Styleguide>(delivered),
            static_cast<qsizetype>(list->second.size()), source);
    }
}

// Personal barrels leave their list with section cleanup. Workspace barrels leave it only when the
// signed-in user's profile there is restricted; otherwise only the user's member entry is removed.
// Nothing happens without a source or when the user is not a member.
void BarrelController::applyMembershipRemoved(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    if (!barrel)
        return;
    const auto barrelSource = source(*barrel);
    if (!barrelSource)
        return;
    const bool isProject = classKind(*barrel).isProject();
    // Styleguides are removed with false whatever updatingSections says.
    const auto takeOut = [&](bool updatingSections) {
        if (isProject)
            removeProject(std::static_pointer_cast<Quendle::Project>(barrel), updatingSections);
        else
            removeStyleguide(std::static_pointer_cast<Quendle::Styleguide>(barrel), false);
    };
    if (barrelSource->isPersonal()) {
        takeOut(true);
        return;
    }
    const auto member = signedInMember(*barrel);
    if (!member)
        return;
    // A missing lookup or profile counts as unrestricted, so only the member entry is removed.
    const auto profile = m_memberProfileLookup ? m_memberProfileLookup(*barrelSource->organizationIdentifier()) : nullptr;
    if (profile && profile->isRestricted.value_or(false))
        takeOut(false);
    else
        removeMember(*barrel, member, ChangeSource::push);
}

} // namespace Moxary
