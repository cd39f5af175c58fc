/*
 * Finds a design colour among a barrel's colours and its ancestor styleguides' colours, formats
 * the name of a match, and cleans up a typed new name. findMatchingBarrelColor keeps the first
 * value match but goes on scanning for a source-identifier hit, which replaces that match and ends
 * the search. colorMatchName then shows an exact match, or else an opaque one.
 */
#include "InspectorColorMatch.h"

#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/Geometry.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

namespace {

bool matches(const Quendle::ColorRepresenting& color, const Quendle::BarrelColor& candidate,
    ColorMatchMode mode)
{
    switch (mode) {
    case ColorMatchMode::opaque:
        return color.isSameOpaque(candidate);
    case ColorMatchMode::opaqueToOpaque:
        // This mode also requires the candidate's alpha to be almost 1, so a half-transparent
        // styleguide colour is never offered here.
        return color.isSameOpaque(candidate) && Quendle::isAlmostEqual(candidate.alpha(), 1);
    case ColorMatchMode::exact:
        return color.isSame(candidate);
    }
    return false;
}

} // namespace

BarrelColorMatch findMatchingBarrelColor(const Quendle::ColorRepresenting& color,
    ColorMatchMode mode, const Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& ancestors)
{
    BarrelColorMatch match;
    // Returns true on a source-identifier hit, which ends the search.
    auto scan = [&](const Quendle::Barrel& owner,
                    const std::shared_ptr<Quendle::Styleguide>& styleguide) {
        for (const auto& candidate :
            owner.colors.value_or(std::vector<std::shared_ptr<Quendle::BarrelColor>> {})) {
            if (!candidate)
                continue;
            // When both colours carry source identifiers, only equal identifiers count; a pair
            // with different identifiers is skipped even if their values are equal.
            const bool bothIdentified = color.sourceIdentifier() && candidate->sourceIdentifier();
            if (bothIdentified) {
                if (*color.sourceIdentifier() == *candidate->sourceIdentifier()) {
                    match = { candidate, styleguide };
                    return true;
                }
                continue;
            }
            // Only the first value match is kept, so an earlier colour beats later ones, including
            // those of any ancestor.
            if (!match.color && matches(color, *candidate, mode))
                match = { candidate, styleguide };
        }
        return false;
    };
    // The barrel's own colours are scanned with no styleguide, so a match there leaves styleguide
    // null.
    if (scan(barrel, nullptr))
        return match;
    for (const auto& ancestor : ancestors) {
        if (ancestor && scan(*ancestor, ancestor))
            return match;
    }
    return match;
}

QString colorMatchName(const Quendle::ColorRepresenting& color, const BarrelColorMatch& exact,
    const BarrelColorMatch& opaque)
{
    // An exact match takes precedence; an opaque match also gets the colour's own opacity, e.g.
    // alpha 0.5 gives "#name, 50%".
    if (exact.color)
        return QLatin1Char('#') + QString::fromStdString(exact.color->name());
    if (opaque.color) {
        return QLatin1Char('#') + QString::fromStdString(opaque.color->name())
            + QStringLiteral(", ") + QString::asprintf("%.0f", color.alpha() * 100)
            + QLatin1Char('%');
    }
    return {};
}

std::optional<QString> renamedColorName(const QString& typed, const QString& currentName)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    auto trimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('#'); };
    // Spaces and '#' are trimmed from both ends in any mix, e.g. " # Brand# " gives "Brand".
    while (start < end && trimmed(typed[start]))
        ++start;
    while (end > start && trimmed(typed[end - 1]))
        --end;
    const QString name = typed.mid(start, end - start);
    // The comparison is exact and case-sensitive, so typing "brand" over "Brand" counts as a
    // rename.
    if (name.isEmpty() || name == currentName)
        return std::nullopt;
    return name;
}

} // namespace Moxary
