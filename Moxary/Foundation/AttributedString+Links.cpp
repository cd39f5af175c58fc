#include "AttributedString+Links.h"

#include <QRegularExpression>

namespace Moxary {

namespace {

const QRegularExpression& linkPattern()
{
    // A scheme or "www.", or a bare host of letter-only top-level domain, then anything up to
    // white space or an angle bracket or quote. A host right after "@", a dot or a word
    // character belongs to an e-mail address or a longer word.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+)"
                       R"(|(?<![@\w.\-])(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+[a-z]{2,}(?![\w@\-])(?:/[^\s<>"]*)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Sentence punctuation right after an address is not part of it.
qsizetype trimmedLength(const QString& text, qsizetype start, qsizetype length)
{
    static const QString trailing = QStringLiteral(".,;:!?)]}'\"");
    while (length > 0 && trailing.contains(text.at(start + length - 1)))
        --length;
    return length;
}

} // namespace

QList<TextRange> linkRanges(const QString& text)
{
    QList<TextRange> ranges;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const qsizetype length = trimmedLength(text, match.capturedStart(), match.capturedLength());
        if (length > 0)
            ranges.push_back({ match.capturedStart(), length });
    }
    return ranges;
}

AttributedString replacingCharacters(
    const AttributedString& text, TextRange range, const QString& replacement)
{
    const qsizetype end = range.location + range.length;
    AttributedString result;
    const auto appendPart = [&](qsizetype from, qsizetype to) {
        for (const auto& run : text.runs()) {
            const qsizetype start = std::max(from, run.range.location);
            const qsizetype stop = std::min(to, run.range.location + run.range.length);
            if (start < stop)
                result.append(AttributedString(text.string().mid(start, stop - start), run.attributes));
        }
    };
    appendPart(0, range.location);
    if (!replacement.isEmpty())
        result.append(AttributedString(replacement, text.attributesAt(range.location)));
    appendPart(end, text.length());
    return result;
}

void addLinkAttributes(AttributedString& text, const QColor& accentColor, const LinkDescriber& describe)
{
    // All ranges are found before anything changes; replacements shift the later ones.
    const QList<TextRange> ranges = linkRanges(text.string());
    qsizetype shift = 0;
    for (const TextRange& found : ranges) {
        const TextRange range { found.location + shift, found.length };
        const QString link = text.string().mid(range.location, range.length);
        TextAttributes attributes;
        attributes.link = link;
        attributes.foregroundColor = accentColor;
        attributes.underline = false;
        text.addAttributes(attributes, range);
        if (!describe)
            continue;
        const QUrl url(link, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        if (const auto description = describe(url); description && !description->isEmpty()) {
            text = replacingCharacters(text, range, *description);
            shift += description->size() - range.length;
        }
    }
}

bool overlapsMention(const QList<TextRange>& mentions, qsizetype location, qsizetype length)
{
    for (const TextRange& mention : mentions) {
        const qsizetype start = mention.location;
        const qsizetype end = mention.location + mention.length;
        if ((location >= start && location < end) || (start >= location && start < location + length))
            return true;
    }
    return false;
}

} // namespace Moxary
