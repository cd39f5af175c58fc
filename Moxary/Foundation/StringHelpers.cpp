/*
 * Free text utilities: count phrases, ordered word search and highlight ranges, natural and
 * version comparison, regex match ranges, relative paths and upward file lookup, emoji shortcode
 * replacement, emoji-only detection and HMAC-SHA1. Nothing keeps state beyond one static regular
 * expression and the logging category. Ranges are in UTF-16 code units of the given QString, while
 * `suffixFromOffset` counts its offset in grapheme clusters. `displaysAsLargeEmoji` takes ranges
 * of custom emojis in its text, like the ones `replacingEmojiShortcodes` records, and strips them
 * before judging what is left.
 */
#include "StringHelpers.h"

#include "ApplicationIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>

namespace Moxary::StringHelpers {

// Category for the invalid-pattern log in `rangesOfMatches`.
Q_LOGGING_CATEGORY(lcStrings, "moxary.strings")

void appendCount(QString& text, qint64 count, const QString& singular, const QString& plural,
    const std::optional<QString>& one)
{
    // Only exactly 1 takes the singular, with `one` replacing the digit when given; 0 and
    // negatives take the plural, e.g. count 0 with plural "items" appends "0 items". Nothing
    // separates the phrase from text already there.
    if (count == 1)
        text += one.value_or(QStringLiteral("1")) + QLatin1Char(' ') + singular;
    else
        text += QString::number(count) + QLatin1Char(' ') + plural;
}

namespace {

QList<TextRange> highlightRanges(
    const QStringList& words, const QString& text, Qt::CaseSensitivity sensitivity, bool wordStart)
{
    QList<TextRange> ranges;
    if (words.isEmpty())
        return ranges;
    // Words are matched in order without overlap: each search starts where the previous match
    // ended.
    qsizetype from = 0;
    for (const QString& word : words) {
        qsizetype found = -1;
        qsizetype searchFrom = from;
        while (true) {
            found = text.indexOf(word, searchFrom, sensitivity);
            // With `wordStart`, a hit counts only at the text's start or right after a space;
            // otherwise the search retries one unit further. Example: "ar" in "car art" first hits
            // 1 after 'c', then 4 after the space, giving range {4, 2}.
            if (found < 0 || !wordStart || found == 0 || text.at(found - 1) == QLatin1Char(' '))
                break;
            searchFrom = found + 1;
        }
        // One word that cannot be placed drops all ranges, not just its own.
        if (found < 0)
            return {};
        ranges.append({ found, word.size() });
        from = found + word.size();
    }
    return ranges;
}

} // namespace

QList<TextRange> searchHighlightRanges(
    const QStringList& words, const QString& text, Qt::CaseSensitivity sensitivity)
{
    return highlightRanges(words, text, sensitivity, false);
}

QList<TextRange> wordStartHighlightRanges(
    const QStringList& words, const QString& text, Qt::CaseSensitivity sensitivity)
{
    return highlightRanges(words, text, sensitivity, true);
}

bool containsInOrder(const QString& text, const QStringList& words, Qt::CaseSensitivity sensitivity)
{
    // Same ordered, non-overlapping search as the highlight ranges, without the word-start rule;
    // an empty list of words is found in any text.
    qsizetype from = 0;
    for (const QString& word : words) {
        const qsizetype found = text.indexOf(word, from, sensitivity);
        if (found < 0)
            return false;
        from = found + word.size();
    }
    return true;
}

bool isEqual(const QString& text, const QString& other, Qt::CaseSensitivity sensitivity)
{
    return text.compare(other, sensitivity) == 0;
}

namespace {

// Digit runs compare as numbers ("10" after "9"), everything else by code unit.
int compareNumerically(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            // Leading zeros are dropped but one digit is kept, so "007" and "7" compare equal and
            // "0" stays "0".
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.mid(1);
            // After that, a longer run is the larger number, so "10" outranks "9" without
            // converting to an integer, whatever the run's length.
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int c = runA.compare(runB); c != 0)
                return c < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one side is a prefix of the other, the longer string is greater.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

bool isVersion(const QString& text)
{
    // Only the part before the first '-' has to hold a digit: "2-beta" is a version, "beta-2" is
    // not.
    const QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return !parts.isEmpty() && std::any_of(parts.front().begin(), parts.front().end(), [](QChar c) {
        return c.isDigit();
    });
}

std::variant<int, Error> compareSemantically(const QString& version, const QString& other)
{
    for (const QString* text : { &version, &other }) {
        if (!isVersion(*text)) {
            return Error(ApplicationIdentity::errorDomain(), versionErrorCode,
                QStringLiteral("\"%1\" is not a version.").arg(*text));
        }
    }
    // Identical strings are equal before any splitting.
    if (version == other)
        return 0;
    const QStringList left = version.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QStringList right = other.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString leftVersion = left.value(0);
    const QString rightVersion = right.value(0);
    // The base versions decide first, e.g. "1.10" against "1.9" gives 1 because the run 10
    // outranks 9.
    if (const int result = compareNumerically(leftVersion, rightVersion); result != 0)
        return result;
    // On equal bases, a side without a suffix sorts after one with a suffix: "2.0" against
    // "2.0-beta" gives 1. Two suffixes compare like bases, and only the first suffix part is read,
    // so "2.0-a-x" against "2.0-a-y" gives 0.
    if (left.size() < 2)
        return 1;
    if (right.size() < 2)
        return -1;
    return compareNumerically(left.at(1), right.at(1));
}

QList<TextRange> rangesOfMatches(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    // An invalid pattern is logged and treated as having no matches.
    if (!expression.isValid()) {
        qCCritical(lcStrings).noquote()
            << QStringLiteral("Initializing regular expression failed") << expression.errorString();
        return {};
    }
    QList<TextRange> ranges;
    auto matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Start and length are in UTF-16 code units of `text`.
        ranges.append({ match.capturedStart(), match.capturedLength() });
    }
    return ranges;
}

bool isValidURL(const QString& text)
{
    // Strict parsing plus a required host, so relative references and host-less URIs such as
    // "mailto:" ones are rejected.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<QString> pathRelative(const QString& path, const QString& basePath)
{
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList base = basePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty components are skipped, so leading, trailing and doubled slashes don't matter. The
    // path needs more components than the base: equal paths give nothing, and "/a/b/c" against
    // "/a" gives "b/c".
    if (components.size() <= base.size())
        return std::nullopt;
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (components.at(i) != base.at(i))
            return std::nullopt;
    }
    return components.mid(base.size()).join(QLatin1Char('/'));
}

namespace {

template <typename Match>
std::optional<QString> findUpwards(const QString& startDirectory, Match&& matches)
{
    QString directory = QDir::cleanPath(startDirectory);
    while (true) {
        // Hidden and system entries are included and sorted by name, so in each directory the
        // first matching name in that order wins.
        const QStringList entries = QDir(directory).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
            if (matches(entry))
                return QDir(directory).filePath(entry);
        }
        const QString parent = QFileInfo(directory).path();
        // The root itself is never searched.
        if (parent == directory || QFileInfo(parent).path() == parent)
            return std::nullopt;
        directory = parent;
    }
}

} // namespace

