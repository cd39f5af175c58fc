/*
 * Works out which imported colours and text styles a barrel should offer as new candidates, which
 * of them update styles it owns, and how candidates are named and ordered for display. Both
 * analyses compare imports against the barrel's own loaded list and its ancestor styleguides'
 * lists, and skip entries the barrel preferences mark as processed. Names are cut to limits taken
 * from the API configuration, or to 100 UTF-16 units. setCandidateTextStyles stores the text
 * analysis on the barrel and posts a change. installCandidateColorReconciler routes the colour
 * model's candidate checks through the colour analysis.
 */
#include "Barrel+StyleImports.h"

#include "Barrel+Additions.h"
#include "Barrel+Preferences.h"
#include "BarrelController.h"

#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>

#include <Quendle/APIConfiguration.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

constexpr std::int64_t defaultNameLimit = 100;
constexpr std::size_t displayedCandidateLimit = 100;

// The first `limit` characters, never splitting a surrogate pair.
QString cut(const QString& text, std::int64_t limit)
{
    // Limits count UTF-16 units. Example: "ab" followed by an emoji, cut to 3, keeps only "ab"
    // because the third unit is a high surrogate.
    if (text.size() <= limit)
        return text;
    QString result = text.left(static_cast<qsizetype>(limit));
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    return result;
}

std::string cut(const std::string& text, std::int64_t limit)
{
    // The limit counts UTF-16 units of the decoded text, not bytes.
    return cut(QString::fromStdString(text), limit).toStdString();
}

bool sameValue(const Quendle::ColorRepresenting& a, const Quendle::ColorRepresenting& b)
{
    // Same opaque colour, with alphas within 0.0001 of each other.
    return a.isSameOpaque(b) && std::abs(a.alpha() - b.alpha()) <= 0.0001;
}

bool sameFields(const Quendle::BarrelColor& a, const Quendle::BarrelColor& b)
{
    // Exact field equality, used to tell whether a barrel colour is already the target of an
    // update.
    return a.sourceIdentifier() == b.sourceIdentifier() && a.name() == b.name() && a.red() == b.red()
        && a.green() == b.green() && a.blue() == b.blue() && a.alpha() == b.alpha();
}

std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> textStylesIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    // Own styles come first, so a search by source identifier finds the barrel's own style before
    // an ancestor's with the same identifier. An unloaded list contributes nothing.
    auto styles = barrel.textStyles.value_or(std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>());
    for (const auto& ancestor : controller.ancestorStyleguides(barrel)) {
        if (ancestor->textStyles)
            styles.insert(styles.end(), ancestor->textStyles->begin(), ancestor->textStyles->end());
    }
    return styles;
}

std::vector<std::shared_ptr<Quendle::BarrelColor>> ancestorColors(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    std::vector<std::shared_ptr<Quendle::BarrelColor>> colors;
    // Only ancestors are collected; the caller adds the barrel's own colours.
    for (const auto& ancestor : controller.ancestorStyleguides(barrel)) {
        if (ancestor->colors)
            colors.insert(colors.end(), ancestor->colors->begin(), ancestor->colors->end());
    }
    return colors;
}

// The name under which a new text style is offered: its own when free, else the first free
// "<name> <n>" cut to the limit. Every name taken holds a different n, so at most one name per
// existing entry is tried before one is free and the search always ends.
QString uniqueName(const QString& base, std::int64_t limit, const std::function<bool(const QString&)>& conflicts,
    std::size_t existing)
{
    if (!conflicts(base))
        return base;
    QString name = base;
    // Example: with "Title" and "Title 2" taken, base "Title" tries "Title 2" and then returns
    // "Title 3". With limit 8, "Heading" becomes "Headin 2" so the suffix fits. A limit no wider
    // than the suffix leaves only the number.
    for (std::size_t n = 2; n <= existing + 2; ++n) {
        const QString suffix = QLatin1Char(' ') + QString::number(n);
        const QString kept = cut(base, std::max<std::int64_t>(0, limit - suffix.size()));
        name = kept.isEmpty() ? QString::number(n) : kept + suffix;
        if (!conflicts(name))
            return name;
    }
    // Reached only when every tried name conflicts; the last one tried is returned.
    return name;
}

} // namespace

StyleNameLimits StyleNameLimits::current()
{
    StyleNameLimits limits;
    // Character counts from the API configuration replace the limits when present; either way,
    // values below 1 are replaced in sanitized.
    if (const auto configuration = APIConfigurationController::shared().configuration();
        configuration && configuration->characterCount) {
        limits.colorName = configuration->characterCount->colorName;
        limits.textStyleName = configuration->characterCount->textStyleName;
    }
    return limits.sanitized();
}

