/*
 * Decides whether a barrel passes a search filter, and records its score and the name ranges to
 * highlight. Names are compared after folding. FoldedText lowercases ASCII directly and sends
 * other characters through ICU's NFD decomposition, dropping non-spacing marks and folding case.
 * Per-thread caches keep folded characters and the last search text. searchMatch tries, in order,
 * an exact folded match, a platform word, the separate words, and the whole text as one substring.
 * Every folded range is mapped back to the original name by originalRange, which builds its map
 * only when first asked.
 */
#include "Barrel+SearchMatch.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <unordered_map>

namespace Moxary {

namespace {

// Looked up once on first use. It stays null when ICU cannot supply NFD, and foldedCodePoint then
// keeps characters undecomposed.
const icu::Normalizer2* decomposition()
{
    static const icu::Normalizer2* normalizer = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
        return U_SUCCESS(status) ? instance : nullptr;
    }();
    return normalizer;
}

// Code points above U+FFFF need two UTF-16 units, high then low; the rest fit in one.
void appendCodePoint(QString& text, UChar32 codePoint)
{
    if (QChar::requiresSurrogates(char32_t(codePoint))) {
        text.append(QChar(QChar::highSurrogate(char32_t(codePoint))));
        text.append(QChar(QChar::lowSurrogate(char32_t(codePoint))));
    } else {
        text.append(QChar(char16_t(codePoint)));
    }
}

// The folded form of one character: without its accents (decomposed, marks dropped) and case.
// Names repeat the same few accented letters, so each is worked out once per thread.
const QString& foldedCodePoint(char32_t codePoint, const icu::Normalizer2* normalizer)
{
    // The returned reference stays valid because entries are never erased and unordered_map keeps
    // element references valid when it rehashes.
    thread_local std::unordered_map<char32_t, QString> cache;
    const auto found = cache.find(codePoint);
    if (found != cache.end())
        return found->second;
    QString folded;
    icu::UnicodeString parts;
    // A character without a decomposition, or any character when there is no normalizer, is folded
    // as itself.
    if (!normalizer || !normalizer->getDecomposition(UChar32(codePoint), parts))
        parts = icu::UnicodeString(UChar32(codePoint));
    for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
        const UChar32 part = parts.char32At(i);
        // Non-spacing marks are the accents NFD splits off, so "é" becomes "e" plus U+0301 and
        // only "e" is kept.
        if (u_charType(part) == U_NON_SPACING_MARK)
            continue;
        appendCodePoint(folded, u_foldCase(part, U_FOLD_CASE_DEFAULT));
    }
    return cache.emplace(codePoint, std::move(folded)).first->second;
}

// The search text folded once for a whole filtering pass, which tests it against every barrel.
struct FoldedSearch
{
    QString text;
    QString folded;
    QStringList words;
    QStringList foldedWords;
};

const FoldedSearch& foldedSearch(const QString& text)
{
    // `words` is empty only before the first fill, since splitting even an empty text yields one
    // empty word. The check makes a first call with an empty text still compute.
    thread_local FoldedSearch last;
    if (last.text != text || last.words.isEmpty()) {
        last.text = text;
        last.folded = FoldedText(text).text();
        // Splitting keeps empty parts, so "a  b" gives "a", "" and "b".
        last.words = text.split(QLatin1Char(' '));
        last.foldedWords.clear();
        for (const QString& word : last.words)
            last.foldedWords.append(FoldedText(word).text());
    }
    return last;
}

// A match must lie inside the name, so a range is measured in units of the text it was found in.
TextRange wholeRange(const QString& text) { return { 0, text.size() }; }

} // namespace

FoldedText::FoldedText(const QString& original)
    : m_original(original)
{
    // Only the folded text is built here; the offset map waits for originalRange.
    fold(false);
}

void FoldedText::fold(bool mapping) const
{
    m_folded.clear();
    m_folded.reserve(m_original.size());
    // The maps are only appended to, never cleared. This holds because a mapping fold runs at most
    // once, from originalRange.
    if (mapping) {
        m_starts.reserve(m_original.size());
        m_ends.reserve(m_original.size());
    }
    const icu::Normalizer2* normalizer = decomposition();
    qsizetype index = 0;
    while (index < m_original.size()) {
        const qsizetype start = index;
        char32_t codePoint = m_original.at(index).unicode();
        ++index;
        // A high surrogate followed by a low one is read as one code point; a lone surrogate
        // passes on as itself.
        if (QChar::isHighSurrogate(codePoint) && index < m_original.size() && m_original.at(index).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(char16_t(codePoint), m_original.at(index).unicode());
            ++index;
        }
        // `before` marks where this character's folded units begin, so every unit it adds maps to
        // its source span [start, index).
        const qsizetype before = m_folded.size();
        if (codePoint < 0x80) {
            // Most names are plain ASCII; they need no trip through ICU.
            m_folded.append(QChar(char16_t(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint)));
        } else {
            m_folded.append(foldedCodePoint(codePoint, normalizer));
        }
        if (!mapping)
            continue;
        for (qsizetype i = before; i < m_folded.size(); ++i) {
            m_starts.append(start);
            m_ends.append(index);
        }
        // A mark on its own belongs to the character before it.
        if (m_folded.size() == before && !m_ends.isEmpty())
            m_ends.last() = index;
    }
    m_isMapped = mapping;
}

