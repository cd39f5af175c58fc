/*
 * Checks searchMatch, which tests one barrel's name and platform against typed text and records
 * the outcome in a BarrelSearchTables: a score, the ranges to highlight in the name, and whether
 * the platform badge should be highlighted. Each table case builds a fresh barrel and fresh
 * tables, so no entry leaks from one case into the next. The expected scores are given case by
 * case, e.g. 1.0 when "cafe" matches the whole name "Café", 0.5 for "ios" alone on an iOS barrel,
 * and 0.9 for "IOS bank" against "Mobile Banking". FoldedText, which folds case and accents and
 * maps ranges back to the original, is checked on its own.
 */
#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <optional>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

namespace {

struct SearchCase
{
    const char* label;
    QString name;
    std::optional<Kind> kind;
    QString text;
    // When false, a match must begin at a word start: "ba" then fails in "Alibaba" but matches
    // "Big bang" at 4.
    bool insideWords;
    bool matches;
    double score;
    QList<TextRange> ranges; // checked only when the barrel matches
    // Expected presence of the barrel in shouldHighlightType. It is set whenever the text holds a
    // platform word of the barrel's kind, even when nothing matches, as with "ios ios".
    bool platformFlag;
};

// Every barrel gets the identifier "p1", which causes no clash because each case uses its own
// tables.
std::shared_ptr<Quendle::Project> project(const QString& name, std::optional<Kind> kind)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier("p1");
    made->name = name.toStdString();
    made->kind = kind;
    return made;
}

} // namespace

TEST(BarrelSearchMatch, ScoresRangesAndPlatformFlags)
{
    // Writes é as e plus a combining acute accent, two UTF-16 units, so "Noir" starts at 6 rather
    // than 5.
    const QString cafeDecomposed = QStringLiteral("Cafe\u0301 Noir");
    // Ranges are {start, length} in UTF-16 units of the original name: "bank" in "Mobile Banking"
    // covers {7, 4}, and the rocket before " Launch" is a surrogate pair, so "launch" starts at 3.
    // The double space in "my  app" yields an empty word that never matches, so "My Big App"
    // fails, while "My  App" has the same double space and matches as a whole at 1.0.
    const SearchCase cases[] = {
        { "platform word alone", "Banking", Kind::iOS, "ios", true, true, 0.5, {}, true },
        { "platform word and a word", "Mobile Banking", Kind::iOS, "IOS bank", true, true, 0.9, { { 7, 4 } }, true },
        { "another platform's word must be in the name", "Web Shop", Kind::iOS, "web", false, true, 0.4, { { 0, 3 } }, false },
        { "another platform's word not in the name", "Banking", Kind::iOS, "web", true, false, 0, {}, false },
        { "accents and case ignored in the whole name", "Café", std::nullopt, "cafe", false, true, 1.0, { { 0, 4 } }, false },
        { "accented text against a plain name", "Resume Builder", std::nullopt, "résumé", true, true, 0.4, { { 0, 6 } }, false },
        { "inside a word where not allowed", "Alibaba", std::nullopt, "ba", false, false, 0, {}, false },
        { "inside a word where allowed", "Alibaba", std::nullopt, "bab", true, true, 0.4, { { 3, 3 } }, false },
        { "after a space", "Big bang", std::nullopt, "ba", false, true, 0.4, { { 4, 2 } }, false },
        { "empty word never found", "My Big App", std::nullopt, "my  app", true, false, 0, {}, false },
        { "same spaces as the name", "My  App", std::nullopt, "my  app", true, true, 1.0, { { 0, 7 } }, false },
        { "whole text with its space at the start", "App Store", std::nullopt, "app ", false, true, 0.8, { { 0, 4 } }, false },
        { "whole text after a space", "The App Store", std::nullopt, "app ", false, true, 0.6, { { 4, 4 } }, false },
        { "platform word second", "Bank", Kind::iOS, "bank ios", false, true, 0.9, { { 0, 4 } }, true },
        { "platform word twice", "X", Kind::iOS, "ios ios", true, false, 0, {}, true },
        { "words in order", "Design System Web", std::nullopt, "des web", true, true, 0.4, { { 0, 3 }, { 14, 3 } }, false },
        { "words out of order", "Design System", std::nullopt, "system design", true, false, 0, {}, false },
        // The words fail at word starts, the whole text occurs inside a word: the platform word alone decides.
        { "platform word with the text inside a word", "Xbab web", Kind::web, "bab web", false, true, 0.5, {}, true },
        { "same without the platform", "Xbab web", Kind::iOS, "bab web", false, false, 0, {}, false },
        { "macOS word of the osx kind", "Tools", Kind::macOS, "MACOS", false, true, 0.5, {}, true },
        // The range of a decomposed accent covers its combining mark, so the card highlights whole letters.
        { "decomposed accent in the name", cafeDecomposed, std::nullopt, "café", false, true, 0.4, { { 0, 5 } }, false },
        { "range after a decomposed accent", cafeDecomposed, std::nullopt, "noir", false, true, 0.4, { { 6, 4 } }, false },
        { "range after a character outside the BMP", QStringLiteral("\U0001F680 Launch"), std::nullopt, "launch", false, true, 0.4, { { 3, 6 } }, false },
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto barrel = project(c.name, c.kind);
        BarrelSearchTables tables;
        EXPECT_EQ(searchMatch(*barrel, c.text, c.insideWords, tables), c.matches);
        // Reading a barrel that has no score yields 0.0, the value every non-matching case
        // expects.
        EXPECT_DOUBLE_EQ(tables.scores[barrel->identifier], c.score);
        const auto ranges = tables.highlightRanges.find(barrel->identifier);
        // A missing entry counts as an empty list, so cases without ranges pass whether the entry
        // is absent or empty.
        EXPECT_EQ(ranges == tables.highlightRanges.end() ? QList<TextRange>() : ranges->second, c.ranges);
        EXPECT_EQ(tables.shouldHighlightType.contains(barrel->identifier), c.platformFlag);
    }
}

