#include "Barrel+ColorModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>

#include <algorithm>

namespace Moxary::BarrelColors {

namespace {

CandidateColorReconciler& reconciler()
{
    static CandidateColorReconciler installed;
    return installed;
}

using Colors = std::vector<std::shared_ptr<Quendle::BarrelColor>>;

Colors::iterator findEqual(Colors& colors, const Quendle::BarrelColor& color)
{
    return std::find_if(colors.begin(), colors.end(),
        [&color](const auto& listed) { return hasEqualValues(*listed, color); });
}

void postListChange(NotificationCenter& center, Quendle::Barrel& barrel, ChangeType type,
    std::optional<std::size_t> index)
{
    ModelChangeNotification::post(center, BarrelNotification::colorsDidChange, type,
        index ? std::optional<qint64>(static_cast<qint64>(*index)) : std::nullopt, {}, &barrel);
}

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
    if (colors.empty() || !barrel.colors)
        return;
    auto sorted = colors;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const IndexedColor& lhs, const IndexedColor& rhs) { return lhs.index < rhs.index; });
    auto& list = *barrel.colors;
    std::size_t landed = 0;
    for (const auto& [color, index] : sorted) {
        landed = std::min(index, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(landed), color);
    }
    if (colors.size() == 1)
        postListChange(center, barrel, ChangeType::insert, landed);
    else
        postListChange(center, barrel, ChangeType::reload, std::nullopt);
    updateCandidateColors(barrel, center);
}

void insertColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, std::size_t start,
    NotificationCenter& center)
{
    std::vector<IndexedColor> indexed;
    indexed.reserve(colors.size());
    for (std::size_t offset = 0; offset < colors.size(); ++offset)
        indexed.push_back({ colors[offset], start + offset });
    insertIndexedColors(barrel, indexed, center);
}

std::optional<std::vector<IndexedColor>> removeColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, bool notify,
    NotificationCenter& center)
{
    if (!barrel.colors)
        return std::nullopt;
    Colors starting = *barrel.colors;
    Colors working = starting;
    std::vector<IndexedColor> removed;
    for (const auto& color : colors) {
        const auto found = findEqual(starting, *color);
        if (found == starting.end())
            continue;
        if (const auto listed = findEqual(working, *color); listed != working.end())
            working.erase(listed);
        removed.push_back({ color, static_cast<std::size_t>(found - starting.begin()) });
    }
    barrel.colors = std::move(working);
    if (notify) {
        if (removed.size() == 1)
            postListChange(center, barrel, ChangeType::remove, removed.front().index);
        else
            postListChange(center, barrel, ChangeType::reload, std::nullopt);
    }
    return removed;
}

std::optional<std::size_t> removeColor(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool notify, NotificationCenter& center)
{
    const auto removed = removeColors(barrel, { color }, notify, center);
    if (!removed || removed->empty())
        return std::nullopt;
    return removed->front().index;
}

void updateColor(Quendle::Barrel& barrel, Quendle::BarrelColor& color,
    const Quendle::BarrelColor& values, NotificationCenter& center)
{
    if (!barrel.colors || findEqual(*barrel.colors, color) == barrel.colors->end())
        return;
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
    updateCandidateColors(barrel, center);
}

void moveColors(
    Quendle::Barrel& barrel, const std::vector<IndexedColor>& targets, NotificationCenter& center)
{
    if (!barrel.colors)
        return;
    std::vector<IndexedColor> kept;
    for (const auto& target : targets) {
        if (findEqual(*barrel.colors, *target.color) != barrel.colors->end())
            kept.push_back(target);
    }
    for (const auto& target : kept)
        removeColors(barrel, { target.color }, false, center);
    for (const auto& target : kept)
        insertColors(barrel, { target.color }, target.index, center);
}

void setCandidateColorReconciler(CandidateColorReconciler installed)
{
    reconciler() = std::move(installed);
}

void updateCandidateColors(Quendle::Barrel& barrel, NotificationCenter& center)
{
    if (!barrel.colors || !barrel.candidateColors)
        return;
    if (const auto& reconcile = reconciler())
        barrel.candidateColors = reconcile(barrel, *barrel.candidateColors);
    postCandidatesChange(center, barrel);
}

void setCandidateColors(Quendle::Barrel& barrel,
    std::vector<std::shared_ptr<Quendle::Color>> candidates, NotificationCenter& center)
{
    if (!barrel.colors)
        return;
    barrel.candidateColors = std::move(candidates);
    postCandidatesChange(center, barrel);
}

} // namespace Moxary::BarrelColors