std::optional<QString> findFileUpwards(const QString& name, const QString& directory)
{
    return findUpwards(directory, [&](const QString& entry) { return entry == name; });
}

std::optional<QString> findFileUpwardsWithExtension(
    const QString& extension, const QString& directory)
{
    return findUpwards(directory, [&](const QString& entry) {
        const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
        // `dot > 0` excludes names whose only dot leads, like ".txt"; the text after the last dot
        // must equal the extension exactly, case included.
        return dot > 0 && entry.mid(dot + 1) == extension;
    });
}

EmojiReplacement replacingEmojiShortcodes(
    const QString& text, const std::optional<QList<EmojiDescription>>& emojis)
{
    EmojiReplacement result { text, {} };
    if (!emojis)
        return result;
    // Two colons around a run of non-space characters, matched lazily so that ":a::b:" yields two
    // codes; compiled once.
    static const QRegularExpression shortcode(QStringLiteral("(\\:{1})\\S+?\\1"));
    qsizetype offset = 0;
    auto matches = shortcode.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Matches index the original text; `offset` shifts them into `result.text`, which earlier
        // replacements have resized. Example: replacing ":smile:" (7 units) by a 2-unit emoji
        // moves every later match 5 units left.
        const qsizetype location = match.capturedStart() + offset;
        const qsizetype length = match.capturedLength();
        // The code is the match without its colons, read at the shifted position.
        const QString code = result.text.mid(location + 1, length - 2);
        const EmojiDescription* found = nullptr;
        for (const EmojiDescription& emoji : *emojis) {
            for (const QString& alias : emoji.aliases) {
                // Aliases compare case-insensitively; the first emoji with a matching alias wins.
                if (alias.compare(code, Qt::CaseInsensitive) == 0) {
                    found = &emoji;
                    break;
                }
            }
            if (found)
                break;
        }
        // Unknown codes stay in the text and leave `offset` unchanged.
        if (!found)
            continue;
        if (const auto* url = std::get_if<QUrl>(&found->display)) {
            // An image emoji collapses to one placeholder character; its one-unit range is
            // recorded with the code and URL.
            result.text.replace(location, length, QChar(0xFFFC));
            result.customEmojis.append({ code, *url, { location, 1 } });
            offset -= length - 1;
        } else {
            const QString& string = std::get<QString>(found->display);
            result.text.replace(location, length, string);
            offset -= length - string.size();
        }
    }
    return result;
}

