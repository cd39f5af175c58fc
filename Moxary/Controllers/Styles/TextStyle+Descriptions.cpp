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
    const QRegularExpressionMatch match = expression.match(rest);
    if (!match.hasMatch())
        return fallback;
    const QString word = match.captured(0);
    rest.remove(match.capturedStart(0), match.capturedLength(0));
    return word;
}

QString trimmed(QString text)
{
    const auto isTrimmed = [](QChar c) { return c.isSpace() || c == u'-'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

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
    static const QRegularExpression weight(
        QStringLiteral("thin|hairline|([ds]emi|(ex|ul)tra)?(light|bold)|normal|regular|book|"
                       "medium|heavy|black|[1-9]00$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression slant(
        QStringLiteral("italic|oblique"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression width(
        QStringLiteral("(?:(ultra|extra|semi)[\\s-]?)?(?:condensed|expanded)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression arial(QStringLiteral("^Arial-?MT$"));

    QString rest = fontName;
    FontNameComponents components;
    components.weight = takeWord(rest, weight, QStringLiteral("Regular"));
    components.slant = takeWord(rest, slant, QStringLiteral("Normal"));
    components.width = takeWord(rest, width, QStringLiteral("Normal"));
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
    if (name.contains(QLatin1String("italic"), Qt::CaseInsensitive))
        return FontSlant::italic;
    if (name.contains(QLatin1String("oblique"), Qt::CaseInsensitive))
        return FontSlant::oblique;
    return FontSlant::normal;
}

std::optional<std::vector<VariationAxis>> variationAxes(const Quendle::TextStyle& style)
{
    const auto& settings = style.fontVariationSettings();
    if (!settings)
        return std::nullopt;
    std::vector<VariationAxis> axes;
    for (const auto& [key, value] : *settings) {
        const QString tag = QString::fromStdString(key);
        std::optional<QString> label;
        if (const auto rank = knownAxisRank(tag))
            label = QString::fromUtf16(knownAxes[*rank].second);
        axes.push_back({ label, tag, value });
    }
    // A fixed locale, so that the order does not change with the user's language.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    std::stable_sort(axes.begin(), axes.end(), [&collator](const auto& lhs, const auto& rhs) {
        const auto left = knownAxisRank(lhs.tag);
        const auto right = knownAxisRank(rhs.tag);
        if (left || right)
            return left && (!right || *left < *right);
        return collator.compare(lhs.tag, rhs.tag) < 0;
    });
    return axes;
}

} // namespace Moxary
