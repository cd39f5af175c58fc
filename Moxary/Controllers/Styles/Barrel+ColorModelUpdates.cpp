/*
 * Edits a barrel's loaded colour list and its suggested colours, and posts change notifications on
 * the given center after each edit. Colours are found by comparing values through hasEqualValues,
 * so callers may pass copies instead of the listed objects. Insertions and value updates hand the
 * affected colours to updateCandidateColors. That function runs the one reconciler installed
 * through setCandidateColorReconciler and then announces the candidate key path. Removals do not
 * reconcile. The list edits do nothing while the barrel's colours are not loaded.
 */
#include "Barrel+ColorModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>

#include <algorithm>

namespace Moxary::BarrelColors {

namespace {

// A function-local static, so one reconciler serves every barrel and every center. It starts
// empty, and updateCandidateColors treats an empty reconciler as "keep the suggestions unchanged".
CandidateColorReconciler& reconciler()
{
    static CandidateColorReconciler installed;
    return installed;
}

// This is a value match, not a pointer match: a copy with the same six values counts as listed. It
// returns false when the colour list is not loaded.
bool isListed(const Quendle::Barrel& barrel, const Quendle::BarrelColor& color)
{
    return barrel.colors
        && std::any_of(barrel.colors->cbegin(), barrel.colors->cend(),
            [&color](const auto& listed) { return hasEqualValues(*listed, color); });
}

// Only the candidateColors key path is announced, whether or not the reconciliation changed
// anything.
void postCandidatesChange(NotificationCenter& center, Quendle::Barrel& barrel)
{
    ModelChangeNotification::post(center, BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::candidateColors }, &barrel);
}

} // namespace

bool hasEqualValues(const Quendle::BarrelColor& lhs, const Quendle::BarrelColor& rhs)
{
    return lhs.sourceIdentifier() == rhs.sourceIdentifier() && lhs.name() == rhs.name()
        && lhs.red() == rhs.red() && lhs.green() == rhs.green() && lhs.blue() == rhs.blue()
        && lhs.alpha() == rhs.alpha();
}

void insertIndexedColors(
    Quendle::Barrel& barrel, const std::vector<IndexedColor>& colors, NotificationCenter& center)
{
    // An empty batch posts nothing and leaves the suggestions unreconciled.
    if (colors.empty() || !barrel.colors)
        return;
    // The notification carries the position that insertIndexed returns, because requested
    // positions may be clamped to the list.
    const std::size_t landed = insertIndexed(*barrel.colors, colors);
    postIndexedListChange(center, BarrelNotification::colorsDidChange, &barrel, ChangeType::insert,
        colors.size(), landed);
    // Only the colours inserted here go to the reconciliation, not the whole list.
    std::vector<std::shared_ptr<Quendle::BarrelColor>> inserted;
    inserted.reserve(colors.size());
    for (const auto& indexed : colors)
        inserted.push_back(indexed.element);
    updateCandidateColors(barrel, inserted, center);
}

void insertColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, std::size_t start,
    NotificationCenter& center)
{
    insertIndexedColors(barrel, consecutive(colors, start), center);
}

std::optional<std::vector<IndexedColor>> removeColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, bool notify,
    NotificationCenter& center)
{
    if (!barrel.colors)
        return std::nullopt;
    // removeMatching uses the value comparison, so a passed colour removes a listed colour with
    // equal values even when they are different objects.
    const auto removed = removeMatching(*barrel.colors, colors, hasEqualValues);
    // With notify false nothing is posted; moveColors relies on this to keep the removal half of a
    // move silent.
    if (notify) {
        postIndexedListChange(center, BarrelNotification::colorsDidChange, &barrel,
            ChangeType::remove, removed.size(), removed.empty() ? 0 : removed.front().index);
    }
    return removed;
}

std::optional<std::size_t> removeColor(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool notify, NotificationCenter& center)
{
    // Returns nullopt both when the colours are not loaded and when no listed colour matches.
    const auto removed = removeColors(barrel, { color }, notify, center);
    if (!removed || removed->empty())
        return std::nullopt;
    return removed->front().index;
}

void updateColor(Quendle::Barrel& barrel, Quendle::BarrelColor& color,
    const Quendle::BarrelColor& values, NotificationCenter& center)
{
    // The check uses the colour's current values. If they match nothing in the list, the colour is
    // left untouched and nothing is posted.
    if (!isListed(barrel, color))
        return;
    // All six values are copied before the notification, so observers read the new state.
    color.setName(values.name());
    color.setSourceIdentifier(values.sourceIdentifier());
    color.setRed(values.red());
    color.setGreen(values.green());
    color.setBlue(values.blue());
    color.setAlpha(values.alpha());
    ModelChangeNotification::post(center, barrelColorDidChangeNotification,
        QStringList { QStringLiteral("name"), QStringLiteral("sourceIdentifier"),
            QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
            QStringLiteral("alpha") },
        &color);
    // The listed object itself: the reconciliation may keep it.
    const auto listed = std::find_if(barrel.colors->cbegin(), barrel.colors->cend(),
        [&color](const auto& element) { return element.get() == &color; });
    // When `color` is a copy rather than the listed object, a fresh shared copy of its new values
    // goes to the reconciliation instead.
    if (listed != barrel.colors->cend())
        updateCandidateColors(barrel, { *listed }, center);
    else
        updateCandidateColors(barrel, { std::make_shared<Quendle::BarrelColor>(color) }, center);
}

void moveColors(
    Quendle::Barrel& barrel, const std::vector<IndexedColor>& targets, NotificationCenter& center)
{
    if (!barrel.colors)
        return;
    // Targets are filtered first, so a colour not in the list is neither removed nor reinserted.
    std::vector<IndexedColor> kept;
    for (const auto& target : targets) {
        if (isListed(barrel, *target.element))
            kept.push_back(target);
    }
    // Every removal finishes before any insertion, so each target index refers to the list with
    // all moved colours taken out. Example: with A B C, moving A to 2 first gives B C, and
    // inserting at 2 then gives B C A.
    for (const auto& target : kept)
        removeColors(barrel, { target.element }, false, center);
    // Each target is inserted separately, which gives one notification and one reconciliation per
    // colour.
    for (const auto& target : kept)
        insertColors(barrel, { target.element }, target.index, center);
}

void setCandidateColorReconciler(CandidateColorReconciler installed)
{
    // Replaces any earlier reconciler for all barrels. An empty function restores the default of
    // keeping suggestions unchanged.
    reconciler() = std::move(installed);
}

void updateCandidateColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& changed, NotificationCenter& center)
{
    // Both the colours and the suggestions must be loaded; otherwise there is neither a
    // reconciliation nor a notification.
    if (!barrel.colors || !barrel.candidateColors)
        return;
    // With no reconciler installed the suggestions stay as they are, but the notification is still
    // posted.
    if (const auto& reconcile = reconciler())
        barrel.candidateColors = reconcile(barrel, *barrel.candidateColors, changed);
    postCandidatesChange(center, barrel);
}

void setCandidateColors(Quendle::Barrel& barrel,
    std::vector<std::shared_ptr<Quendle::Color>> candidates, NotificationCenter& center)
{
    if (!barrel.colors)
        return;
    // Replaces the suggestions wholesale without running the reconciler, even if they were not
    // loaded before.
    barrel.candidateColors = std::move(candidates);
    postCandidatesChange(center, barrel);
}

} // namespace Moxary::BarrelColors