namespace {

QStringList graphemes(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Consecutive boundary positions each delimit one grapheme cluster, so a base character and
    // the marks joined to it stay together.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

bool isEmojiCharacter(const QString& character)
{
    const QList<uint> scalars = character.toUcs4();
    if (scalars.isEmpty())
        return false;
    const bool emoji = u_hasBinaryProperty(static_cast<UChar32>(scalars.first()), UCHAR_EMOJI);
    // Only the first scalar's Emoji property is checked; a single scalar must also lie above the
    // threshold, while a cluster of two or more scalars passes on the property alone.
    return emoji && (scalars.first() > 0x238C || scalars.size() >= 2);
}

} // namespace

bool containsOnlyEmoji(const QString& text)
{
    const QStringList characters = graphemes(text);
    // An empty text has no clusters and is not emoji-only.
    if (characters.isEmpty())
        return false;
    return std::all_of(characters.cbegin(), characters.cend(), isEmojiCharacter);
}

bool displaysAsLargeEmoji(const QString& text, const QList<RangedIntegrationEmoji>& customEmojis)
{
    // More than 10 clusters never display large; this is counted before custom emojis are removed.
    if (text.isEmpty() || graphemes(text).size() > 10)
        return false;
    QString remaining = text;
    // Ranges are removed from the last one back, so when they rise in order a removal doesn't
    // shift those still to go; ranges out of bounds for the shrinking text are skipped.
    for (auto it = customEmojis.crbegin(); it != customEmojis.crend(); ++it) {
        const TextRange& range = it->range;
        if (range.location < 0 || range.length < 0
            || range.location + range.length > remaining.size())
            continue;
        remaining.remove(range.location, range.length);
    }
    QString stripped;
    for (const QChar c : std::as_const(remaining)) {
        if (!c.isSpace())
            stripped += c;
    }
    const qsizetype left = graphemes(stripped).size();
    // Nothing left but custom emojis and whitespace means large display.
    if (left == 0)
        return true;
    // Otherwise at most 5 remaining clusters, all emoji: two custom emojis plus three emoji
    // characters qualify.
    return left <= 5 && containsOnlyEmoji(stripped);
}

QString suffixFromOffset(const QString& text, qsizetype offset)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // `offset` counts grapheme clusters, not code units. Running out of boundaries first gives an
    // empty string, and an offset of 0 or less returns the whole text.
    for (qsizetype skipped = 0; skipped < offset; ++skipped) {
        if (finder.toNextBoundary() == -1)
            return {};
    }
    return text.mid(finder.position());
}

QByteArray hmacSHA1(const QByteArray& message, const QByteArray& key)
{
    // Keyed SHA-1 hash through Qt; the result is the raw 20-byte digest, not hex.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1);
}

} // namespace Moxary::StringHelpers
