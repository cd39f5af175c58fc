/*
 * Edits the per-source project lists, the workspace sections that list project identifiers, and
 * the linked-project lists kept per styleguide, posting a notification for each change. The
 * project lists are copied from projectsBySource, edited, and stored back through
 * setProjectsBySource before the notification is posted. Removal and insertion can also update
 * section membership, so a project moved out and back lands in a chosen section.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "Barrel+REMPreferences.h"

#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

const QString BarrelController::projectDidChangeNotification = QStringLiteral("ProjectDidChangeNotification");
const QString BarrelController::projectSectionsDidChangeNotification
    = QStringLiteral("ProjectSectionsDidChangeNotification");
const QString BarrelController::projectScreensDidChangeNotification
    = QStringLiteral("ProjectScreensDidChangeNotification");
const QString BarrelController::variantGroupsDidChangeNotification
    = QStringLiteral("VariantGroupsDidChangeNotification");
const QString BarrelController::flowsDidChangeNotification = QStringLiteral("FlowsDidChangeNotification");

// Returns the removed position, or nullopt when the project is null, has no source, its list is
// not loaded, or the object is not in it by pointer. With updatingSections, it also drops the
// identifier from every section of the workspace and removes the project from every styleguide's
// linked list.
std::optional<qsizetype> BarrelController::removeProject(
    const std::shared_ptr<Quendle::Project>& project, bool updatingSections)
{
    if (!project)
        return std::nullopt;
    const auto projectSource = source(*project);
    if (!projectSource)
        return std::nullopt;
    auto lists = projectsBySource();
    const auto list = lists.find(*projectSource);
    if (list == lists.end())
        return std::nullopt;
    const auto found = std::find(list->second.begin(), list->second.end(), project);
    if (found == list->second.end())
        return std::nullopt;
    const auto position = static_cast<qsizetype>(found - list->second.begin());

    // Section edits happen before the list is stored, and only for workspace sources with a
    // lookup.
    if (updatingSections && !projectSource->isPersonal() && m_organizationLookup) {
        if (const auto organization = m_organizationLookup(*projectSource->organizationIdentifier())) {
            if (const auto& sections = organization->sections()) {
                for (const auto& section : *sections)
                    removeProjectIdentifiers({ project->identifier }, *section, true, *m_center);
            }
        }
    }
    list->second.erase(found);
    setProjectsBySource(std::move(lists));
    if (updatingSections) {
        // Linked entries are matched by project identifier, since they are separate objects from
        // the project.
        for (auto& [styleguide, linked] : m_linkedProjectsByStyleguideIdentifier) {
            const auto entry = std::find_if(linked.begin(), linked.end(),
                [&](const auto& candidate) { return candidate->identifier == project->identifier; });
            if (entry != linked.end())
                removeLinkedProject(*entry, styleguide);
        }
    }
    postListChange(projectsDidChangeNotification, *projectSource, ChangeType::remove, position,
        QVariant::fromValue(static_cast<const void*>(project.get())));
    return position;
}

// Inserts at a clamped index after recording the source. For workspace sources it also places the
// identifier in a section: the named section when found, else the first section. With
// keepsSectionPosition, the identifier keeps its existing slot in that section; otherwise nullopt
// is passed. Without that flag, sectionIndex is used.
void BarrelController::insertProject(const std::shared_ptr<Quendle::Project>& project, qsizetype index,
    const BarrelSource& source, const std::optional<Quendle::Identifier>& sectionIdentifier,
    qsizetype sectionIndex, bool keepsSectionPosition)
{
    if (!project)
        return;
    auto lists = projectsBySource();
    const auto list = lists.find(source);
    if (list == lists.end())
        return;
    setSource(*project, source);
    // Positions come from earlier removals and from replies; anything out of range appends.
    const qsizetype position = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->second.size()));
    list->second.insert(list->second.begin() + position, project);
    setProjectsBySource(std::move(lists));

    if (!source.isPersonal() && m_organizationLookup) {
        const auto organization = m_organizationLookup(*source.organizationIdentifier());
        const auto* sections = organization && organization->sections() ? &*organization->sections() : nullptr;
        if (sections && !sections->empty()) {
            auto target = sections->front();
            if (sectionIdentifier) {
                const auto named = std::find_if(sections->begin(), sections->end(),
                    [&](const auto& section) { return section->identifier == *sectionIdentifier; });
                if (named != sections->end())
                    target = *named;
            }
            std::optional<qsizetype> at = sectionIndex;
            if (keepsSectionPosition) {
                const auto& ids = target->projectIdentifiers;
                const auto kept = std::find(ids.begin(), ids.end(), project->identifier);
                // With target identifiers [a, p, b] and project p, at becomes 1; if p is absent,
                // at is nullopt.
                at = kept == ids.end() ? std::nullopt : std::optional<qsizetype>(kept - ids.begin());
            }
            insertProjectIdentifiers(*organization, { project->identifier }, *target, at, *m_center);
        }
    }
    postListChange(projectsDidChangeNotification, source, ChangeType::insert, position,
        QVariant::fromValue(static_cast<const void*>(project.get())));
}

// Removes personal projects whose identifier matches any non-null entry in matching. It stores the
// lists and posts a reload only when at least one project was removed.
void BarrelController::removePersonalProjects(const std::vector<std::shared_ptr<Quendle::Project>>& matching)
{
    auto lists = projectsBySource();
    const auto personal = lists.find(BarrelSource::personal());
    if (personal == lists.end())
        return;
    const auto removed = std::erase_if(personal->second, [&](const auto& project) {
        return std::any_of(matching.begin(), matching.end(),
            [&](const auto& other) { return other && other->identifier == project->identifier; });
    });
    if (removed == 0)
        return;
    setProjectsBySource(std::move(lists));
    postListChange(projectsDidChangeNotification, BarrelSource::personal(), ChangeType::reload);
}

// Ignored for projects not loaded here. A null link unlinks, and followStyleguideLink is told
// which case applies.
void BarrelController::setStyleguideLink(
    std::shared_ptr<Quendle::Project::StyleguideLink> link, Quendle::Project& project)
{
    if (!barrel(project.identifier))
        return;
    const bool linking = link != nullptr;
    project.styleguideLink = std::move(link);
    followStyleguideLink(project, linking, *m_center);
    ModelChangeNotification::post(*m_center, projectDidChangeNotification, { QStringLiteral("styleguideLink") }, &project);
}

void BarrelController::setIsPublic(bool isPublic, Quendle::Project& project)
{
    if (!barrel(project.identifier))
        return;
    project.isPublic = isPublic;
    ModelChangeNotification::post(*m_center, projectDidChangeNotification, { QStringLiteral("isPublic") }, &project);
}

// Appends at the end of the styleguide's list; does nothing when that styleguide has no list.
void BarrelController::appendLinkedProject(
    const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked, const Quendle::Identifier& styleguide)
{
    const auto list = m_linkedProjectsByStyleguideIdentifier.find(styleguide);
    if (list != m_linkedProjectsByStyleguideIdentifier.end())
        insertLinkedProject(linked, static_cast<qsizetype>(list->second.size()), styleguide);
}

// Does nothing for an unknown styleguide or a null entry. The index is clamped, so 9 on a 2-entry
// list appends at 2.
void BarrelController::insertLinkedProject(const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked,
    qsizetype index, const Quendle::Identifier& styleguide)
{
    const auto list = m_linkedProjectsByStyleguideIdentifier.find(styleguide);
    if (list == m_linkedProjectsByStyleguideIdentifier.end() || !linked)
        return;
    const qsizetype position = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->second.size()));
    list->second.insert(list->second.begin() + position, linked);
    ModelChangeNotification::post(*m_center, linkedProjectsDidChangeNotification, ChangeType::insert, position,
        QVariant::fromValue(static_cast<const void*>(linked.get())), this);
}

// Matches the stored entry by identifier. The notification carries the address of the object
// passed in, which can differ from the erased entry.
std::optional<qsizetype> BarrelController::removeLinkedProject(
    const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked, const Quendle::Identifier& styleguide)
{
    const auto list = m_linkedProjectsByStyleguideIdentifier.find(styleguide);
    if (list == m_linkedProjectsByStyleguideIdentifier.end() || !linked)
        return std::nullopt;
    auto& entries = list->second;
    const auto found = std::find_if(entries.begin(), entries.end(),
        [&](const auto& entry) { return entry->identifier == linked->identifier; });
    if (found == entries.end())
        return std::nullopt;
    const auto position = static_cast<qsizetype>(found - entries.begin());
    entries.erase(found);
    ModelChangeNotification::post(*m_center, linkedProjectsDidChangeNotification, ChangeType::remove, position,
        QVariant::fromValue(static_cast<const void*>(linked.get())), this);
    return position;
}

} // namespace Moxary
