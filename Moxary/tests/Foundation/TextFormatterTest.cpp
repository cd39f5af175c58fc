/*
 * Tests TextFormatter's edit check and its shared formats and character sets. In the table test,
 * each row builds a formatter from a Format and passes the proposed text and selection together
 * with the original ones to isPartialStringValid. The row then compares the outcome (accepted,
 * replaced or refused), the resulting text and the resulting selection. The second test checks
 * that the named formats are single shared instances with fixed prefixes and limits, that the
 * character sets keep ASCII and Unicode digits apart, and that stringForObjectValue only converts
 * strings.
 */
#include <Moxary/Foundation/TextFormatter.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Outcome = TextFormatter::PartialCheck::Outcome;

namespace {

// One character that takes a surrogate pair; the rows use it to check that a length limit never
// splits it.
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

// No character set and no prefix, so only the length limit applies.
TextFormatter::Format plain(qsizetype maximum)
{
    return TextFormatter::Format(std::nullopt, QString(), maximum);
}

} // namespace

// Each row is one edit as a field reports it: the text and selection before, the text and caret
// after, and what the formatter must make of it.
TEST(TextFormatter, EditingCheckTable)
{
    // A TextRange reads as {location, length}: {1, 0} is a caret after the first unit. Worked row:
    // "#123456" with {1, 2} selected becomes "#abcdef3456". Removing the two selected units leaves
    // 5 of the 7 allowed, so 2 pasted units fit, giving "#ab3456" with the caret at 1 + 2 = 3.
    struct Case
    {
        const char* name;
        TextFormatter::Format format;
        QString original;
        TextRange originalSelection;
        QString proposed;
        std::optional<TextRange> proposedSelection;
        Outcome outcome;
        QString text;
        std::optional<TextRange> selection;
    };
    // From the rows: hex allows 7 units including the "#" prefix, and opacity takes only digits,
    // at most three.
    const auto hex = TextFormatter::Format::hexadecimalColor();
    const auto opacity = TextFormatter::Format::opacity();
    // Over-limit rows move the caret left by the excess and clamp it. Example: plain(1) with
    // "1x2345" has an excess of 6 − 1 = 5, so caret 2 − 5 is clamped to 0. For opacity, "123456"
    // has an excess of 3, so caret 6 becomes 3.
    const Case cases[] = {
        { "typing into an empty hexadecimal field puts the prefix back", hex, "", { 0, 0 }, "a",
            TextRange { 1, 0 }, Outcome::replaced, "#a", TextRange { 2, 0 } },
        { "typing over the whole selected text keeps the prefix", hex, "#1234", { 0, 5 }, "f",
            TextRange { 1, 0 }, Outcome::replaced, "#f", TextRange { 2, 0 } },
        { "a full field takes no more and the caret stays", hex, "#123456", { 7, 0 }, "#1234567",
            TextRange { 8, 0 }, Outcome::replaced, "#123456", TextRange { 7, 0 } },
        { "a paste is cut to the room left", hex, "#12", { 3, 0 }, "#12abcdef", TextRange { 9, 0 },
            Outcome::replaced, "#12abcd", TextRange { 7, 0 } },
        { "a paste over a selection is cut to the room left", hex, "#123456", { 1, 2 },
            "#abcdef3456", TextRange { 7, 0 }, Outcome::replaced, "#ab3456", TextRange { 3, 0 } },
        { "a letter outside the set is refused", hex, "#12", { 3, 0 }, "#12g", TextRange { 4, 0 },
            Outcome::refused, "#12", TextRange { 3, 0 } },
        { "any letter is refused by the opacity format", opacity, "5", { 1, 0 }, "5a",
            TextRange { 2, 0 }, Outcome::refused, "5", TextRange { 1, 0 } },
        { "five pasted digits keep the first three", opacity, "", { 0, 0 }, "12345",
            TextRange { 5, 0 }, Outcome::replaced, "123", TextRange { 3, 0 } },
        { "an edit that fits stands unchanged", opacity, "1", { 1, 0 }, "12", TextRange { 2, 0 },
            Outcome::accepted, "12", TextRange { 2, 0 } },
        { "without a set any character goes in, an emoji as two units", plain(3), "a", { 1, 0 },
            "a" + emoji, TextRange { 3, 0 }, Outcome::accepted, "a" + emoji, TextRange { 3, 0 } },
        { "an emoji never goes in half: one unit of room is no room", plain(3), "ab", { 2, 0 },
            "ab" + emoji, TextRange { 4, 0 }, Outcome::replaced, "ab", TextRange { 2, 0 } },
        { "a cut paste ends before a pair it cannot hold whole", plain(4), "a", { 1, 0 },
            "a" + emoji + emoji, TextRange { 5, 0 }, Outcome::replaced, "a" + emoji,
            TextRange { 3, 0 } },
        { "without a proposed selection nothing is cut", opacity, "", { 0, 0 }, "12345",
            std::nullopt, Outcome::accepted, "12345", std::nullopt },
        { "without a proposed selection the prefix still comes back", hex, "", { 0, 0 }, "ab",
            std::nullopt, Outcome::replaced, "#ab", std::nullopt },
        { "text already over the limit undoes the edit and moves the caret left by the excess",
            opacity, "12345", { 5, 0 }, "123456", TextRange { 6, 0 }, Outcome::replaced, "12345",
            TextRange { 3, 0 } },
        { "the caret never moves before the start", plain(1), "12345", { 1, 0 }, "1x2345",
            TextRange { 2, 0 }, Outcome::replaced, "12345", TextRange { 0, 0 } },
        { "a caret moved left by the excess never lands inside a pair", plain(2), emoji + "ab",
            { 3, 0 }, emoji + "axb", TextRange { 4, 0 }, Outcome::replaced, emoji + "ab",
            TextRange { 0, 0 } },
        { "a prefix of several units moves the caret past all of it",
            TextFormatter::Format(std::nullopt, "ID-", 10), "", { 0, 0 }, "7", TextRange { 1, 0 },
            Outcome::replaced, "ID-7", TextRange { 4, 0 } },
    };
    // A fresh formatter per row, so no row depends on an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFormatter formatter(c.format);
        const auto result = formatter.isPartialStringValid(
            c.proposed, c.proposedSelection, c.original, c.originalSelection);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.selection, c.selection);
    }
}

