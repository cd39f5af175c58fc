/*
 * Splits font names into family, weight, slant and width words, classifies width and slant from a
 * name, lists a style's variation axes in a fixed order, and finds which barrel or ancestor
 * styleguide text style a given text style stands for. Matching works in layers. matchedAttributes
 * decides whether one style matches another and which optional attributes agree. matches scales
 * each candidate by the two densities and scores it by the size of that set, and
 * matchingBarrelTextStyle picks among the scores. The axis table serves both the labelling and the
 * sorting of axes, so its order is also the display order.
 */
#include "TextStyle+Descriptions.h"

#include <Moxary/Foundation/StringHelpers.h>
#include <Quendle/TextStyle.h>

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace Moxary {

namespace {

// Takes the first match out of the text and returns it as it stood, or the fallback.
QString takeWord(QString& rest, const QRegularExpression& expression, const QString& fallback)
{
    // The match runs on whatever earlier calls left, so each later expression only sees text the
    // earlier ones did not take; the returned word keeps its original letter case.
    const QRegularExpressionMatch match = expression.match(rest);
    if (!match.hasMatch())
        return fallback;
    const QString word = match.captured(0);
    // Only the first match is removed; a second occurrence of the same kind of word is left in the
    // text.
    rest.remove(match.capturedStart(0), match.capturedLength(0));
    return word;
}

QString trimmed(QString text)
{
    // Hyphens count as padding because removing a word from a name such as "Arial-Bold" leaves a
    // dangling separator ("Arial-"), which this strips. Text made only of padding comes back
    // empty.
    const auto isTrimmed = [](QChar c) { return c.isSpace() || c == u'-'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// A tag's index here is its rank: it places known axes before all others, orders them among
// themselves and selects the label.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 5> knownAxes { {
    { u"wght", u"Weight" },
    { u"wdth", u"Width" },
    { u"slnt", u"Slant" },
    { u"ital", u"Italic" },
    { u"opsz", u"Optical sizing" },
} };

std::optional<std::size_t> knownAxisRank(const QString& tag)
{
    for (std::size_t rank = 0; rank < knownAxes.size(); ++rank) {
        if (tag == QString::fromUtf16(knownAxes[rank].first))
            return rank;
    }
    return std::nullopt;
}

} // namespace

FontNameComponents fontNameComponents(const QString& fontName)
{
    // At each position the alternatives are tried left to right, but the leftmost matching
    // position wins, so "ExtraBold" is taken whole rather than as "Bold". A numeric weight such as
    // "700" counts only at the very end of the name.
    static const QRegularExpression weight(
        QStringLiteral("thin|hairline|([ds]emi|(ex|ul)tra)?(light|bold)|normal|regular|book|"
                       "medium|heavy|black|[1-9]00$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression slant(
        QStringLiteral("italic|oblique"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression width(
        QStringLiteral("(?:(ultra|extra|semi)[\\s-]?)?(?:condensed|expanded)"),
        QRegularExpression::CaseInsensitiveOption);
    // Unlike the other expressions it is case sensitive, and it is applied only after trimming.
    static const QRegularExpression arial(QStringLiteral("^Arial-?MT$"));

    QString rest = fontName;
    FontNameComponents components;
    // The order matters: weight first, then slant, then width, each taken from what remains. For
    // "Arial-BoldMT", weight takes "Bold" and leaves "Arial-MT". Slant and width find nothing and
    // fall back to "Normal", trimming keeps "Arial-MT", and the Arial expression turns it into
    // "Arial".
    components.weight = takeWord(rest, weight, QStringLiteral("Regular"));
    components.slant = takeWord(rest, slant, QStringLiteral("Normal"));
    components.width = takeWord(rest, width, QStringLiteral("Normal"));
    // Removing a middle word leaves a doubled separator, as when "Foo-Light-Sans" becomes
    // "Foo--Sans". The loop repeats until no pair is left, so longer runs of hyphens also shrink
    // to one.
    while (rest.contains(QLatin1String("--")))
        rest.replace(QLatin1String("--"), QLatin1String("-"));
    rest = trimmed(rest);
    if (arial.match(rest).hasMatch())
        rest = QStringLiteral("Arial");
    components.family = rest;
    return components;
}

FontWidth fontWidth(const QString& name)
{
    struct Rule
    {
        const char* prefix; // must stand before the word when given
        const char* word;
        FontWidth width;
    };
    // The first rule that holds decides, so the qualified widths come before the plain ones.
    static constexpr Rule rules[] = {
        { "ultra", "condensed", FontWidth::ultraCondensed },
        { "extra", "condensed", FontWidth::extraCondensed },
        { "semi", "condensed", FontWidth::semiCondensed },
        { nullptr, "condensed", FontWidth::condensed },
        { "ultra", "expanded", FontWidth::ultraExpanded },
        { "extra", "expanded", FontWidth::extraExpanded },
        { "semi", "expanded", FontWidth::semiExpanded },
        { nullptr, "expanded", FontWidth::expanded },
    };
    // Each rule becomes a word list with the prefix first, and containsInOrder is asked about it
    // ignoring case. A name that satisfies no rule is normal.
    for (const Rule& rule : rules) {
        QStringList words { QLatin1String(rule.word) };
        if (rule.prefix)
            words.prepend(QLatin1String(rule.prefix));
        if (StringHelpers::containsInOrder(name, words, Qt::CaseInsensitive))
            return rule.width;
    }
    return FontWidth::normal;
}

FontSlant fontSlant(const QString& name)
{
    // Italic is checked first, so a name containing both words is italic. This is a plain
    // substring test, unlike the word extraction above.
    if (name.contains(QLatin1String("italic"), Qt::CaseInsensitive))
        return FontSlant::italic;
    if (name.contains(QLatin1String("oblique"), Qt::CaseInsensitive))
        return FontSlant::oblique;
    return FontSlant::normal;
}

std::optional<std::vector<VariationAxis>> variationAxes(const Quendle::TextStyle& style)
{
    const auto& settings = style.fontVariationSettings();
    // Absent settings give nothing, while present but empty settings give an empty list.
    if (!settings)
        return std::nullopt;
    std::vector<VariationAxis> axes;
    for (const auto& [key, value] : *settings) {
        const QString tag = QString::fromStdString(key);
        std::optional<QString> label;
        if (const auto rank = knownAxisRank(tag))
            label = QString::fromUtf16(knownAxes[*rank].second);
        // Entries are collected in the settings container's own order; the sort below sets the
        // final order.
        axes.push_back({ label, tag, value });
    }
    // A fixed locale, so that the order does not change with the user's language.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    // Numeric mode compares digit runs by value, so a tag ending in 2 sorts before one ending in
    // 10.
    collator.setNumericMode(true);
    // Stable, so tags the collator calls equal keep their collected order.
    std::stable_sort(axes.begin(), axes.end(), [&collator](const auto& lhs, const auto& rhs) {
        const auto left = knownAxisRank(lhs.tag);
        const auto right = knownAxisRank(rhs.tag);
        // If either side is known, known beats unknown and two known tags go by rank. For example,
        // wdth (rank 1) comes before opsz (rank 4), and opsz comes before any unknown tag. Two
        // unknown tags fall through to the collator.
        if (left || right)
            return left && (!right || *left < *right);
        return collator.compare(lhs.tag, rhs.tag) < 0;
    });
    return axes;
}

} // namespace Moxary

#include <Moxary/Controllers/Barrels/Barrel+StyleActions.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <cmath>

namespace Moxary {

namespace {

bool isAlmostEqual(double lhs, double rhs)
{
    // An absolute tolerance, used alike for sizes, variation values, line height and letter
    // spacing: 12.00005 equals 12, but 12.001 does not.
    return std::abs(lhs - rhs) <= 0.0001;
}

bool variationSettingsAgree(const Quendle::TextStyle& candidate, const Quendle::TextStyle& style)
{
    const auto& ours = candidate.fontVariationSettings();
    const auto& theirs = style.fontVariationSettings();
    // Settings missing on both sides agree; settings missing on only one side refuse the match.
    if (!ours || !theirs)
        return !ours && !theirs;
    // Exact equality is the quick path. Otherwise the counts must match and each entry of theirs
    // needs an entry in ours with the same key and a near value, so {wght: 400} and {wght:
    // 400.00005} agree.
    if (*ours == *theirs)
        return true;
    if (ours->size() != theirs->size())
        return false;
    return std::all_of(theirs->cbegin(), theirs->cend(), [&ours](const auto& entry) {
        const auto found = ours->find(entry.first);
        return found != ours->cend() && isAlmostEqual(found->second, entry.second);
    });
}

// Both present and agreeing adds the attribute; both present and differing refuses the match.
bool compareOptional(const std::optional<double>& lhs, const std::optional<double>& rhs,
    MatchedAttribute attribute, MatchedAttributes& matched)
{
    if (!lhs || !rhs)
        return true;
    if (!isAlmostEqual(*lhs, *rhs))
        return false;
    matched.insert(attribute);
    return true;
}

// A matching candidate paired with how many optional attributes it agreed on, from 0 to 4.
struct Scored
{
    std::shared_ptr<Quendle::BarrelTextStyle> style;
    std::size_t score = 0;
};

// Every matching style of the list with its score, in list order.
std::vector<Scored> matches(const Quendle::TextStyle& style,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& candidates,
    std::optional<double> sourceScale, std::optional<double> candidateScale)
{
    std::vector<Scored> result;
    for (const auto& candidate : candidates) {
        // The comparison runs on what scaled returns, while the stored candidate is what gets
        // recorded; a missing density counts as 1 on either side.
        const auto copy = scaled(*candidate, candidateScale.value_or(1), sourceScale.value_or(1));
        if (const auto matched = matchedAttributes(*copy, style))
            result.push_back({ candidate, matched->size() });
    }
    return result;
}

} // namespace

std::optional<MatchedAttributes> matchedAttributes(
    const Quendle::TextStyle& candidate, const Quendle::TextStyle& style)
{
    // The hard checks come first; an optional attribute checked later can still refuse the match.
    if (QString::fromStdString(candidate.fontName())
            .compare(QString::fromStdString(style.fontName()), Qt::CaseInsensitive)
            != 0
        || !isAlmostEqual(candidate.fontSize(), style.fontSize()))
        return std::nullopt;
    if (!variationSettingsAgree(candidate, style))
        return std::nullopt;
    MatchedAttributes matched;
    if (!compareOptional(candidate.lineHeight(), style.lineHeight(), MatchedAttribute::lineHeight, matched)
        || !compareOptional(
            candidate.letterSpacing(), style.letterSpacing(), MatchedAttribute::letterSpacing, matched))
        return std::nullopt;
    // Colour counts only when both sides have one, and isSame decides whether they agree.
    if (candidate.color() && style.color()) {
        if (!candidate.color()->isSame(*style.color()))
            return std::nullopt;
        matched.insert(MatchedAttribute::color);
    }
    // A candidate without alignment accepts any style, while one with alignment needs the same
    // alignment, so a style without one fails it. Example: a candidate with line height 20 and a
    // colour, against a style with line height 20 and no colour, neither aligned, gives
    // {lineHeight}, a score of 1.
    if (!candidate.alignment())
        return matched;
    if (style.alignment() != candidate.alignment())
        return std::nullopt;
    matched.insert(MatchedAttribute::alignment);
    return matched;
}

TextStyleMatch matchingBarrelTextStyle(const Quendle::TextStyle& style, const Quendle::Barrel& barrel,
    const Quendle::Barrel& sourceBarrel,
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& ancestorStyleguides)
{
    // The barrel's own styles are tried before any ancestor, scaled by its own density.
    if (barrel.textStyles) {
        const auto found = matches(style, *barrel.textStyles, sourceBarrel.densityScale, barrel.densityScale);
        if (!found.empty()) {
            // max_element returns the first of equal maxima, which is the earlier style in the
            // list.
            const auto best = std::max_element(found.cbegin(), found.cend(),
                [](const Scored& lhs, const Scored& rhs) { return lhs.score < rhs.score; });
            return { best->style, nullptr };
        }
    }
    for (const auto& styleguide : ancestorStyleguides) {
        // Null entries and styleguides without text styles are skipped. The list is searched in
        // the given order, and the first styleguide with any match ends the search.
        if (!styleguide || !styleguide->textStyles)
            continue;
        const auto found
            = matches(style, *styleguide->textStyles, sourceBarrel.densityScale, styleguide->densityScale);
        if (found.empty())
            continue;
        // Above the barrel itself the least specific match wins.
        const auto fewest = std::min_element(found.cbegin(), found.cend(),
            [](const Scored& lhs, const Scored& rhs) { return lhs.score < rhs.score; });
        return { fewest->style, styleguide };
    }
    // With no match anywhere, both pointers are null.
    return {};
}

} // namespace Moxary
