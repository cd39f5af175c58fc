/*
 * Edits a barrel's loaded text-style list and the styles in it, and announces each edit through
 * the given notification centre. Insertions and removals go through the shared indexed-list
 * helpers and post a list-change notice on the barrel. Attribute edits change the style object in
 * place and post a style-change notice naming the changed key paths. Every edit first checks that
 * the list is loaded, and attribute edits also check that some listed style counts the same as the
 * given one, so a style outside the list is left untouched and nothing is posted. Inserting also
 * prunes the barrel's suggested styles that the new styles stand for.
 */
#include "Barrel+TextStyleModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>

#include <algorithm>

namespace Moxary::BarrelTextStyles {

namespace {

// Adapts the model library's sameness test to the matcher shape that removeMatching takes.
bool isSame(const Quendle::TextStyle& listed, const Quendle::TextStyle& style)
{
    return listed.isSame(style);
}

bool isListed(const Quendle::Barrel& barrel, const Quendle::BarrelTextStyle& style)
{
    // An unloaded (null) list lists nothing, so attribute edits on an unloaded barrel do nothing
    // and post nothing.
    return barrel.textStyles
        && std::any_of(barrel.textStyles->cbegin(), barrel.textStyles->cend(),
            [&style](const auto& listed) { return listed->isSame(style); });
}

void postStyleChange(
    NotificationCenter& center, const Quendle::BarrelTextStyle& style, const QStringList& keyPaths)
{
    ModelChangeNotification::post(center, barrelTextStyleDidChangeNotification, keyPaths, &style);
}

// Whether a suggestion stands for the style: by source identifier when the style has one, else
// by its attributes.
bool standsFor(
    const Quendle::Barrel::CandidateTextStyle& candidate, const Quendle::BarrelTextStyle& style)
{
    if (style.sourceIdentifier())
        return candidate.sourceIdentifier == style.sourceIdentifier();
    // A suggestion without a text style never stands for a style that lacks a source identifier.
    return candidate.textStyle && candidate.textStyle->isSame(style);
}

} // namespace

void insertTextStyles(Quendle::Barrel& barrel, const std::vector<IndexedTextStyle>& styles,
    NotificationCenter& center)
{
    // No notification at all for an empty batch or an unloaded list.
    if (styles.empty() || !barrel.textStyles)
        return;
    const std::size_t landed = insertIndexed(*barrel.textStyles, styles);
    postIndexedListChange(center, BarrelNotification::textStylesDidChange, &barrel,
        ChangeType::insert, styles.size(), landed);
    if (!barrel.candidateTextStyles)
        return;
    auto& candidates = *barrel.candidateTextStyles;
    const std::size_t before = candidates.size();
    // Every inserted style prunes its own suggestions; the size is compared only afterwards, so
    // the barrel is announced once, and only when at least one suggestion went.
    for (const auto& [style, index] : styles) {
        std::erase_if(
            candidates, [&style](const auto& candidate) { return standsFor(candidate, *style); });
    }
    if (candidates.size() < before) {
        ModelChangeNotification::post(center, BarrelNotification::didChange,
            QStringList { BarrelNotification::KeyPath::candidateTextStyles }, &barrel);
    }
}

void insertTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, std::size_t start,
    NotificationCenter& center)
{
    // Pairs the styles with positions through consecutive from start, then inserts them as above.
    insertTextStyles(barrel, consecutive(styles, start), center);
}

std::optional<std::vector<IndexedTextStyle>> removeTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles,
    NotificationCenter& center)
{
    if (!barrel.textStyles)
        return std::nullopt;
    const auto removed = removeMatching(*barrel.textStyles, styles, isSame);
    // Posted also when nothing matched, with a count of zero and position zero; otherwise the
    // position is that of the first removed pair.
    postIndexedListChange(center, BarrelNotification::textStylesDidChange, &barrel,
        ChangeType::remove, removed.size(), removed.empty() ? 0 : removed.front().index);
    return removed;
}

std::optional<std::size_t> removeTextStyle(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, NotificationCenter& center)
{
    const auto removed = removeTextStyles(barrel, { style }, center);
    // An unloaded list and a style that was not found both give nothing.
    if (!removed || removed->empty())
        return std::nullopt;
    return removed->front().index;
}

void updateTextStyle(Quendle::Barrel& barrel, Quendle::BarrelTextStyle& style,
    const Quendle::BarrelTextStyle& values, NotificationCenter& center)
{
    if (!isListed(barrel, style))
        return;
    QStringList changed;
    // Assigns and records the key path only when the value differs, so the notice names just what
    // changed, in this fixed order.
    const auto copy = [&](bool differs, const char* keyPath, auto assign) {
        if (!differs)
            return;
        assign();
        changed += QLatin1String(keyPath);
    };
    copy(style.name() != values.name(), "name", [&] { style.setName(values.name()); });
    copy(style.fontName() != values.fontName(), "fontName",
        [&] { style.setFontName(values.fontName()); });
    copy(style.fontSize() != values.fontSize(), "fontSize",
        [&] { style.setFontSize(values.fontSize()); });
    copy(style.lineHeight() != values.lineHeight(), "lineHeight",
        [&] { style.setLineHeight(values.lineHeight()); });
    copy(style.letterSpacing() != values.letterSpacing(), "letterSpacing",
        [&] { style.setLetterSpacing(values.letterSpacing()); });
    copy(style.alignment() != values.alignment(), "alignment",
        [&] { style.setAlignment(values.alignment()); });
    // Colours compare by components, so a different colour object with the same channels is not
    // copied.
    copy(!hasEqualComponents(style.color(), values.color()), "color",
        [&] { style.setColor(values.color()); });
    copy(style.fontVariationSettings() != values.fontVariationSettings(), "fontVariationSettings",
        [&] { style.setFontVariationSettings(values.fontVariationSettings()); });
    postStyleChange(center, style, changed);
}

void setTextStyleName(Quendle::Barrel& barrel, const std::string& name,
    Quendle::BarrelTextStyle& style, NotificationCenter& center)
{
    if (!isListed(barrel, style))
        return;
    // Set and announced even when the name is unchanged.
    style.setName(name);
    postStyleChange(center, style, QStringList { QStringLiteral("name") });
}

void setTextStyleColor(Quendle::Barrel& barrel, std::shared_ptr<Quendle::Color> color,
    Quendle::BarrelTextStyle& style, NotificationCenter& center)
{
    if (!isListed(barrel, style))
        return;
    style.setColor(std::move(color));
    postStyleChange(center, style, QStringList { QStringLiteral("color") });
}

} // namespace Moxary::BarrelTextStyles