StyleNameLimits StyleNameLimits::sanitized() const
{
    StyleNameLimits limits = *this;
    // A limit below 1 falls back to 100 characters.
    if (limits.colorName < 1)
        limits.colorName = defaultNameLimit;
    if (limits.textStyleName < 1)
        limits.textStyleName = defaultNameLimit;
    return limits;
}

TextStyleImportAnalysis textStyleImportAnalysis(const Quendle::Barrel& barrel,
    const std::vector<Quendle::Barrel::CandidateTextStyle>& imported, bool skippingProcessed,
    const BarrelController& controller, StyleNameLimits limits)
{
    using Candidate = Quendle::Barrel::CandidateTextStyle;
    TextStyleImportAnalysis result;
    // Nothing is analysed until the barrel's text styles are loaded.
    if (!barrel.textStyles)
        return result;
    limits = limits.sanitized();
    const QStringList processed
        = BarrelPreferencesController::shared().processedTextStyleSourceIdentifiers(preferencesBarrel(barrel));
    const auto existing = textStylesIncludingAncestors(barrel, controller);
    const auto& own = *barrel.textStyles;

    // These point into `imported`, which outlives every use of them here.
    std::vector<const Candidate*> fresh;
    for (const Candidate& item : imported) {
        if (!item.textStyle)
            continue;
        // An import is matched to a known style only by source identifier.
        std::shared_ptr<Quendle::BarrelTextStyle> found;
        if (item.sourceIdentifier) {
            const auto match = std::find_if(existing.begin(), existing.end(),
                [&](const auto& style) { return style->sourceIdentifier() == item.sourceIdentifier; });
            if (match != existing.end())
                found = *match;
        }
        if (found) {
            // Unchanged in both style and name: nothing to do.
            if (item.textStyle->isSame(*found) && item.name == found->name())
                continue;
            // Only a style the barrel owns is updated; a changed import of an ancestor's style is
            // dropped.
            const bool ownStyle = std::any_of(own.begin(), own.end(),
                [&](const auto& style) { return style->sourceIdentifier() == item.sourceIdentifier; });
            if (ownStyle)
                result.updates.emplace_back(found, item);
            continue;
        }
        // Imports whose source identifier the preferences list as processed are not offered again;
        // imports without one always pass.
        if (skippingProcessed && item.sourceIdentifier
            && processed.contains(QString::fromStdString(item.sourceIdentifier->rawValue)))
            continue;
        fresh.push_back(&item);
    }

    // Names already in use: the own styles plus the current candidates. Each new candidate is
    // added below, so later imports avoid its name too.
    std::vector<Candidate> names;
    for (const auto& style : own)
        names.push_back(Candidate { style->name(), style->sourceIdentifier(), style });
    if (barrel.candidateTextStyles)
        names.insert(names.end(), barrel.candidateTextStyles->begin(), barrel.candidateTextStyles->end());

    for (const Candidate* item : fresh) {
        QString base = cut(QString::fromStdString(item->name), limits.textStyleName);
        // An empty cut name gets a generic base.
        if (base.isEmpty())
            base = QStringLiteral("Text Style");
        // The same style means the same source identifier when the import has one, and equal
        // values otherwise.
        const auto isSameStyle = [&](const Candidate& entry) {
            if (item->sourceIdentifier)
                return entry.sourceIdentifier == item->sourceIdentifier;
            return entry.textStyle && entry.textStyle->isSame(*item->textStyle);
        };
        // A name conflicts only when a different style already uses it.
        const auto conflicts = [&](const QString& name) {
            const std::string text = name.toStdString();
            return std::any_of(names.begin(), names.end(),
                [&](const Candidate& entry) { return entry.name == text && !isSameStyle(entry); });
        };
        const QString name = uniqueName(base, limits.textStyleName, conflicts, names.size());
        const std::string text = name.toStdString();
        // The base name is already used by this very style, so the import is offered as it came.
        const bool alreadyThere = name == base
            && std::any_of(names.begin(), names.end(),
                [&](const Candidate& entry) { return entry.name == text && isSameStyle(entry); });
        if (alreadyThere) {
            result.candidates.push_back(*item);
            continue;
        }
        Candidate candidate { text, item->sourceIdentifier, item->textStyle };
        result.candidates.push_back(candidate);
        // Recorded so that a later import with the same base gets the next number.
        names.push_back(std::move(candidate));
    }
    return result;
}