// Searching one barrel must add its own score and leave another barrel's 0.7 and its absent ranges
// untouched.
TEST(BarrelSearchMatch, WritesOnlyTheTestedBarrelsEntries)
{
    BarrelSearchTables tables;
    const auto other = project(QStringLiteral("Other"), Kind::iOS);
    other->identifier = Quendle::Identifier("p2");
    tables.scores[other->identifier] = 0.7;
    const auto barrel = project(QStringLiteral("Banking"), Kind::iOS);
    EXPECT_TRUE(searchMatch(*barrel, QStringLiteral("ios"), true, tables));
    // Two entries: the pre-seeded p2 and the newly scored p1.
    EXPECT_EQ(tables.scores.size(), 2u);
    EXPECT_DOUBLE_EQ(tables.scores[other->identifier], 0.7);
    EXPECT_FALSE(tables.highlightRanges.contains(other->identifier));
}

TEST(FoldedText, MapsFoldedRangesToTheOriginal)
{
    // É and Ÿ fold to e and y, and the combining diaeresis after Ÿ is dropped, so from index 7 on
    // the folded text is one unit shorter than the original.
    const FoldedText folded(QStringLiteral("ÉCOLE Ÿ̈x"));
    EXPECT_EQ(folded.text(), QStringLiteral("ecole yx"));
    EXPECT_EQ(folded.originalRange({ 0, 5 }), (TextRange { 0, 5 }));
    // A second mark written separately after an accented letter stays with it.
    EXPECT_EQ(folded.originalRange({ 6, 1 }), (TextRange { 6, 2 }));
    // The folded x at 7 maps back past the dropped mark to 8.
    EXPECT_EQ(folded.originalRange({ 7, 1 }), (TextRange { 8, 1 }));
    // A range beyond the folded text maps to an empty range.
    EXPECT_EQ(folded.originalRange({ 40, 2 }).length, 0);
}
