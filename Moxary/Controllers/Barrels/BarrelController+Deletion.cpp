/*
 * Deletes projects and styleguides optimistically. Each method first takes the barrel out of the
 * local lists, then sends a DELETE to its action path through sendChange. It gives sendChange one
 * closure that puts everything back as it was and one that answers the caller. Successful deletes
 * are reported to Tracker with the group that analyticsGroup builds. A barrel that is null, has no
 * source, or is not found by the removal sends nothing and returns a null task without calling the
 * completion.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

// The group's kind is project or styleguide by class kind, and it carries the workspace identifier
// only when the barrel's source is an organization.
Tracker::GroupSource analyticsGroup(const Quendle::Barrel& barrel)
{
    Tracker::GroupSource group;
    group.kind = classKind(barrel).isProject() ? Tracker::GroupSource::Kind::project
                                               : Tracker::GroupSource::Kind::styleguide;
    group.identifier = QString::fromStdString(barrel.identifier.rawValue);
    if (const auto barrelSource = source(barrel); barrelSource && barrelSource->organizationIdentifier())
        group.organizationIdentifier = QString::fromStdString(barrelSource->organizationIdentifier()->rawValue);
    return group;
}

namespace {

NetworkClient::RequestDescription deleteRequest(const Quendle::Barrel& barrel)
{
    NetworkClient::RequestDescription description;
    description.method = "DELETE";
    // An empty tail makes the path the barrel's own action path.
    description.path = barrelActionPath(barrel, {});
    return description;
}

} // namespace

BarrelController::Task BarrelController::deleteProject(
    const std::shared_ptr<Quendle::Project>& project, Completion completion)
{
    if (!project)
        return nullptr;
    const auto projectSource = source(*project);
    if (!projectSource)
        return nullptr;
    // The workspace section that held the project, and where in it.
    std::optional<Quendle::Identifier> sectionIdentifier;
    qsizetype sectionIndex = 0;
    // The section is looked up before removeProject runs, so that the restore closure can put the
    // project back at its old offset. Offsets here start at 0, and the first section holding the
    // project wins.
    if (projectSource->organizationIdentifier() && m_organizationLookup) {
        const auto organization = m_organizationLookup(*projectSource->organizationIdentifier());
        if (organization && organization->sections()) {
            for (const auto& section : *organization->sections()) {
                const auto& identifiers = section->projectIdentifiers;
                const auto at = std::find(identifiers.begin(), identifiers.end(), project->identifier);
                if (at != identifiers.end()) {
                    sectionIdentifier = section->identifier;
                    sectionIndex = at - identifiers.begin();
                    break;
                }
            }
        }
    }
    // removeProject answers the position it took the project from. No position means nothing was
    // removed, so nothing is sent.
    const auto position = removeProject(project, true);
    if (!position)
        return nullptr;
    // The focus item's position, when there was one, is kept so that it can be restored as well.
    const auto focusPosition = removeFocusBarrelItem(project, false, true);

    return sendChange(deleteRequest(*project),
        [this, project, source = *projectSource, position = *position, sectionIdentifier, sectionIndex,
            focusPosition] {
            // A list fetched since then may hold the project again; it is never listed twice.
            if (barrel(project->identifier))
                return;
            // The last flag is true when the project was in no section.
            insertProject(project, position, source, sectionIdentifier, sectionIndex, !sectionIdentifier);
            // The focus item comes back only if one is not already held for this project and
            // source.
            if (focusPosition && !holdsFocusItem(*this, *project, source))
                insertFocusBarrelItem(project, *focusPosition, source);
        },
        [project, completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
            if (!error)
                Tracker::track(QStringLiteral("Deleted project"), {}, analyticsGroup(*project));
        });
}

BarrelController::Task BarrelController::deleteStyleguide(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion)
{
    if (!styleguide)
        return nullptr;
    const auto removal = removeStyleguide(styleguide, true);
    if (!removal.source)
        return nullptr;

    return sendChange(deleteRequest(*styleguide),
        [this, styleguide, removal] {
            // The restore works from what removeStyleguide recorded. That covers the list index,
            // this styleguide's offset in each other styleguide's ancestors, which styleguides had
            // it as parent, and the link status of each linked project.
            const auto& source = *removal.source;
            if (barrel(styleguide->identifier))
                return;
            const auto lists = styleguidesBySource();
            const auto list = lists.find(source);
            if (list == lists.end())
                return;
            insertStyleguide(styleguide, removal.index, source);
            // The list holds the styleguides as they were before the insert above, so the restored
            // styleguide itself is never visited.
            for (const auto& other : list->second) {
                if (removal.ancestorPositions) {
                    if (const auto at = removal.ancestorPositions->find(other->identifier);
                        at != removal.ancestorPositions->end()) {
                        auto& ancestors = other->ancestorIdentifiers;
                        // The list may have shrunk while the request was under way.
                        const auto index = std::clamp<qsizetype>(at->second, 0, static_cast<qsizetype>(ancestors.size()));
                        ancestors.insert(ancestors.begin() + index, styleguide->identifier);
                    }
                }
                if (removal.reparentedIdentifiers) {
                    const auto& reparented = *removal.reparentedIdentifiers;
                    if (std::find(reparented.begin(), reparented.end(), other->identifier) != reparented.end())
                        other->parentIdentifier = styleguide->identifier;
                }
            }
            if (!removal.linkStatuses)
                return;
            const auto projects = projectsBySource();
            const auto linked = projects.find(source);
            if (linked == projects.end())
                return;
            // Only projects in the styleguide's own source get their link back, with the recorded
            // status and the styleguide's current ancestors.
            for (const auto& project : linked->second) {
                const auto status = removal.linkStatuses->find(project->identifier);
                if (status == removal.linkStatuses->end())
                    continue;
                setStyleguideLink(std::make_shared<Quendle::Project::StyleguideLink>(styleguide->identifier,
                                      status->second, styleguide->ancestorIdentifiers),
                    *project);
            }
        },
        [styleguide, completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
            // Tracking happens after the completion, and only on success.
            if (!error)
                Tracker::track(QStringLiteral("Deleted styleguide"), {}, analyticsGroup(*styleguide));
        });
}

} // namespace Moxary
