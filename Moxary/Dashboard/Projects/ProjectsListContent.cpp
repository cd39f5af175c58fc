/*
 * Turns the barrels of one source into the projects list's items. orderedProjects drops null
 * barrels, sorts them by the effective sorting and removes non-active ones unless archived
 * projects are shown. projectsByIdentifier indexes the barrels that pass the status filter, so
 * that sectionItem can look up each identifier a workspace section names, falling back to a
 * loading card. cardItem attaches the search highlights by identifier, pinnedAreaItems mixes
 * placeholders into the pinned cards, and letterGroups buckets barrels by the first character of
 * their name.
 */
#include "ProjectsListContent.h"

#include <Moxary/Controllers/Barrels/Barrel+ListOrderings.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary::ProjectsListContent {

namespace {

// The values are the stored numbers; effectiveSorting's range check relies on them running 0 to 3
// without gaps.
enum SortingType : qint64 { created = 0, updated = 1, byName = 2, sections = 3 };

// Example: a stored 7 fails the range check, so the personal space gets 0 (created) and a
// workspace gets 3 (sections); an absent value takes the same fallback.
qint64 effectiveSorting(std::optional<qint64> sortingType, bool isPersonalSpace)
{
    if (sortingType && *sortingType >= created && *sortingType <= sections)
        return *sortingType;
    return isPersonalSpace ? created : sections;
}

// The signed-in user's membership of the item's barrel: none when the item has no barrel or the
// user is not a member; otherwise whether that member holds a role.
std::optional<bool> memberHasRole(const Item& item, const Quendle::Identifier& userIdentifier)
{
    if (!item.barrel)
        return std::nullopt;
    // The first member whose user matches decides; null members and members without a user are
    // skipped.
    for (const auto& member : item.barrel->members())
        if (member && member->user && member->user->identifier == userIdentifier)
            return member->role.has_value();
    return std::nullopt;
}

} // namespace

// The barrel must be non-null, since its identifier is read directly. The highlight fields stay
// absent, not empty or false, when the search recorded nothing for this identifier.
Item cardItem(const std::shared_ptr<Quendle::Barrel>& barrel, const SearchHighlights& highlights)
{
    Item item { Item::Kind::normal, barrel, std::nullopt, std::nullopt };
    if (auto found = highlights.ranges.find(barrel->identifier); found != highlights.ranges.end())
        item.highlightRanges = found->second;
    if (auto found = highlights.typeHighlights.find(barrel->identifier); found != highlights.typeHighlights.end())
        item.shouldHighlightType = found->second;
    return item;
}

Barrels orderedProjects(Barrels barrels, std::optional<qint64> sortingType, bool isPersonalSpace, bool showsArchived)
{
    // Nulls go first so neither the sorts nor the status filter below dereference a null barrel.
    std::erase(barrels, nullptr);
    switch (effectiveSorting(sortingType, isPersonalSpace)) {
    case created:
        sortNewestFirst(barrels, BarrelDateKey::createDate);
        break;
    case updated:
        sortNewestFirst(barrels, BarrelDateKey::updateDate);
        break;
    case byName:
        sortByName(barrels);
        break;
    // Sections sorting, including any value normalised to it, keeps the incoming order.
    default:
        break;
    }
    // Filtering after sorting keeps the survivors in sorted order; any status other than active
    // counts as hidden.
    if (!showsArchived)
        std::erase_if(barrels, [](const auto& barrel) { return barrel->status != Quendle::Barrel::Status::active; });
    return barrels;
}

QString sortingEventName(std::optional<qint64> sortingType, bool isPersonalSpace)
{
    switch (effectiveSorting(sortingType, isPersonalSpace)) {
    case created:
        return QStringLiteral("created");
    case updated:
        return QStringLiteral("updated");
    case byName:
        return QStringLiteral("name");
    default:
        return QStringLiteral("sections");
    }
}

// Counts UTF-16 code units: "ab" gives false and "abc" gives true.
bool isWordByWordQuery(const QString& query)
{
    return query.size() > 2;
}

std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>> projectsByIdentifier(
    const Barrels& barrels, const Quendle::WorkflowStatus* selectedStatus)
{
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>> result;
    // Null barrels are skipped; with a duplicate identifier the later barrel overwrites the
    // earlier one.
    for (const auto& barrel : barrels)
        if (barrel && passesWorkflowStatusFilter(selectedStatus, barrel->workflowStatus.get()))
            result[barrel->identifier] = barrel;
    return result;
}

