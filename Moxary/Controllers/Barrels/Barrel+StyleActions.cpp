#include "Barrel+StyleActions.h"

#include "BarrelNotification.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Styleguide.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

void postListChange(Quendle::Barrel& barrel, const QString& name, qsizetype inserted, qsizetype at,
    NotificationCenter& center)
{
    if (inserted == 1)
        ModelChangeNotification::post(center, name, ChangeType::insert, at, {}, &barrel);
    else
        ModelChangeNotification::post(center, name, ChangeType::reload, std::nullopt, {}, &barrel);
}

template <class T>
qsizetype insertInto(std::optional<std::vector<std::shared_ptr<T>>>& list,
    const std::vector<std::shared_ptr<T>>& items, qsizetype index)
{
    if (!list)
        list.emplace();
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->size()));
    list->insert(list->begin() + at, items.begin(), items.end());
    return at;
}

bool differ(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() != b.has_value() || (a && std::abs(*a - *b) >= 0.0001);
}

} // namespace

void insertColors(Quendle::Barrel& barrel, const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors,
    qsizetype index, NotificationCenter& center)
{
    const qsizetype at = insertInto(barrel.colors, colors, index);
    postListChange(barrel, BarrelNotification::colorsDidChange, static_cast<qsizetype>(colors.size()), at, center);
}

std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, qsizetype>> removeColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, bool notify, NotificationCenter& center)
{
    std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, qsizetype>> removed;
    if (!barrel.colors)
        return removed;
    auto& list = *barrel.colors;
    for (qsizetype i = 0; i < static_cast<qsizetype>(list.size());) {
        if (std::find(colors.begin(), colors.end(), list[i]) != colors.end()) {
            removed.emplace_back(list[i], i + static_cast<qsizetype>(removed.size()));
            list.erase(list.begin() + i);
        } else {
            ++i;
        }
    }
    if (notify)
        ModelChangeNotification::post(center, BarrelNotification::colorsDidChange, ChangeType::reload,
            std::nullopt, {}, &barrel);
    return removed;
}

void insertTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, qsizetype index, NotificationCenter& center)
{
    const qsizetype at = insertInto(barrel.textStyles, styles, index);
    postListChange(barrel, BarrelNotification::textStylesDidChange, static_cast<qsizetype>(styles.size()), at, center);
}

void removeTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, NotificationCenter& center)
{
    if (!barrel.textStyles)
        return;
    std::erase_if(*barrel.textStyles, [&](const auto& held) {
        return std::any_of(styles.begin(), styles.end(), [&](const auto& style) { return held->isSame(*style); });
    });
    ModelChangeNotification::post(center, BarrelNotification::textStylesDidChange, ChangeType::reload,
        std::nullopt, {}, &barrel);
}

std::shared_ptr<Quendle::BarrelTextStyle> scaled(
    const Quendle::BarrelTextStyle& style, std::optional<double> from, std::optional<double> to)
{
    auto copy = std::make_shared<Quendle::BarrelTextStyle>(style);
    const double factor = from && to && *from != 0 ? *to / *from : 1;
    copy->setFontSize(style.fontSize() * factor);
    if (style.lineHeight())
        copy->setLineHeight(*style.lineHeight() * factor);
    if (style.letterSpacing())
        copy->setLetterSpacing(*style.letterSpacing() * factor);
    return copy;
}

void transferColors(const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors,
    Quendle::Styleguide& styleguide, Quendle::Barrel& from, NotificationCenter& center)
{
    if (!styleguide.colors)
        return;
    const auto held = *styleguide.colors;
    removeColors(from, colors, true, center);
    std::vector<std::shared_ptr<Quendle::BarrelColor>> added;
    for (const auto& color : colors) {
        const bool present = std::any_of(held.begin(), held.end(), [&](const auto& existing) {
            return (existing->sourceIdentifier() || !color->sourceIdentifier()) && color->isSame(*existing);
        });
        if (!present)
            added.push_back(color);
    }
    if (!added.empty())
        insertColors(styleguide, added, static_cast<qsizetype>(styleguide.colors->size()), center);
}

void transferTextStyles(const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles,
    Quendle::Styleguide& styleguide, Quendle::Barrel& from, NotificationCenter& center)
{
    if (!styleguide.textStyles)
        return;
    const auto held = *styleguide.textStyles;
    removeTextStyles(from, styles, center);
    const bool rescale = differ(from.densityScale, styleguide.densityScale);
    std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> added;
    for (const auto& given : styles) {
        const auto style = rescale ? scaled(*given, from.densityScale, styleguide.densityScale) : given;
        const bool present = std::any_of(held.begin(), held.end(), [&](const auto& existing) {
            if (style->sourceIdentifier())
                return existing->sourceIdentifier() == style->sourceIdentifier();
            return existing->isSame(*style);
        });
        if (!present)
            added.push_back(style);
    }
    if (!added.empty())
        insertTextStyles(styleguide, added, static_cast<qsizetype>(styleguide.textStyles->size()), center);
}

} // namespace Moxary
