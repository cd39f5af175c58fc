/*
 * Moves colours and text styles from a barrel into a styleguide. Each transfer removes the given
 * styles from the barrel through the style model updates. It then appends to the styleguide's list
 * only those the list did not already hold, comparing against a copy of the list taken first. Text
 * styles are rescaled first when the barrel's and the styleguide's densities differ.
 */
#include "Barrel+StyleActions.h"

#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Styleguide.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// Densities differ when exactly one is known, or when both are known and lie 0.0001 or more apart.
bool differ(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() != b.has_value() || (a && std::abs(*a - *b) >= 0.0001);
}

} // namespace

std::shared_ptr<Quendle::BarrelTextStyle> scaled(
    const Quendle::BarrelTextStyle& style, std::optional<double> from, std::optional<double> to)
{
    auto copy = std::make_shared<Quendle::BarrelTextStyle>(style);
    // Example: from 2 to 3 gives a factor of 1.5, so size 16 becomes 24 and line height 20 becomes
    // 30. A missing density or a zero source density keeps the factor at 1.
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
    // The snapshot is taken before any edit. Colours in the same batch are not checked against
    // each other, so duplicates within the batch are all added.
    const auto held = *styleguide.colors;
    // The list edits of the style model updates: the moved colours stop being suggested too.
    BarrelColors::removeColors(from, colors, true, center);
    std::vector<std::shared_ptr<Quendle::BarrelColor>> added;
    for (const auto& color : colors) {
        const bool present = std::any_of(held.begin(), held.end(), [&](const auto& existing) {
            // A colour with a source identifier counts as present only against a held colour that
            // has one too.
            return (existing->sourceIdentifier() || !color->sourceIdentifier()) && color->isSame(*existing);
        });
        if (!present)
            added.push_back(color);
    }
    if (!added.empty())
        BarrelColors::insertColors(styleguide, added, styleguide.colors->size(), center);
}

void transferTextStyles(const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles,
    Quendle::Styleguide& styleguide, Quendle::Barrel& from, NotificationCenter& center)
{
    if (!styleguide.textStyles)
        return;
    const auto held = *styleguide.textStyles;
    BarrelTextStyles::removeTextStyles(from, styles, center);
    const bool rescale = differ(from.densityScale, styleguide.densityScale);
    std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> added;
    for (const auto& given : styles) {
        // Each style is compared and inserted in its rescaled form, so a check by value uses the
        // target density.
        const auto style = rescale ? scaled(*given, from.densityScale, styleguide.densityScale) : given;
        const bool present = std::any_of(held.begin(), held.end(), [&](const auto& existing) {
            // With a source identifier, the identifiers alone decide; otherwise the values do.
            if (style->sourceIdentifier())
                return existing->sourceIdentifier() == style->sourceIdentifier();
            return existing->isSame(*style);
        });
        if (!present)
            added.push_back(style);
    }
    if (!added.empty())
        BarrelTextStyles::insertTextStyles(styleguide, added, styleguide.textStyles->size(), center);
}

} // namespace Moxary