ColorImportAnalysis colorImportAnalysis(const Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Color>>& imported, bool autoUpdateNames, bool excludesProcessed,
    const BarrelController& controller, StyleNameLimits limits)
{
    ColorImportAnalysis result;
    // Nothing is analysed until the barrel's colours are loaded.
    if (!barrel.colors)
        return result;
    limits = limits.sanitized();
    for (const auto& color : imported) {
        // This shortens the names on the imported colour objects themselves, which the caller
        // shares.
        if (color && color->name())
            color->setName(cut(*color->name(), limits.colorName));
    }
    const auto& own = *barrel.colors;
    auto all = own;
    const auto inherited = ancestorColors(barrel, controller);
    all.insert(all.end(), inherited.begin(), inherited.end());

    std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, std::shared_ptr<Quendle::Color>>> pairs;
    for (const auto& color : imported) {
        if (!color)
            continue;
        bool done = false;
        // Only imports with a source identifier can update an own colour, and the scan takes the
        // first own colour that qualifies.
        if (color->sourceIdentifier()) {
            for (const auto& candidate : own) {
                bool match = false;
                // An own colour without a source identifier is claimed by equal value.
                if (!candidate->sourceIdentifier()) {
                    match = sameValue(*candidate, *color);
                } else if (candidate->sourceIdentifier() != color->sourceIdentifier()) {
                    continue;
                } else if (!sameValue(*candidate, *color)) {
                    match = true;
                } else if (autoUpdateNames && color->name() && *color->name() != candidate->name()) {
                    pairs.emplace_back(candidate, color);
                    done = true;
                    break;
                }
                // Same identifier and value with nothing to rename: the scan goes on, and the
                // import reaches the present check below.
                if (!match)
                    continue;
                // Without auto-updating names, the import keeps the name of the own colour it
                // updates.
                if (!autoUpdateNames && candidate->sourceIdentifier())
                    color->setName(candidate->name());
                pairs.emplace_back(candidate, color);
                done = true;
                break;
            }
        }
        if (done)
            continue;
        // A colour is held when it is the same colour as one in the barrel or its ancestors. An
        // import with a source identifier must also match in value and, when names auto-update, in
        // name.
        const bool present = std::any_of(all.begin(), all.end(), [&](const auto& held) {
            if (!held->isSame(*color))
                return false;
            if (!color->sourceIdentifier())
                return true;
            return sameValue(*held, *color) && (!autoUpdateNames || !color->name() || *color->name() == held->name());
        });
        if (!present)
            result.newColors.push_back(color);
    }

    // Colours the preferences list as processed are dropped from the new ones: by source
    // identifier when the import has one, and by value otherwise.
    if (excludesProcessed) {
        const auto processed = BarrelPreferencesController::shared().processedColors(preferencesBarrel(barrel));
        std::erase_if(result.newColors, [&](const auto& color) {
            return std::any_of(processed.begin(), processed.end(), [&](const auto& done) {
                if (color->sourceIdentifier())
                    return done->sourceIdentifier() == color->sourceIdentifier();
                return color->isSame(*done);
            });
        });
    }

    const auto kind = classKind(barrel);
    // In a project actively linked to a styleguide, new colours the styleguide already supplies,
    // by value or by identifier, are dropped. inLinkedStyleguide records whether any were.
    if (kind.isProject() && kind.project()->styleguideLink
        && kind.project()->styleguideLink->status == Quendle::Project::StyleguideLink::Status::active
        && !result.newColors.empty()) {
        const std::size_t before = result.newColors.size();
        std::erase_if(result.newColors, [&](const auto& color) {
            return std::any_of(inherited.begin(), inherited.end(), [&](const auto& held) {
                return sameValue(*held, *color)
                    || (held->sourceIdentifier() && color->sourceIdentifier()
                        && held->sourceIdentifier() == color->sourceIdentifier());
            });
        });
        result.inLinkedStyleguide = result.newColors.size() < before;
    }

    for (const auto& [ownColor, color] : pairs) {
        // Pairs on own colours with an identifier become updates directly.
        if (ownColor->sourceIdentifier()) {
            result.updates.emplace_back(ownColor, color);
            continue;
        }
        // An own colour without an identifier may be claimed by several imports of its value. Each
        // import takes the first equal-valued colour without an identifier that is not yet
        // targeted, compared by sameFields. Example: two imports of one value and a single such
        // colour give one update and one unassigned import.
        const auto free = std::find_if(own.begin(), own.end(), [&](const auto& candidate) {
            return !candidate->sourceIdentifier() && sameValue(*candidate, *ownColor)
                && std::none_of(result.updates.begin(), result.updates.end(),
                    [&](const auto& update) { return sameFields(*update.first, *candidate); });
        });
        if (free != own.end())
            result.updates.emplace_back(*free, color);
        else
            result.unassigned.push_back(color);
    }
    return result;
}

