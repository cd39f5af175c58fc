/*
 * Keeps text as a string plus an ordered list of runs that cover it without gaps. Attribute edits
 * split runs at the edit's ends with splitAt(), layer the new attributes with merged() over the
 * runs between, and coalesce() joins neighbours left equal; append() shifts the other text's runs
 * and coalesces the seam.
 */
#include "AttributedString.h"

#include <algorithm>

namespace Moxary {

TextAttributes TextAttributes::merged(const TextAttributes& over) const
{
    TextAttributes result = *this;
    // Only fields set in `over` replace fields here; an unset field never clears a value.
    if (over.font)
        result.font = over.font;
    if (over.foregroundColor)
        result.foregroundColor = over.foregroundColor;
    if (over.link)
        result.link = over.link;
    if (over.underline)
        result.underline = over.underline;
    if (over.toolTip)
        result.toolTip = over.toolTip;
    return result;
}

bool TextAttributes::isEmpty() const
{
    return *this == TextAttributes {};
}

AttributedString::AttributedString(QString string, const TextAttributes& attributes)
    : m_string(std::move(string))
{
    // An empty string gets no run, so no run ever has zero length.
    if (!m_string.isEmpty())
        m_runs.append({ { 0, m_string.size() }, attributes });
}

TextAttributes AttributedString::attributesAt(qsizetype index) const
{
    for (const Run& run : m_runs) {
        if (index >= run.range.location && index < run.range.location + run.range.length)
            return run.attributes;
    }
    // An index outside every run, the text's length included, gives no attributes.
    return {};
}

qsizetype AttributedString::splitAt(qsizetype position)
{
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        const Run run = m_runs.at(i);
        if (run.range.location == position)
            return i;
        // Example: with runs [0,5) and [5,10), position 3 gives [0,3), [3,5) and [5,10) and
        // returns 1; position 5 returns 1 without splitting.
        if (position > run.range.location && position < run.range.location + run.range.length) {
            m_runs[i].range.length = position - run.range.location;
            m_runs.insert(i + 1,
                { { position, run.range.location + run.range.length - position }, run.attributes });
            return i + 1;
        }
    }
    return m_runs.size();
}

void AttributedString::coalesce()
{
    for (qsizetype i = 1; i < m_runs.size();) {
        if (m_runs.at(i).attributes == m_runs.at(i - 1).attributes) {
            // Absorbing a run leaves i in place, so the next neighbour is compared with the grown
            // run.
            m_runs[i - 1].range.length += m_runs.at(i).range.length;
            m_runs.removeAt(i);
        } else {
            ++i;
        }
    }
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range)
{
    const qsizetype start = std::clamp(range.location, qsizetype(0), length());
    const qsizetype end = std::clamp(range.location + range.length, start, length());
    if (start == end)
        return;
    // Splitting at the start before the end keeps `first` valid: the second split only inserts
    // after it.
    const qsizetype first = splitAt(start);
    const qsizetype last = splitAt(end);
    for (qsizetype i = first; i < last; ++i)
        m_runs[i].attributes = m_runs.at(i).attributes.merged(attributes);
    coalesce();
}

void AttributedString::setFont(const QFont& font, TextRange range)
{
    TextAttributes attributes;
    attributes.font = font;
    addAttributes(attributes, range);
}

void AttributedString::append(const AttributedString& other)
{
    const qsizetype offset = length();
    m_string += other.m_string;
    // Runs move by the old length; coalesce() then joins the seam when both sides have equal
    // attributes.
    for (Run run : other.m_runs) {
        run.range.location += offset;
        m_runs.append(run);
    }
    coalesce();
}

AttributedString AttributedString::joined(
    const QList<AttributedString>& strings, const AttributedString& separator)
{
    AttributedString result;
    for (qsizetype i = 0; i < strings.size(); ++i) {
        if (i > 0)
            result.append(separator);
        result.append(strings.at(i));
    }
    return result;
}

QList<TextRange> AttributedString::rangesOfMatches(const QString& pattern) const
{
    return StringHelpers::rangesOfMatches(m_string, pattern);
}

AttributedString AttributedString::fromAsteriskMarkup(const QString& text, const QFont& font,
    const TextAttributes& attributes, QFont::Weight emphasisWeight)
{
    const QList<TextRange> matches
        = StringHelpers::rangesOfMatches(text, QStringLiteral("(\\*{1}).+?\\1"));
    QString plain = text;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const TextRange& match = matches.at(i);
        // Each earlier match lost two asterisks, so match i sits 2*i units further left in
        // `plain`: in "a *b* *c*" the second match at 6 is replaced at 4, giving "a b c".
        plain.replace(
            match.location - 2 * i, match.length, text.mid(match.location + 1, match.length - 2));
    }
    AttributedString result(plain, attributes);
    result.setFont(font, { 0, result.length() });
    // The emphasis is the application's font at the marked weight, whatever family `font` has.
    QFont emphasis;
    // A font sized in pixels has no point size, so the size is copied in whichever unit `font`
    // uses.
    if (font.pixelSize() > 0)
        emphasis.setPixelSize(font.pixelSize());
    else
        emphasis.setPointSizeF(font.pointSizeF());
    emphasis.setWeight(emphasisWeight);
    for (qsizetype i = 0; i < matches.size(); ++i)
        result.setFont(emphasis, { matches.at(i).location - 2 * i, matches.at(i).length - 2 });
    return result;
}

} // namespace Moxary