TEST(TextFormatter, SharedFormatsAndObjectValues)
{
    const auto& hex = TextFormatter::Format::hexadecimalColor();
    // Comparing addresses checks that hexadecimalColor returns a reference to one shared Format,
    // not a new copy.
    EXPECT_EQ(&hex, &TextFormatter::Format::hexadecimalColor());
    EXPECT_EQ(hex.prefix(), QStringLiteral("#"));
    EXPECT_EQ(hex.maxCharacterCount(), 7);
    EXPECT_EQ(TextFormatter::Format::verificationCode().maxCharacterCount(), 6);
    // U+0663 is a non-ASCII decimal digit: the verification code rejects it, while decimalDigits
    // accepts it.
    EXPECT_FALSE(TextFormatter::Format::verificationCode().characterSet()->contains(U'\u0663'))
        << "only the ASCII digits";
    EXPECT_TRUE(TextFormatter::CharacterSet::decimalDigits().contains(U'\u0663'));
    // united gives the union of both sets: letters and digits plus '-' and '_', but not '.' or an
    // accented letter.
    const auto assetName = TextFormatter::CharacterSet::asciiLettersAndDigits().united(
        TextFormatter::CharacterSet::fromCharacters(QStringLiteral("-_")));
    EXPECT_TRUE(assetName.contains(U'_'));
    EXPECT_FALSE(assetName.contains(U'.'));
    EXPECT_FALSE(assetName.contains(U'\u00e9'));

    EXPECT_EQ(TextFormatter::stringForObjectValue(QStringLiteral("#fff")), QStringLiteral("#fff"));
    // Only string values convert; an int or an empty QVariant gives nullopt rather than text.
    EXPECT_EQ(TextFormatter::stringForObjectValue(42), std::nullopt);
    EXPECT_EQ(TextFormatter::stringForObjectValue(QVariant()), std::nullopt);
}