std::optional<std::vector<Quendle::Barrel::CandidateTextStyle>> displayedCandidateTextStyles(
    const Quendle::Barrel& barrel)
{
    // Absent and empty lists both give none.
    if (!barrel.candidateTextStyles || barrel.candidateTextStyles->empty())
        return std::nullopt;
    auto candidates = *barrel.candidateTextStyles;
    const auto size = [](const auto& candidate) { return candidate.textStyle ? candidate.textStyle->fontSize() : 0.0; };
    // Largest font first. The stable sort keeps import order among equal sizes, and a candidate
    // without a style counts as size 0.
    std::stable_sort(candidates.begin(), candidates.end(),
        [&](const auto& a, const auto& b) { return size(a) > size(b); });
    // At most 100 are shown.
    if (candidates.size() > displayedCandidateLimit)
        candidates.resize(displayedCandidateLimit);
    return candidates;
}

std::optional<std::vector<std::shared_ptr<Quendle::Color>>> displayedCandidateColors(const Quendle::Barrel& barrel)
{
    if (!barrel.candidateColors || barrel.candidateColors->empty())
        return std::nullopt;
    auto candidates = *barrel.candidateColors;
    // Colours keep their order; only the first 100 are shown.
    if (candidates.size() > displayedCandidateLimit)
        candidates.resize(displayedCandidateLimit);
    return candidates;
}

FontWeight fontWeight(const QString& fontName)
{
    struct Rule
    {
        const char* word;
        FontWeight weight;
    };
    // The longer words come before the shorter ones they contain.
    static constexpr Rule rules[] = {
        { "ultralight", FontWeight::light },
        { "ultra", FontWeight::heavy },
        { "black", FontWeight::heavy },
        { "heavy", FontWeight::heavy },
        { "extrabold", FontWeight::heavy },
        { "semibold", FontWeight::semibold },
        { "demibold", FontWeight::semibold },
        { "bold", FontWeight::bold },
        { "medium", FontWeight::medium },
        { "light", FontWeight::light },
        { "thin", FontWeight::light },
        { "slim", FontWeight::light },
        { "hairline", FontWeight::light },
    };
    const QString lower = fontName.toLower();
    // The first word found in the lowercased name wins. Example: "UltraLight" hits "ultralight"
    // before "ultra" or "light", and "SemiBold" hits "semibold" before "bold".
    for (const Rule& rule : rules) {
        if (lower.contains(QLatin1String(rule.word)))
            return rule.weight;
    }
    // A name with none of the listed words is regular.
    return FontWeight::regular;
}

bool textStyleOrder(const Quendle::BarrelTextStyle& a, const Quendle::BarrelTextStyle& b)
{
    // Sizes are compared exactly, larger first; then the weight whose FontWeight value compares
    // greater comes first.
    if (a.fontSize() != b.fontSize())
        return a.fontSize() > b.fontSize();
    const auto weightA = fontWeight(QString::fromStdString(a.fontName()));
    const auto weightB = fontWeight(QString::fromStdString(b.fontName()));
    if (weightA != weightB)
        return weightA > weightB;
    const auto lower = [](const std::string& text) { return QString::fromStdString(text).toLower(); };
    // Colour names, compared without case, decide only when both styles have a named colour;
    // otherwise the font name decides next.
    if (a.color() && b.color() && a.color()->name() && b.color()->name()) {
        const QString colorA = lower(*a.color()->name());
        const QString colorB = lower(*b.color()->name());
        if (colorA != colorB)
            return colorA < colorB;
    }
    const QString fontA = lower(a.fontName());
    const QString fontB = lower(b.fontName());
    if (fontA != fontB)
        return fontA < fontB;
    // Last resort: the style name without case. Equal names leave the two styles unordered.
    return lower(a.name()) < lower(b.name());
}

} // namespace Moxary

#include "BarrelNotification.h"

#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

namespace Moxary {

void setCandidateTextStyles(Quendle::Barrel& barrel, const std::vector<Quendle::Barrel::CandidateTextStyle>& from,
    const BarrelController& controller)
{
    // Without loaded text styles, the existing candidates stay and nothing is posted.
    if (!barrel.textStyles)
        return;
    // Processed imports are skipped, and the candidate list is replaced as a whole. Earlier
    // candidates are among the names the analysis checks, so a style offered again under its own
    // name keeps that name instead of being numbered against itself.
    barrel.candidateTextStyles = textStyleImportAnalysis(barrel, from, true, controller).candidates;
    ModelChangeNotification::post(controller.notificationCenter(), BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::candidateTextStyles }, &barrel);
}

void installCandidateColorReconciler(const BarrelController& controller)
{
    // The reconciler holds `controller` by reference, so the controller must outlive it.
    BarrelColors::setCandidateColorReconciler(
        [&controller](const Quendle::Barrel& barrel, const std::vector<std::shared_ptr<Quendle::Color>>& candidates,
            const std::vector<std::shared_ptr<Quendle::BarrelColor>>&) {
            // The import analysis compares every candidate with all the barrel's colours anyway.
            return colorImportAnalysis(barrel, candidates, true, true, controller).newColors;
        });
}

} // namespace Moxary