TextRange FoldedText::originalRange(const TextRange& folded) const
{
    // The map back to the original is made only for the few texts that matched.
    if (!m_isMapped)
        fold(true);
    // An empty or out-of-range folded range gives an empty range at the source of its location, or
    // at 0 when the location is outside the map.
    if (folded.location < 0 || folded.length <= 0 || folded.location + folded.length > m_folded.size())
        return { folded.location < m_starts.size() && folded.location >= 0 ? m_starts.at(folded.location) : 0, 0 };
    const qsizetype start = m_starts.at(folded.location);
    return { start, m_ends.at(folded.location + folded.length - 1) - start };
}

std::optional<QString> platformWord(std::optional<Quendle::Barrel::Kind> kind)
{
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case Quendle::Barrel::Kind::android:
        return QStringLiteral("Android");
    case Quendle::Barrel::Kind::iOS:
        return QStringLiteral("iOS");
    case Quendle::Barrel::Kind::web:
        return QStringLiteral("Web");
    case Quendle::Barrel::Kind::macOS:
        return QStringLiteral("macOS");
    case Quendle::Barrel::Kind::base:
        return QStringLiteral("Base");
    }
    // Reached only for a value outside the listed kinds.
    return std::nullopt;
}

bool searchMatch(const Quendle::Barrel& barrel, const QString& text, bool allowsMatchesInsideWords,
    BarrelSearchTables& tables)
{
    const Quendle::Identifier& identifier = barrel.identifier;
    const QString name = QString::fromStdString(barrel.name);
    const FoldedText foldedName(name);
    const FoldedSearch& search = foldedSearch(text);

    // Folded equality ignores case and accents, so the text "cafe" fully matches a name "Café"
    // with score 1.
    if (foldedName.text() == search.folded) {
        tables.scores[identifier] = 1.0;
        tables.highlightRanges[identifier] = { wholeRange(name) };
        return true;
    }

    // Copies are needed because the platform word is removed from these, while the cached search
    // is shared by every barrel of the pass.
    QStringList words = search.words;
    QStringList foldedWords = search.foldedWords;
    double running = 0;
    if (const std::optional<QString> platform = platformWord(barrel.kind)) {
        // Only the first word equal to the platform name, ignoring case, is taken.
        const auto taken = std::find_if(words.begin(), words.end(), [&](const QString& word) {
            return word.compare(*platform, Qt::CaseInsensitive) == 0;
        });
        if (taken != words.end()) {
            // The folded list is trimmed by index before erase invalidates the iterator the index
            // comes from.
            foldedWords.removeAt(taken - words.begin());
            words.erase(taken);
            tables.shouldHighlightType[identifier] = true;
            // The text named only the platform: a match scored 0.5, with nothing in the name
            // highlighted.
            if (words.isEmpty()) {
                tables.scores[identifier] = 0.5;
                tables.highlightRanges[identifier] = {};
                return true;
            }
            running = 0.5;
        }
    }

    // An empty word (from repeated or outer spaces) is never found.
    const bool hasEmptyWord = std::any_of(words.begin(), words.end(), [](const QString& word) { return word.isEmpty(); });
    if (!hasEmptyWord) {
        // Both lists are already folded, so the comparison is case-sensitive. A hit scores 0.4, or
        // 0.9 after a platform word.
        const QList<TextRange> found = allowsMatchesInsideWords
            ? StringHelpers::searchHighlightRanges(foldedWords, foldedName.text(), Qt::CaseSensitive)
            : StringHelpers::wordStartHighlightRanges(foldedWords, foldedName.text(), Qt::CaseSensitive);
        if (!found.isEmpty()) {
            QList<TextRange> ranges;
            ranges.reserve(found.size());
            for (const TextRange& range : found)
                ranges.append(foldedName.originalRange(range));
            tables.highlightRanges[identifier] = ranges;
            tables.scores[identifier] = running + 0.4;
            return true;
        }
    }

    // Fallback: the whole folded text, platform word included, as one substring of the folded
    // name. An empty text never matches here.
    const qsizetype location = search.folded.isEmpty() ? -1 : foldedName.text().indexOf(search.folded);
    // A miss scores 0 and fails, even when a platform word was found above.
    if (location < 0) {
        tables.scores[identifier] = 0;
        return false;
    }
    // Example without a platform word: 0.8 at the start, 0.6 after a space, and 0.4 elsewhere when
    // matches inside words are allowed.
    if (location == 0) {
        running += 0.4;
    } else if (foldedName.text().at(location - 1) == QLatin1Char(' ')) {
        running += 0.2;
    } else if (!allowsMatchesInsideWords) {
        tables.scores[identifier] = running;
        return running > 0;
    }
    tables.highlightRanges[identifier] = { foldedName.originalRange({ location, search.folded.size() }) };
    tables.scores[identifier] = running + 0.4;
    return true;
}

} // namespace Moxary
