/*
 * Archives and reactivates barrels optimistically: the local status changes at once, the matching
 * POST is sent, and a rollback runs if the service refuses it. Before any local change, a
 * StatusSnapshot records the barrel's status. For a styleguide it also records the statuses of its
 * loaded descendants, the links projects hold to any of them, and its parent and ancestors.
 * restoreSnapshot then reverts only the values that still carry the applied status.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

namespace {

using Status = Quendle::Barrel::Status;
using LinkStatus = Quendle::Project::StyleguideLink::Status;

// What a status change touches, as it was before: the barrel, for a styleguide its loaded
// descendants, the links of the projects to any of them, and its place in the hierarchy.
struct StatusSnapshot
{
    // Each touched barrel, paired with its status before the change.
    std::vector<std::pair<std::shared_ptr<Quendle::Barrel>, std::optional<Status>>> statuses;
    std::vector<std::pair<std::shared_ptr<Quendle::Project::StyleguideLink>, std::optional<LinkStatus>>> links;
    std::optional<Quendle::Identifier> parentIdentifier;
    std::vector<Quendle::Identifier> ancestorIdentifiers;
};

// The snapshot is taken before markArchived or markActive, so it holds the old values. A project
// records only itself. For a styleguide, family collects its own identifier and every loaded
// styleguide that names it among its ancestors. Each project linked to any family member
// contributes its link.
StatusSnapshot takeSnapshot(const std::shared_ptr<Quendle::Barrel>& barrel, const BarrelController& controller)
{
    StatusSnapshot snapshot;
    snapshot.statuses.emplace_back(barrel, barrel->status);
    const auto kind = classKind(*barrel);
    if (kind.isProject())
        return snapshot;
    const auto& styleguide = *kind.styleguide();
    snapshot.parentIdentifier = styleguide.parentIdentifier;
    snapshot.ancestorIdentifiers = styleguide.ancestorIdentifiers;
    std::vector<Quendle::Identifier> family { styleguide.identifier };
    for (const auto& other : controller.allStyleguides().value_or(BarrelController::StyleguideList())) {
        const auto& ancestors = other->ancestorIdentifiers;
        if (other.get() == &styleguide
            || std::find(ancestors.begin(), ancestors.end(), styleguide.identifier) == ancestors.end())
            continue;
        snapshot.statuses.emplace_back(other, other->status);
        family.push_back(other->identifier);
    }
    for (const auto& project : controller.allProjects().value_or(BarrelController::ProjectList())) {
        const auto& link = project->styleguideLink;
        if (link && std::find(family.begin(), family.end(), link->styleguideIdentifier) != family.end())
            snapshot.links.emplace_back(link, link->status);
    }
    return snapshot;
}

// Puts back what a refused status change altered, but only where the value it applied still
// stands: a change that arrived since (a push, another action) is kept.
void restoreSnapshot(BarrelController& controller, const std::shared_ptr<Quendle::Barrel>& barrel,
    const StatusSnapshot& snapshot, Status applied, LinkStatus appliedLink)
{
    for (const auto& [object, status] : snapshot.statuses) {
        if (object->status == applied)
            object->status = status;
    }
    for (const auto& [link, status] : snapshot.links) {
        if (link->status == appliedLink)
            link->status = status;
    }
    const auto kind = classKind(*barrel);
    // A styleguide that had a parent in the snapshot but has none now is attached again under the
    // old parent and ancestors.
    if (!kind.isProject() && snapshot.parentIdentifier && !kind.styleguide()->parentIdentifier)
        controller.attachStyleguide(*kind.styleguide(), snapshot.parentIdentifier, snapshot.ancestorIdentifiers);
    const QString& name = kind.isProject() ? BarrelController::projectsDidChangeNotification
                                           : BarrelController::styleguidesDidChangeNotification;
    // The list for the barrel's source is reloaded so views pick up the restored values.
    if (const auto barrelSource = source(*barrel))
        controller.postListChange(name, *barrelSource, ChangeType::reload);
}

// For the archive action on project 42 the path is projects/42/archive, with no body.
NetworkClient::RequestDescription statusRequest(const Quendle::Barrel& barrel, const QString& action)
{
    NetworkClient::RequestDescription description;
    description.method = "POST";
    description.path = barrelActionPath(barrel, QLatin1Char('/') + action);
    return description;
}

} // namespace

BarrelController::Task BarrelController::archiveBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    // Returns no task when the barrel is null or the controller does not hold it.
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    auto snapshot = takeSnapshot(barrel, *this);
    // The focus item is removed before the request, and its old position is kept for the rollback.
    const auto focusPosition = removeFocusBarrelItem(barrel, false, true);
    markArchived(barrel);
    return sendChange(statusRequest(*barrel, QStringLiteral("archive")),
        [this, barrel, snapshot = std::move(snapshot), focusPosition] {
            restoreSnapshot(*this, barrel, snapshot, Status::archived, LinkStatus::archived);
            // On rollback the focus item goes back to its old position only if the source's pinned
            // list does not already hold one for this barrel again.
            if (const auto barrelSource = source(*barrel);
                focusPosition && barrelSource && !holdsFocusItem(*this, *barrel, *barrelSource))
                insertFocusBarrelItem(barrel, *focusPosition, *barrelSource);
        },
        std::move(completion));
}

BarrelController::Task BarrelController::activateBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    auto snapshot = takeSnapshot(barrel, *this);
    markActive(barrel);
    return sendChange(statusRequest(*barrel, QStringLiteral("activate")),
        [this, barrel, snapshot = std::move(snapshot)] {
            restoreSnapshot(*this, barrel, snapshot, Status::active, LinkStatus::active);
        },
        std::move(completion));
}

} // namespace Moxary
