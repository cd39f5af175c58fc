#pragma once

#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/Barrel.h>
#include <Quendle/Identifier.h>
#include <Quendle/WorkflowStatus.h>

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The rules that turn the barrels of one source into the projects list's items: ordering, the
// archived and status filters, a workspace section's items, the membership-first order and the
// letter groups. No widgets; the list controller calls them on every reload.
namespace Moxary::ProjectsListContent {

using Barrels = std::vector<std::shared_ptr<Quendle::Barrel>>;

struct Item
{
    enum class Kind { normal, placeholder, empty, loading };

    Kind kind = Kind::empty;
    std::shared_ptr<Quendle::Barrel> barrel; // normal and placeholder only
    std::optional<QList<TextRange>> highlightRanges;
    std::optional<bool> shouldHighlightType;
};

// What a search pass found, keyed by barrel identifier.
struct SearchHighlights
{
    std::unordered_map<Quendle::Identifier, QList<TextRange>> ranges;
    std::unordered_map<Quendle::Identifier, bool> typeHighlights;
};

// The stored sorting choice: 0 created, 1 last updated, 2 name, 3 sections; absent or unknown
// values fall back to the source's default (sections for a workspace, created for the personal
// space). Archived barrels, and barrels without status, are dropped unless `showsArchived`.
Barrels orderedProjects(Barrels barrels, std::optional<qint64> sortingType, bool isPersonalSpace, bool showsArchived);

// The sorting as the search event names it.
QString sortingEventName(std::optional<qint64> sortingType, bool isPersonalSpace);

// Words are matched one by one only for queries longer than two characters.
bool isWordByWordQuery(const QString& query);

// The barrels that pass the status filter, by identifier (a later duplicate replaces the earlier).
std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>> projectsByIdentifier(
    const Barrels& barrels, const Quendle::WorkflowStatus* selectedStatus);

// What decides the card of a project a workspace section lists but the list does not hold.
struct MissingProjectContext
{
    bool isSearching = false;
    bool isStatusFiltered = false;
    bool showsArchived = false;
    std::unordered_set<Quendle::Identifier> archivedIdentifiers = {};
    bool isRestrictedMember = false;
    std::unordered_set<Quendle::Identifier> restrictedMemberIdentifiers = {};
};

// A project's card with its search highlights.
Item cardItem(const std::shared_ptr<Quendle::Barrel>& barrel, const SearchHighlights& highlights);

// A listed project's card; none for an identifier the list does not hold.
std::optional<Item> sectionItem(const Quendle::Identifier& identifier,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& projects,
    const SearchHighlights& highlights);

// As above, with a loading card for a project the section names but the list has not loaded,
// unless that project is hidden on purpose.
std::optional<Item> sectionItem(const Quendle::Identifier& identifier,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& projects,
    const SearchHighlights& highlights, const MissingProjectContext& missing);

// Items of projects where the signed-in user holds a role go first; a predicate for a stable sort.
bool isOrderedBeforeByMembership(const Item& a, const Item& b, const std::optional<Quendle::Identifier>& userIdentifier);

// The pinned area's items: the pinned barrels in their stored order, then a placeholder at the
// place each recently unpinned card had, by ascending place. A place beyond the end (more cards
// were unpinned than remain) puts the placeholder at the end.
std::vector<Item> pinnedAreaItems(const Barrels& pinned, const std::map<int, std::shared_ptr<Quendle::Barrel>>& recentlyUnpinned);

// The group a name falls in: its first character upper-cased when a letter (of any script), "#"
// otherwise, none for an empty name.
std::optional<QString> letterKey(const QString& name);

// The letter groups in listing order, each group's barrels by name. `isSortedByName` says the
// barrels come sorted by name already, so that the groups need no sorting of their own.
std::vector<std::pair<QString, Barrels>> letterGroups(const Barrels& barrels, bool isSortedByName = false);

} // namespace Moxary::ProjectsListContent
