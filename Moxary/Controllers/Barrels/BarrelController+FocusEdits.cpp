/*
 * Edits the per-source focus lists in m_focusBarrelItemsBySource and a per-source map of recently
 * unfocused barrels keyed by position. Inserts and removals go through writeLists and post
 * focusBarrelsDidChangeNotification with a change type, the index, and the barrel's address as a
 * QVariant. Focus edits only touch a source whose list already exists; a source with no list is
 * left as it is and nothing is posted.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"

#include <Quendle/Barrel.h>

#include <algorithm>
#include <map>

namespace Moxary {

void BarrelController::insertFocusBarrelItem(
    const std::shared_ptr<Quendle::Barrel>& barrel, qsizetype position, const BarrelSource& source)
{
    if (!barrel)
        return;
    const FocusBarrelItem item { barrel,
        classKind(*barrel).isProject() ? BarrelIdentifier::Kind::project : BarrelIdentifier::Kind::styleguide };
    const auto inserted = writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) -> std::optional<qsizetype> {
        const auto list = bySource.find(source);
        // With no list for the source, nothing is inserted, no source is set and no notification
        // is posted.
        if (list == bySource.end())
            return std::nullopt;
        // Out-of-range positions are clamped: -3 becomes 0, and 10 in a list of 4 becomes 4, an
        // append.
        const qsizetype at = std::clamp<qsizetype>(position, 0, static_cast<qsizetype>(list->second.size()));
        list->second.insert(list->second.begin() + at, item);
        return at;
    });
    if (!inserted)
        return;
    // The barrel's source is recorded only after the insert succeeded.
    setSource(*barrel, source);
    postListChange(focusBarrelsDidChangeNotification, source, ChangeType::insert, *inserted,
        QVariant::fromValue(static_cast<const void*>(barrel.get())));
}

std::optional<qsizetype> BarrelController::removeFocusBarrelItem(
    const std::shared_ptr<Quendle::Barrel>& barrel, bool asRemoval, bool postsNotification)
{
    if (!barrel)
        return std::nullopt;
    // The list is found through the source recorded on the barrel, so a barrel with no recorded
    // source yields std::nullopt.
    const auto barrelSource = source(*barrel);
    if (!barrelSource)
        return std::nullopt;
    const auto removed = writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) -> std::optional<qsizetype> {
        const auto list = bySource.find(*barrelSource);
        if (list == bySource.end())
            return std::nullopt;
        // Matches by identifier, so an item holding another object with the same identifier is
        // removed; only the first match goes.
        const auto found = std::find_if(list->second.begin(), list->second.end(),
            [&](const auto& item) { return item.barrel && item.barrel->identifier == barrel->identifier; });
        if (found == list->second.end())
            return std::nullopt;
        const auto at = static_cast<qsizetype>(found - list->second.begin());
        list->second.erase(found);
        return at;
    });
    // asRemoval chooses between a remove and a reload change, both at the index the item had.
    if (removed && postsNotification) {
        postListChange(focusBarrelsDidChangeNotification, *barrelSource,
            asRemoval ? ChangeType::remove : ChangeType::reload, *removed,
            QVariant::fromValue(static_cast<const void*>(barrel.get())));
    }
    // The index is returned even when no notification was posted.
    return removed;
}

void BarrelController::addFocusBarrelItem(const std::shared_ptr<Quendle::Barrel>& barrel, const BarrelSource& source)
{
    // At the limit the oldest item, at the front, is dropped without any notification of its own.
    if (isFocusLimitReached(source)) {
        writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) {
            const auto list = bySource.find(source);
            if (list != bySource.end() && !list->second.empty())
                list->second.erase(list->second.begin());
        });
    }
    // The count is read after trimming, so the insert below appends at the new end.
    const auto count = m_focusBarrelItemsBySource.read([&](const auto& bySource) -> std::optional<qsizetype> {
        const auto list = bySource.find(source);
        return list == bySource.end() ? std::nullopt : std::optional(static_cast<qsizetype>(list->second.size()));
    });
    // A source with no list gets nothing added.
    if (count)
        insertFocusBarrelItem(barrel, *count, source);
}

void BarrelController::rememberRecentlyUnfocusedBarrel(
    const std::shared_ptr<Quendle::Barrel>& barrel, int position, const BarrelSource& source)
{
    // A barrel already remembered at that position is overwritten.
    m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& bySource) { bySource[source][position] = barrel; });
}

void BarrelController::forgetRecentlyUnfocusedBarrel(int position, const BarrelSource& source)
{
    m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& bySource) {
        const auto entry = bySource.find(source);
        if (entry == bySource.end())
            return;
        // Positions above the forgotten one then move down by one: {1:A, 3:B, 4:C} with 3
        // forgotten becomes {1:A, 3:C}.
        entry->second.erase(position);
        // Ascending, so that each barrel moves into a place already vacated.
        const std::map<int, std::shared_ptr<Quendle::Barrel>> ordered(entry->second.begin(), entry->second.end());
        UnfocusedItems shifted;
        for (const auto& [at, remembered] : ordered)
            shifted[at > position ? at - 1 : at] = remembered;
        // A source left with nothing remembered loses its entry altogether.
        if (shifted.empty())
            bySource.erase(entry);
        else
            entry->second = std::move(shifted);
    });
}

} // namespace Moxary