std::optional<Item> sectionItem(const Quendle::Identifier& identifier,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& projects,
    const SearchHighlights& highlights)
{
    auto found = projects.find(identifier);
    // An identifier mapped to a null barrel is treated like an absent one.
    if (found == projects.end() || !found->second)
        return std::nullopt;
    return cardItem(found->second, highlights);
}

std::optional<Item> sectionItem(const Quendle::Identifier& identifier,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>>& projects,
    const SearchHighlights& highlights, const MissingProjectContext& missing)
{
    if (auto item = sectionItem(identifier, projects, highlights))
        return item;
    // While a search or status filter is active, an unlisted project may be filtered out on
    // purpose, so no loading card is shown for it.
    if (missing.isSearching || missing.isStatusFiltered)
        return std::nullopt;
    if (!missing.showsArchived && missing.archivedIdentifiers.contains(identifier))
        return std::nullopt;
    // A restricted member only gets loading cards for identifiers in their allowed set.
    if (missing.isRestrictedMember && !missing.restrictedMemberIdentifiers.contains(identifier))
        return std::nullopt;
    // The loading card has no barrel; only the identifier's place in the section is kept.
    return Item { Item::Kind::loading, nullptr, std::nullopt, std::nullopt };
}

bool isOrderedBeforeByMembership(const Item& a, const Item& b, const std::optional<Quendle::Identifier>& userIdentifier)
{
    if (!a.barrel || !userIdentifier)
        return false;
    // The check compares the optional against true, so no membership and membership without a role
    // both fail it. When both items hold a role the result is false in both directions, so a
    // stable sort keeps their order.
    if (memberHasRole(a, *userIdentifier) != true)
        return false;
    return memberHasRole(b, *userIdentifier) != true;
}

std::vector<Item> pinnedAreaItems(const Barrels& pinned, const std::map<int, std::shared_ptr<Quendle::Barrel>>& recentlyUnpinned)
{
    std::vector<Item> items;
    for (const auto& barrel : pinned)
        if (barrel)
            items.push_back(Item { Item::Kind::normal, barrel, std::nullopt, std::nullopt });
    // The map iterates by ascending place, so each insert sees the items placed before it.
    // Example: pinned A, B with {1: C, 5: D} gives A, C, B, then 5 is clamped to 3, giving A, C,
    // B, D.
    for (const auto& [place, barrel] : recentlyUnpinned) {
        if (!barrel)
            continue;
        // A negative place becomes 0.
        const auto at = std::clamp<std::size_t>(std::size_t(std::max(place, 0)), 0, items.size());
        items.insert(items.begin() + std::ptrdiff_t(at), Item { Item::Kind::placeholder, barrel, std::nullopt, std::nullopt });
    }
    return items;
}

std::optional<QString> letterKey(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    // A surrogate pair is combined into one code point so that letters outside the Basic
    // Multilingual Plane are tested whole; a lone high surrogate is tested as it is.
    const char32_t first = name.at(0).isHighSurrogate() && name.size() > 1
        ? QChar::surrogateToUcs4(name.at(0), name.at(1))
        : name.at(0).unicode();
    if (!QChar::isLetter(first))
        return QStringLiteral("#");
    // Example: "émile" gives "É", and "3D" gives "#".
    return QString::fromUcs4(&first, 1).toUpper();
}

std::vector<std::pair<QString, Barrels>> letterGroups(const Barrels& barrels, bool isSortedByName)
{
    std::vector<std::pair<QString, Barrels>> groups;
    // Maps each key to its group's position, so groups are created in order of first appearance
    // before sortLetterGroups reorders them.
    std::map<QString, std::size_t> groupIndex;
    for (const auto& barrel : barrels) {
        if (!barrel)
            continue;
        const auto key = letterKey(QString::fromStdString(barrel->name));
        // A barrel with an empty name ends up in no group.
        if (!key)
            continue;
        auto [position, isNew] = groupIndex.try_emplace(*key, groups.size());
        if (isNew)
            groups.emplace_back(*key, Barrels {});
        groups[position->second].second.push_back(barrel);
    }
    sortLetterGroups(groups);
    // Members already sorted by name keep their order; otherwise each group is sorted here.
    if (!isSortedByName)
        for (auto& [key, members] : groups)
            sortByName(members);
    return groups;
}

} // namespace Moxary::ProjectsListContent
