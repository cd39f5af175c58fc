/*
 * Moves a project or styleguide between workspaces within the loaded state. It applies the member
 * roles the service reported and takes the barrel, and for a styleguide its loaded descendants,
 * out of the old source's list and into the new one's. It then clears the workflow status and
 * recomputes the styleguide links the move touches. The per-source lists are copied, edited and
 * written back through setProjectsBySource and setStyleguidesBySource, so each write re-tags
 * sources, drops the lookup index and runs the removal diff. Link validity compares sources, and
 * for two personal barrels it compares their owners.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelNotification.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace {

using LinkStatus = Quendle::Project::StyleguideLink::Status;

// Returns the user of the first member with the owner role and reports through hasOwner whether
// such a member exists. The returned user can still be null when that member has none, which is
// why sameOwner checks both the flag and the pointer.
const Quendle::User* ownerUser(const Quendle::Barrel& barrel, bool* hasOwner)
{
    for (const auto& member : barrel.members()) {
        if (member && member->role == Quendle::BarrelMember::Role::owner) {
            *hasOwner = true;
            return member->user.get();
        }
    }
    *hasOwner = false;
    return nullptr;
}

// Two personal barrels link validly only when they belong to the same person (or to nobody).
bool sameOwner(const Quendle::Barrel& project, const Quendle::Barrel& styleguide)
{
    bool projectHasOwner = false;
    bool styleguideHasOwner = false;
    const auto* projectOwner = ownerUser(project, &projectHasOwner);
    const auto* styleguideOwner = ownerUser(styleguide, &styleguideHasOwner);
    // When either side has no owner, the link is valid only if both lack one. For example, two
    // ownerless personal barrels give true, while one owned and one ownerless barrel give false.
    if (!projectHasOwner || !styleguideHasOwner)
        return projectHasOwner == styleguideHasOwner;
    // Both sides have an owner member: they match only when both users are present and share an
    // identifier, so two owner members without users compare unequal.
    return projectOwner && styleguideOwner && projectOwner->identifier == styleguideOwner->identifier;
}

LinkStatus linkStatus(const BarrelSource& projectSource, const BarrelSource& styleguideSource,
    const Quendle::Barrel& project, const Quendle::Barrel& styleguide)
{
    // A personal barrel never links with a workspace barrel. Two workspace barrels link only
    // within the same workspace, and two personal barrels fall back to sameOwner.
    if (projectSource.isPersonal() != styleguideSource.isPersonal())
        return LinkStatus::invalid;
    if (!projectSource.isPersonal())
        return projectSource == styleguideSource ? LinkStatus::active : LinkStatus::invalid;
    return sameOwner(project, styleguide) ? LinkStatus::active : LinkStatus::invalid;
}

BarrelSource destinationSource(const std::shared_ptr<Quendle::Organization>& destination)
{
    return destination ? BarrelSource::organization(destination->identifier) : BarrelSource::personal();
}

// Gives the barrel's members the roles the service reported and says so (also when no role
// changed); a barrel without members is left alone.
void applyMemberUpdates(Quendle::Barrel& barrel, const std::vector<Quendle::BarrelMember::Partial>& updates,
    BarrelController& controller)
{
    if (barrel.members().empty())
        return;
    barrel.modifyMembers([&](auto& members) {
        for (const auto& update : updates) {
            // Updates without a user identifier cannot be matched and are skipped. Each update
            // changes only the first member whose user has that identifier.
            if (!update.user || !update.user->identifier)
                continue;
            const auto found = std::find_if(members.begin(), members.end(), [&](const auto& member) {
                return member && member->user && member->user->identifier == *update.user->identifier;
            });
            if (found != members.end())
                (*found)->role = update.role;
        }
    });
    // The cached order depends on roles, so it is dropped after the roles change and before
    // observers re-read the members.
    controller.dropSortedMembers(barrel.identifier);
    ModelChangeNotification::post(
        controller.notificationCenter(), BarrelNotification::membersDidChange, ChangeType::reload, std::nullopt, {}, &barrel);
}

} // namespace

void BarrelController::moveProject(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Organization>& destination,
    const std::vector<Quendle::BarrelMember::Partial>& memberUpdates)
{
    if (!project)
        return;
    // A project with no source is in no loaded list, so the whole move is ignored, its member
    // updates included.
    const auto oldSource = source(*project);
    if (!oldSource)
        return;
    // Roles are applied before the list move, so they change even when the destination equals the
    // old source.
    applyMemberUpdates(*project, memberUpdates, *this);
    const BarrelSource newSource = destinationSource(destination);
    if (newSource != *oldSource) {
        // This works on a copy of the lists, and the project is found by object identity. The
        // removal is posted with its former index, e.g. the third entry posts index 2. Writing the
        // copy back makes projectsBySourceDidChange see the project missing from the old source
        // and forget its waiting detail and component-section requests.
        auto lists = projectsBySource();
        if (const auto list = lists.find(*oldSource); list != lists.end()) {
            const auto found = std::find(list->second.begin(), list->second.end(), project);
            if (found != list->second.end()) {
                const auto position = static_cast<qsizetype>(found - list->second.begin());
                list->second.erase(found);
                setProjectsBySource(std::move(lists));
                postListChange(projectsDidChangeNotification, *oldSource, ChangeType::remove, position,
                    QVariant::fromValue(static_cast<const void*>(project.get())));
            }
        }
        // The old workspace's sections also name the project. Only the first section holding it is
        // edited, and only when an organization lookup is set and returns the workspace with its
        // sections.
        if (!oldSource->isPersonal() && m_organizationLookup) {
            const auto organization = m_organizationLookup(*oldSource->organizationIdentifier());
            if (organization && organization->sections()) {
                for (const auto& section : *organization->sections()) {
                    auto& identifiers = section->projectIdentifiers;
                    const auto at = std::find(identifiers.begin(), identifiers.end(), project->identifier);
                    if (at != identifiers.end()) {
                        identifiers.erase(at);
                        break;
                    }
                }
            }
        }
        // The lists are re-read because the earlier copy was moved into the setter. The project is
        // appended only when the destination's list is loaded; otherwise it is held by no list.
        lists = projectsBySource();
        if (const auto list = lists.find(newSource); list != lists.end()) {
            list->second.push_back(project);
            setProjectsBySource(std::move(lists));
            // The project is recorded in the destination workspace's first section, and only when
            // that workspace has at least one section.
            if (destination && destination->sections() && !destination->sections()->empty())
                destination->sections()->front()->projectIdentifiers.push_back(project->identifier);
        }
        // The reload is posted for the new source even when its list is not loaded.
        postListChange(projectsDidChangeNotification, newSource, ChangeType::reload);
    }
    // The workflow status is cleared on every call, also when the source did not change.
    updateWorkflowStatus(*project, nullptr);

    const auto& link = project->styleguideLink;
    if (!link)
        return;
    const auto styleguides = allStyleguides();
    if (!styleguides)
        return;
    const auto linked = std::find_if(styleguides->begin(), styleguides->end(),
        [&](const auto& styleguide) { return styleguide->identifier == link->styleguideIdentifier; });
    if (linked == styleguides->end())
        return;
    // A linked styleguide that is not loaded, or has no source, leaves the link status as it was.
    if (const auto styleguideSource = source(**linked))
        link->status = linkStatus(newSource, *styleguideSource, *project, **linked);
}

void BarrelController::moveStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide,
    const std::shared_ptr<Quendle::Organization>& destination,
    const std::vector<Quendle::BarrelMember::Partial>& memberUpdates)
{
    if (!styleguide)
        return;
    const auto oldSource = source(*styleguide);
    if (!oldSource)
        return;
    // A styleguide that changes workspace leaves its hierarchy.
    if (styleguide->parentIdentifier)
        detachStyleguideFromParent(*styleguide);

    // The styleguide plus every loaded styleguide, observed ones included, whose ancestor list
    // names it. All of them take the member updates and change lists together.
    StyleguideList moved { styleguide };
    for (const auto& other : allStyleguides().value_or(StyleguideList())) {
        const auto& ancestors = other->ancestorIdentifiers;
        if (other != styleguide
            && std::find(ancestors.begin(), ancestors.end(), styleguide->identifier) != ancestors.end())
            moved.push_back(other);
    }
    for (const auto& barrel : moved)
        applyMemberUpdates(*barrel, memberUpdates, *this);

    const BarrelSource newSource = destinationSource(destination);
    if (newSource != *oldSource) {
        const auto isMoved = [&](const auto& candidate) {
            return std::find(moved.begin(), moved.end(), candidate) != moved.end();
        };
        auto lists = styleguidesBySource();
        if (const auto list = lists.find(*oldSource); list != lists.end()) {
            // Moved barrels are removed by object from the old source's list; one that is not in
            // that list, such as an observed descendant, is simply not found there.
            std::erase_if(list->second, isMoved);
            setStyleguidesBySource(std::move(lists));
        }
        lists = styleguidesBySource();
        if (const auto list = lists.find(newSource); list != lists.end()) {
            // Every moved barrel is appended to a loaded destination list, in collection order:
            // the styleguide first, then its descendants in allStyleguides order.
            list->second.insert(list->second.end(), moved.begin(), moved.end());
            setStyleguidesBySource(std::move(lists));
        }
        postListChange(styleguidesDidChangeNotification, newSource, ChangeType::reload);
    }
    // Only the moved styleguide's workflow status is cleared, not its descendants'.
    updateWorkflowStatus(*styleguide, nullptr);

    for (const auto& project : allProjects().value_or(ProjectList())) {
        const auto& link = project->styleguideLink;
        if (!link)
            continue;
        const auto target = std::find_if(moved.begin(), moved.end(),
            [&](const auto& candidate) { return candidate->identifier == link->styleguideIdentifier; });
        if (target == moved.end())
            continue;
        const auto projectSource = source(*project);
        // Every project linked to any moved styleguide is re-evaluated against the destination
        // source, and a project without a source gets an invalid link.
        link->status = projectSource ? linkStatus(*projectSource, newSource, *project, **target) : LinkStatus::invalid;
    }
}

} // namespace Moxary
