/*
 * Turns ListInputs into the sections of the projects list, together with an index path for each
 * listed project. Projects are ordered and then searched. A personal space gets one plain section.
 * Otherwise a pinned focus area comes first, the search matches are filtered by workflow status,
 * and the sorting type picks the grouping: 0 by creation date, 1 by update date, 2 by letter,
 * anything else by the organization's workspace sections. projectDropIndex turns a drag of rows
 * into an item index in the destination section.
 */
#include "ProjectsListBuilder.h"

#include <Moxary/Controllers/Barrels/Barrel+ListOrderings.h>
#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <chrono>

namespace Moxary::ProjectsListContent {

namespace {

QDateTime toDateTime(Quendle::Date date)
{
    // duration_cast truncates any precision finer than a millisecond, and the result is read as
    // UTC.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

// The section name's matches for the query's words, case and accents ignored, as ranges of the
// name the header draws.
std::optional<QList<TextRange>> sectionNameRanges(const QString& name, const QString& query)
{
    // An empty query, or one with only spaces, gives no ranges, and the header draws no highlight.
    if (query.isEmpty())
        return std::nullopt;
    const FoldedText folded(name);
    const QStringList words = FoldedText(query).text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    QList<TextRange> ranges = StringHelpers::searchHighlightRanges(words, folded.text(), Qt::CaseInsensitive);
    if (ranges.isEmpty())
        return std::nullopt;
    // Matches are found in the folded text, then mapped back through originalRange so they index
    // the name as drawn.
    for (TextRange& range : ranges)
        range = folded.originalRange(range);
    return ranges;
}

bool isProject(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // Pinned and recently unpinned lists can hold other barrel kinds. Only those that cast to
    // Project pass.
    return std::dynamic_pointer_cast<Quendle::Project>(barrel) != nullptr;
}

void recordPositions(const ProjectsListSection& section, int position, IndexPaths& indexPaths)
{
    for (std::size_t k = 0; k < section.items.size(); ++k) {
        const Item& item = section.items[k];
        // Only normal and placeholder items with a barrel get a path: the section's position and
        // the item's index. A barrel seen again overwrites its earlier path.
        if (item.barrel && (item.kind == Item::Kind::normal || item.kind == Item::Kind::placeholder))
            indexPaths[item.barrel->identifier] = IndexPath { position, int(k) };
    }
}

bool holdsRole(const Quendle::Barrel& barrel, const Quendle::Identifier& user)
{
    // The first membership for the user decides. It counts only if that member has a role, and a
    // user who is not a member gives false.
    for (const auto& member : barrel.members())
        if (member && member->user && member->user->identifier == user)
            return member->role.has_value();
    return false;
}

Barrels valuesInOrder(const Barrels& ordered, const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& kept)
{
    // The dictionary's values in the order of the ordered list, so that equal dates keep a
    // reproducible order.
    Barrels result;
    result.reserve(kept.size());
    // Barrels absent from the kept map are dropped, and `seen` keeps a repeated identifier from
    // adding a second copy.
    std::unordered_set<Quendle::Identifier> seen;
    for (const auto& barrel : ordered)
        if (barrel && kept.contains(barrel->identifier) && seen.insert(barrel->identifier).second)
            result.push_back(kept.at(barrel->identifier));
    return result;
}

void appendWorkspaceSections(const ListInputs& inputs,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& orderedByIdentifier,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& matchingByIdentifier,
    const SearchHighlights& highlights, ListResult& result)
{
    // Without an organization or its section list, nothing is appended.
    if (!inputs.organization || !inputs.organization->sections())
        return;
    const auto& workspaceSections = *inputs.organization->sections();
    const bool isSearching = !inputs.query.isEmpty();
    // Choosing the all-statuses pseudo status counts as no filter.
    const bool isFiltered = inputs.selectedStatus && !isAllWorkflowStatus(inputs.selectedStatus.get());
    MissingProjectContext missing { isSearching, isFiltered, inputs.showsArchived, inputs.archivedIdentifiers,
        inputs.isRestrictedMember, inputs.restrictedMemberIdentifiers };
    // A loaded project hidden as archived (or without status) is not one still loading: it gets
    // no card instead of a loading card that never ends.
    for (const auto& project : inputs.projects)
        if (project && project->status != Quendle::Barrel::Status::active)
            missing.archivedIdentifiers.insert(project->identifier);

    // The individual projects section is held aside and appended after all grouped sections.
    std::optional<ProjectsListSection> individual;
    for (std::size_t p = 0; p < workspaceSections.size(); ++p) {
        const auto& source = workspaceSections[p];
        if (!source)
            continue;
        ProjectsListSection section;
        section.localIdentifier = source->identifier;
        const QString identifier = QString::fromStdString(source->identifier.rawValue);
        const bool isServiceSection = !source->identifier.isLocal();
        // Stored collapse states apply only to sections from the service, not local ones. They are
        // looked up by the raw identifier string.
        section.isCollapsed = isServiceSection && inputs.collapsedSectionIdentifiers.contains(identifier);
        const bool hasDescription = source->description && !source->description->empty();
        section.isDescriptionCollapsed
            = isServiceSection && hasDescription && inputs.collapsedDescriptionIdentifiers.contains(identifier);
        section.links = source->links;
        section.shouldPerformUpdateWorkspaceSections = inputs.canUpdateWorkspaceSections;
        section.shouldPerformCreateProject = inputs.canCreateProject;

        if (!source->projectIdentifiers.empty()) {
            for (const auto& projectIdentifier : source->projectIdentifiers)
                if (auto item = sectionItem(projectIdentifier, matchingByIdentifier, highlights, missing))
                    section.items.push_back(std::move(*item));
        } else {
            // A section with no project identifiers gets a single default Item.
            section.items.push_back(Item {});
        }

        if (p == 0) {
            // The first workspace section is the individual projects section. It is dropped when
            // none of its projects made it through, or when it had no identifiers and holds only
            // the default item.
            if (section.items.empty() || source->projectIdentifiers.empty())
                continue;
            sortItemsByUpdateDate(section.items, [](const Item& item) { return item.barrel.get(); });
            if (inputs.signedInUser)
                sortItemsByMembership(section.items,
                    [&](const Item& item) { return item.barrel && holdsRole(*item.barrel, *inputs.signedInUser); });
            section.title = individualProjectsTitle();
            section.description = individualProjectsDescription();
            section.kind = ProjectsListSection::Kind::individual;
            individual = std::move(section);
            continue;
        }

        // The default-item case does not count as having projects, because the identifier list is
        // empty.
        const bool hasProjects = !section.items.empty() && !source->projectIdentifiers.empty();
        section.title = QString::fromStdString(source->name);
        section.description = hasDescription ? QString::fromStdString(*source->description) : missingSectionDescription();
        section.nameHighlightRanges = sectionNameRanges(section.title, inputs.query);
        // A section is shown if it has projects. While browsing unfiltered and unsearched with at
        // least one matching project, empty sections are shown too. A section whose name matches
        // the query is always shown.
        const bool isListed = hasProjects || (!matchingByIdentifier.empty() && !isSearching && !isFiltered)
            || section.nameHighlightRanges.has_value();
        if (!isListed)
            continue;
        if (section.nameHighlightRanges) {
            // When the name matched, the items are rebuilt from the unsearched, status-filtered
            // map without the missing-project context. The section then shows its projects whether
            // or not they match the query.
            section.items.clear();
            for (const auto& projectIdentifier : source->projectIdentifiers)
                if (auto item = sectionItem(projectIdentifier, orderedByIdentifier, highlights))
                    section.items.push_back(std::move(*item));
        }
        if (isSearching)
            section.isCollapsed = section.items.empty();
        section.kind = ProjectsListSection::Kind::grouped;
        // Positions are recorded before the push, so the position equals the index the section is
        // about to get.
        recordPositions(section, int(result.sections.size()), result.indexPaths);
        result.sections.push_back(std::move(section));
    }
    if (individual) {
        recordPositions(*individual, int(result.sections.size()), result.indexPaths);
        result.sections.push_back(std::move(*individual));
    }
}

} // namespace

qint64 effectiveSortingType(std::optional<qint64> stored, bool isPersonal)
{
    // Only stored values 0 to 3 are kept. For example, a stored 5 in a personal space gives 0, and
    // nothing stored in an organization gives 3.
    if (stored && *stored >= 0 && *stored <= 3)
        return *stored;
    return isPersonal ? 0 : 3;
}

Barrels applySearch(const Barrels& ordered, const QString& query, SearchHighlights& highlights)
{
    // An empty query returns the ordered list as is and leaves the highlights untouched.
    if (query.isEmpty())
        return ordered;
    BarrelSearchTables tables;
    Barrels matching;
    // Whether to match word by word is decided once for the whole query.
    const bool wordByWord = isWordByWordQuery(query);
    for (const auto& barrel : ordered)
        if (barrel && searchMatch(*barrel, query, wordByWord, tables))
            matching.push_back(barrel);
    highlights.ranges = std::move(tables.highlightRanges);
    highlights.typeHighlights = std::move(tables.shouldHighlightType);
    return matching;
}

ListResult buildList(const ListInputs& inputs)
{
    ListResult result;
    const qint64 sorting = effectiveSortingType(inputs.storedSortingType, inputs.isPersonal);
    const Barrels ordered = orderedProjects(inputs.projects, inputs.storedSortingType, inputs.isPersonal, inputs.showsArchived);
    SearchHighlights highlights;
    const Barrels matching = applySearch(ordered, inputs.query, highlights);

    if (inputs.isPersonal) {
        // This flag looks at the raw project list, while isEmpty below uses the ordered list.
        result.personalSpaceHasNoProjects = std::none_of(inputs.projects.begin(), inputs.projects.end(),
            [](const auto& barrel) { return barrel != nullptr; });
        // The section is added whenever ordered projects exist, even if the search matched none of
        // them and the section stays empty.
        if (!ordered.empty()) {
            ProjectsListSection section;
            for (const auto& barrel : matching)
                section.items.push_back(cardItem(barrel, highlights));
            result.sections.push_back(std::move(section));
        }
        result.isEmpty = ordered.empty();
        return result;
    }

    // A member pins projects and styleguides alike; this list shows the projects among them.
    Barrels pinned;
    for (const auto& barrel : inputs.pinned)
        if (isProject(barrel))
            pinned.push_back(barrel);
    // std::map keeps the unpinned projects in ascending order of their place, and a repeated place
    // keeps the last barrel.
    std::map<int, std::shared_ptr<Quendle::Barrel>> recentlyUnpinned;
    for (const auto& [place, barrel] : inputs.recentlyUnpinned)
        if (isProject(barrel))
            recentlyUnpinned[place] = barrel;
    // The focus area, when present, is always section 0.
    result.hasFocusArea = !pinned.empty() || !recentlyUnpinned.empty();
    if (result.hasFocusArea) {
        ProjectsListSection pinnedArea;
        pinnedArea.items = pinnedAreaItems(pinned, recentlyUnpinned);
        result.sections.push_back(std::move(pinnedArea));
    }

    // With no selected status, the all-workflow pseudo status is used.
    const auto* status = inputs.selectedStatus ? inputs.selectedStatus.get() : allWorkflowStatus().get();
    const auto orderedByIdentifier = projectsByIdentifier(ordered, status);
    const auto matchingByIdentifier = projectsByIdentifier(matching, status);
    // matchingFiltered keeps the search order while applying the status filter.
    const Barrels matchingFiltered = valuesInOrder(matching, matchingByIdentifier);

    switch (sorting) {
    case 0:
    case 1: {
        const BarrelDateKey key = sorting == 0 ? BarrelDateKey::createDate : BarrelDateKey::updateDate;
        std::vector<std::pair<DateSectionKind, Barrels>> groups;
        for (const auto& barrel : matchingFiltered) {
            const QDateTime date = toDateTime(barrelDate(*barrel, key));
            // Without a dateSectionKind callback, the kind is built directly from the date.
            DateSectionKind kind = inputs.dateSectionKind ? inputs.dateSectionKind(date) : DateSectionKind(date);
            // Groups are found by linear search and first kept in order of first appearance.
            // sortDateSections then reorders them.
            auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == kind; });
            if (found == groups.end())
                groups.emplace_back(std::move(kind), Barrels { barrel });
            else
                found->second.push_back(barrel);
        }
        sortDateSections(groups);
        const auto titled = dateSectionsWithSortedProjects(groups, key);
        for (std::size_t i = 0; i < titled.size(); ++i)
            result.sections.push_back(makeDateSection(int(i), titled[i].first, titled[i].second, highlights,
                result.hasFocusArea, inputs.canUpdateWorkspaceSections, result.indexPaths));
        break;
    }
    case 2:
        for (auto& section : makeLetterSections(matchingFiltered, result.hasFocusArea,
                 inputs.canUpdateWorkspaceSections, result.indexPaths, true))
            result.sections.push_back(std::move(section));
        break;
    default:
        appendWorkspaceSections(inputs, orderedByIdentifier, matchingByIdentifier, highlights, result);
        break;
    }
    // A focus area alone still counts as empty. For example, a focus area and no other sections
    // gives a size of 1, which is at most 1, so the result is empty.
    result.isEmpty = result.sections.size() <= (result.hasFocusArea ? 1u : 0u);
    return result;
}

int projectDropIndex(std::vector<IndexPath> dragged, const IndexPath& destination)
{
    // Each dragged row above the destination in the same section shifts the target up one. For
    // dragged (0,1) and (0,3) dropped at (0,5), the target goes 5 → 4 → 3. The result is never
    // below 0.
    std::sort(dragged.begin(), dragged.end());
    int target = destination.item;
    for (auto path = dragged.rbegin(); path != dragged.rend(); ++path)
        if (path->section == destination.section && path->item < target)
            --target;
    return std::max(target, 0);
}

QString individualProjectsTitle()
{
    // These section strings are returned as literals, not through tr().
    return QStringLiteral("Individual Projects");
}

QString individualProjectsDescription()
{
    return QStringLiteral("Individual projects that are not assigned to a section.");
}

QString missingSectionDescription()
{
    return QStringLiteral("Add a _markdown_ flavored description and tell the story of this section.");
}

} // namespace Moxary::ProjectsListContent
