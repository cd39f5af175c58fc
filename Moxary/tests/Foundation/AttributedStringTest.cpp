/*
 * Checks the attributed string type: building it from asterisk markup, joining parts with a
 * separator, layering attributes over ranges, and finding regex matches. Runs are ranges of equal
 * attributes. Removing markup shifts later runs left, adding attributes splits runs, and equal
 * neighbours merge back into one. regular13 and colored give fixed fonts and colours, so
 * attributes can be compared exactly.
 */
#include <Moxary/Foundation/AttributedString.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

QFont regular13()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

TextAttributes colored(const QColor& color)
{
    TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

} // namespace

TEST(AttributedString, AsteriskMarkupEmphasisesMarkedWordsOnly)
{
    const auto text = AttributedString::fromAsteriskMarkup(
        QStringLiteral("Upload *three* screens"), regular13(), colored(Qt::red), QFont::Medium);
    ASSERT_EQ(text.string(), QStringLiteral("Upload three screens"));
    // "Upload " is 7 characters, so index 7 starts "three", and indices 6 and 12 are the spaces
    // around it.
    const QFont emphasis = *text.attributesAt(7).font;
    // Emphasis changes only the weight and keeps the 13 pixel size.
    EXPECT_EQ(emphasis.weight(), QFont::Medium);
    EXPECT_EQ(emphasis.pixelSize(), 13);
    EXPECT_EQ(*text.attributesAt(6).font, regular13());
    EXPECT_EQ(*text.attributesAt(12).font, regular13());
    // The runs are the text before the mark, the marked word and the text after it.
    EXPECT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.runs().at(1).range, (TextRange { 7, 5 }));
    for (const auto& run : text.runs())
        EXPECT_EQ(run.attributes.foregroundColor, QColor(Qt::red)) << "given attributes stay";
}

TEST(AttributedString, SecondSegmentShiftsLeftByTheRemovedAsterisks)
{
    const auto text = AttributedString::fromAsteriskMarkup(
        QStringLiteral("*a* and *bc*"), regular13(), {}, QFont::Bold);
    ASSERT_EQ(text.string(), QStringLiteral("a and bc"));
    ASSERT_EQ(text.runs().size(), 3);
    // Source "*a* and *bc*" puts "bc" at index 9; dropping three asterisks before it moves it to
    // 6.
    EXPECT_EQ(text.runs().at(0).range, (TextRange { 0, 1 }));
    EXPECT_EQ(text.runs().at(2).range, (TextRange { 6, 2 }));
    EXPECT_EQ(text.runs().at(2).attributes.font->weight(), QFont::Bold);
}

TEST(AttributedString, UnmarkedAsterisksStay)
{
    // A lone asterisk, an empty pair and a pair spanning a line break are all left as literal text
    // in one run.
    const char* texts[] = { "a lone * star", "two ** together", "across *two\nlines*" };
    for (const char* raw : texts) {
        const QString input = QString::fromUtf8(raw);
        const auto text = AttributedString::fromAsteriskMarkup(input, regular13());
        EXPECT_EQ(text.string(), input);
        EXPECT_EQ(text.runs().size(), 1) << raw;
    }
    const QFont given = regular13();
    TextAttributes withOtherFont;
    withOtherFont.font = QFont(QStringLiteral("Serif"));
    EXPECT_EQ(*AttributedString::fromAsteriskMarkup(QStringLiteral("x"), given, withOtherFont)
                   .attributesAt(0)
                   .font,
        given)
        << "the given font wins over a font in the attributes";
}

TEST(AttributedString, JoinsWithSeparatorAndKeepsEachPartsAttributes)
{
    const AttributedString a(QStringLiteral("a"), colored(Qt::red));
    const AttributedString b(QStringLiteral("bb"), colored(Qt::blue));
    const AttributedString separator(QStringLiteral(", "));
    // The expected string is "a, bb, a", so index 3 is in "bb", index 1 is the uncoloured
    // separator and index 7 is the last "a".
    const auto joined = AttributedString::joined({ a, b, a }, separator);
    EXPECT_EQ(joined.string(), QStringLiteral("a, bb, a"));
    EXPECT_EQ(joined.attributesAt(3).foregroundColor, QColor(Qt::blue));
    EXPECT_FALSE(joined.attributesAt(1).foregroundColor);
    EXPECT_EQ(joined.attributesAt(7).foregroundColor, QColor(Qt::red));
    EXPECT_TRUE(AttributedString::joined({}, separator).isEmpty());
    // A single part comes back unchanged, with no separator added.
    EXPECT_EQ(AttributedString::joined({ b }, separator), b);
}

TEST(AttributedString, LayeredAttributesSplitAndMergeRuns)
{
    AttributedString text(QStringLiteral("abcdef"), colored(Qt::red));
    TextAttributes link;
    link.link = QStringLiteral("https://example.com");
    // Covering "cd" splits the text into three runs, and the red colour stays under the link.
    text.addAttributes(link, { 2, 2 });
    ASSERT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.attributesAt(2).link, link.link);
    EXPECT_EQ(text.attributesAt(2).foregroundColor, QColor(Qt::red));
    // A range running past the 6 characters is accepted; after it, every character has the same
    // attributes.
    text.addAttributes(link, { 0, 100 });
    EXPECT_EQ(text.runs().size(), 1) << "equal neighbours become one run";
}

TEST(AttributedString, RangesOfMatchesAndBadPatterns)
{
    const AttributedString text(QStringLiteral("a :smile: and :wave:"));
    // The backreference makes each match open and close with a single colon: ":smile:" starts at 2
    // with length 7 and ":wave:" starts at 14 with length 6.
    EXPECT_EQ(text.rangesOfMatches(QStringLiteral("(\\:{1})\\S+?\\1")),
        (QList<TextRange> { { 2, 7 }, { 14, 6 } }));
    // An invalid pattern yields no ranges instead of failing.
    EXPECT_TRUE(text.rangesOfMatches(QStringLiteral("(unclosed")).isEmpty());
}
