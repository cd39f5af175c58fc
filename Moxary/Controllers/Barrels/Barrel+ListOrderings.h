#pragma once

#include <Moxary/Foundation/DateSectionKind.h>

#include <Quendle/Barrel.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The orderings of the dashboard lists. Every one is stable: where a list is sorted twice, the
// second key decides and the first breaks its ties.
namespace Moxary {

enum class BarrelDateKey { createDate, updateDate };

Quendle::Date barrelDate(const Quendle::Barrel& barrel, BarrelDateKey key);

// Negative, zero or positive as a file listing orders two names: letter case ignored, runs of
// digits by their value ("Project 9" before "Project 10").
int compareListingNames(const QString& name, const QString& other);

template <class B> void sortNewestFirst(std::vector<std::shared_ptr<B>>& barrels, BarrelDateKey key)
{
    std::stable_sort(barrels.begin(), barrels.end(),
        [key](const auto& a, const auto& b) { return barrelDate(*a, key) > barrelDate(*b, key); });
}

template <class B> void sortByName(std::vector<std::shared_ptr<B>>& barrels)
{
    std::vector<std::pair<QString, std::shared_ptr<B>>> named;
    named.reserve(barrels.size());
    for (auto& barrel : barrels)
        named.emplace_back(QString::fromStdString(barrel->name), std::move(barrel));
    std::stable_sort(named.begin(), named.end(),
        [](const auto& a, const auto& b) { return compareListingNames(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < named.size(); ++i)
        barrels[i] = std::move(named[i].second);
}

// Groups keyed by the letter their names start with ("#" for other names).
template <class B> void sortLetterGroups(std::vector<std::pair<QString, std::vector<std::shared_ptr<B>>>>& groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const auto& a, const auto& b) { return compareListingNames(a.first, b.first) < 0; });
}

template <class B> void sortDateSections(std::vector<std::pair<DateSectionKind, std::vector<std::shared_ptr<B>>>>& groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const auto& a, const auto& b) { return a.first.date > b.first.date; });
}

// Each group under its title, its barrels newest first on `key`; the groups keep their order.
template <class B>
std::vector<std::pair<QString, std::vector<std::shared_ptr<B>>>> dateSectionsWithSortedProjects(
    const std::vector<std::pair<DateSectionKind, std::vector<std::shared_ptr<B>>>>& groups, BarrelDateKey key)
{
    std::vector<std::pair<QString, std::vector<std::shared_ptr<B>>>> result;
    result.reserve(groups.size());
    for (const auto& [kind, barrels] : groups) {
        auto sorted = barrels;
        sortNewestFirst(sorted, key);
        result.emplace_back(kind.name, std::move(sorted));
    }
    return result;
}

// Items by the last update of the barrel each holds, newest first. `barrelOf(item)` gives a
// `const Quendle::Barrel*`, null for an item without barrel (an empty or loading cell): such an
// item keeps its place and the items on either side of it are ordered among themselves only.
template <class Item, class BarrelOf> void sortItemsByUpdateDate(std::vector<Item>& items, BarrelOf barrelOf)
{
    auto runStart = items.begin();
    while (runStart != items.end()) {
        auto runEnd = std::find_if(runStart, items.end(), [&](const Item& item) { return barrelOf(item) == nullptr; });
        std::stable_sort(runStart, runEnd, [&](const Item& a, const Item& b) {
            return barrelOf(a)->updateDate > barrelOf(b)->updateDate;
        });
        runStart = runEnd == items.end() ? runEnd : std::next(runEnd);
    }
}

// The items whose barrel the signed-in user has joined first; items without barrel count as not
// joined. Stable, so a previous order survives inside both parts.
template <class Item, class IsJoined> void sortItemsByMembership(std::vector<Item>& items, IsJoined isJoined)
{
    std::stable_partition(items.begin(), items.end(), [&](const Item& item) { return isJoined(item); });
}

} // namespace Moxary
