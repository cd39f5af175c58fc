/*
 * Checks how addresses are found in plain text and turned into link attributes. linkRanges reports
 * where links are, and addLinkAttributes colours them and may swap an address for a description.
 * overlapsMention tells whether an edit range touches a mention.
 */
#include <Moxary/Foundation/AttributedString+Links.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

const QColor accent(0, 122, 255);

// Turns each found range back into its text, so cases compare readable strings.
QStringList linksOf(const QString& text)
{
    QStringList links;
    for (const TextRange& range : linkRanges(text))
        links << text.mid(range.location, range.length);
    return links;
}

} // namespace

TEST(LinkAttributes, FindsAddressesAsWritten)
{
    struct Case
    {
        const char* text;
        QStringList links;
    };
    // Trailing periods and enclosing parentheses are not part of a link. Mail addresses and
    // version numbers are not treated as links.
    const Case cases[] = {
        { "See example.com and later https://docs.example.org/a?b=1#c.",
            { "example.com", "https://docs.example.org/a?b=1#c" } },
        { "(www.example.com/path), done", { "www.example.com/path" } },
        { "Mail ada@example.com please", {} },
        { "Nothing here. Or here!", {} },
        { "version 1.2.3 and 3.14", {} },
        { "sub.domain.example.co.uk/x", { "sub.domain.example.co.uk/x" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linksOf(QString::fromLatin1(c.text)), c.links);
    }
}

TEST(LinkAttributes, AttributesAndOwnLinkDescriptions)
{
    AttributedString text(QStringLiteral("Bare example.com then https://example.org/x"));
    addLinkAttributes(text, accent);
    const auto at = [&](qsizetype index) { return text.attributesAt(index); };
    // The link value is the text as written, with no scheme added. It is coloured with the accent
    // and not underlined; index 17 falls in "then", between the two links.
    EXPECT_EQ(at(5).link, QStringLiteral("example.com"));
    EXPECT_EQ(at(5).foregroundColor, accent);
    EXPECT_EQ(at(5).underline, false);
    EXPECT_EQ(at(22).link, QStringLiteral("https://example.org/x"));
    EXPECT_FALSE(at(0).link);
    EXPECT_FALSE(at(17).link);

    // An own link is replaced by its description; the next link keeps its place after the shift.
    AttributedString own(QStringLiteral("Open https://app.example/p/1 or https://other.example now"));
    // Returning nullopt keeps that address as written.
    addLinkAttributes(own, accent, [](const QUrl& url) -> std::optional<QString> {
        if (url.host() == QStringLiteral("app.example"))
            return QStringLiteral("Project Alpha");
        return std::nullopt;
    });
    // The 13-character description fills 5 to 17 and carries the original URL. Index 18 is the
    // space after it, and the second link moves to 22 after the shift.
    EXPECT_EQ(own.string(), QStringLiteral("Open Project Alpha or https://other.example now"));
    EXPECT_EQ(own.attributesAt(5).link, QStringLiteral("https://app.example/p/1"));
    EXPECT_EQ(own.attributesAt(17).link, QStringLiteral("https://app.example/p/1"));
    EXPECT_FALSE(own.attributesAt(18).link);
    EXPECT_EQ(own.attributesAt(22).link, QStringLiteral("https://other.example"));
    EXPECT_FALSE(own.attributesAt(own.length() - 1).link);
}

TEST(LinkAttributes, EditsOverlappingMentions)
{
    const QList<TextRange> mentions = { { 6, 4 } }; // "Hello @Ada!" → "@Ada" at 6..9
    struct Case
    {
        qsizetype location, length;
        bool overlaps;
    };
    // The mention covers 6 to 9. An empty range at 6 or 9 overlaps, but one at 10, just past the
    // end, does not. A range of 2 plus 4 ends at 5 and misses; 2 plus 5 reaches 6.
    const Case cases[] = { { 6, 0, true }, { 10, 0, false }, { 9, 0, true }, { 2, 4, false },
        { 2, 5, true }, { 0, 20, true } };
    for (const Case& c : cases)
        EXPECT_EQ(overlapsMention(mentions, c.location, c.length), c.overlaps) << c.location << "+" << c.length;
    EXPECT_FALSE(overlapsMention({}, 0, 5));
}
