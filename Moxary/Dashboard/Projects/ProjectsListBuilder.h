#pragma once

#include <Moxary/Dashboard/Projects/ProjectsListSection.h>
#include <Moxary/Foundation/DateSectionKind.h>

#include <Quendle/Organization.h>
#include <Quendle/WorkflowStatus.h>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

// The whole rebuild of the projects list from what the controllers hold: the pinned area, then
// the date, letter or workspace sections by the stored sorting, filtered by archive state,
// workflow status and search. No widgets; the list's controller gathers the inputs and shows the
// result.
namespace Moxary::ProjectsListContent {

struct ListInputs
{
    bool isPersonal = true;
    Barrels projects;
    std::optional<qint64> storedSortingType;
    bool showsArchived = false;
    QString query;
    // None counts as "All".
    std::shared_ptr<Quendle::WorkflowStatus> selectedStatus;

    // Workspace only. A missing workspace lists only the pinned area.
    std::shared_ptr<const Quendle::Organization> organization;
    Barrels pinned;
    std::map<int, std::shared_ptr<Quendle::Barrel>> recentlyUnpinned;
    QStringList collapsedSectionIdentifiers;
    QStringList collapsedDescriptionIdentifiers;
    std::unordered_set<Quendle::Identifier> archivedIdentifiers;
    std::unordered_set<Quendle::Identifier> restrictedMemberIdentifiers;
    bool isRestrictedMember = false;
    std::optional<Quendle::Identifier> signedInUser;
    bool canUpdateWorkspaceSections = false;
    bool canCreateProject = false;

    // The date bucket of a date; the user's calendar and the clock unless a test sets another.
    std::function<DateSectionKind(const QDateTime&)> dateSectionKind;
};

struct ListResult
{
    std::vector<ProjectsListSection> sections;
    // Card positions of the workspace's listed projects (the personal space records none).
    IndexPaths indexPaths;
    bool hasFocusArea = false;
    // The source has projects but none is listed for the current sorting, search and filter
    // (only the pinned area, if anything, remains).
    bool isEmpty = false;
    // Whether the personal space holds no project at all.
    bool personalSpaceHasNoProjects = false;
};

// The sorting the list applies: the stored one when valid, else sections for a workspace and
// created for the personal space.
qint64 effectiveSortingType(std::optional<qint64> stored, bool isPersonal);

// What the search keeps, in input order, with the highlights of each match.
Barrels applySearch(const Barrels& ordered, const QString& query, SearchHighlights& highlights);

ListResult buildList(const ListInputs& inputs);

// Where dragged cards land among the destination section's projects: the drop's item, less one
// for every dragged card of that section standing before it (they leave their places first).
int projectDropIndex(std::vector<IndexPath> dragged, const IndexPath& destination);

// Texts of the list.
QString individualProjectsTitle();
QString individualProjectsDescription();
QString missingSectionDescription();

} // namespace Moxary::ProjectsListContent
