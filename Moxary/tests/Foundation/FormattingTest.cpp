/*
 * Checks the foundation layer's text helpers through table-driven cases. Covered areas are noun
 * counts, semantic version comparison, search highlight ranges, paths and URLs, emoji shortcodes,
 * hashing, number formatting with half-to-even rounding, errors and their alert text, hexadecimal
 * colours, and suffixes that count whole characters. Each test calls the helper directly and
 * compares the result with a literal, so the expected values are the behaviour a change must keep.
 * Only the path test touches the file system, inside a QTemporaryDir that is removed when it goes
 * out of scope.
 */
#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/Digest.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Quendle/Color.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Moxary;
using namespace Moxary::StringHelpers;

TEST(StringHelpers, CountsNouns)
{
    struct Case
    {
        qint64 count;
        std::optional<QString> one;
        const char* expected;
    };
    // A count of 1 picks the singular noun, and the optional word then replaces the digit. Both 0
    // and -1 take the plural, so only exactly 1 is singular.
    const Case cases[] = {
        { 0, std::nullopt, "Selected 0 screens" },
        { 1, std::nullopt, "Selected 1 screen" },
        { 1, QStringLiteral("one"), "Selected one screen" },
        { -1, std::nullopt, "Selected -1 screens" },
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("Selected ");
        appendCount(text, c.count, QStringLiteral("screen"), QStringLiteral("screens"), c.one);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

TEST(StringHelpers, ComparesVersionsSemantically)
{
    struct Case
    {
        const char* left;
        const char* right;
        int expected;
    };
    // 1.10 beats 1.9 because parts compare as numbers, not as text. A release sorts above its own
    // prerelease, and numbers inside a prerelease label also compare numerically, so beta2 comes
    // before beta10.
    const Case cases[] = {
        { "1.10", "1.9", 1 },
        { "1.2", "1.2-beta", 1 },
        { "1.2-beta", "1.2", -1 },
        { "1.2-beta2", "1.2-beta10", -1 },
        { "2.0.1", "2.0.1", 0 },
    };
    for (const Case& c : cases) {
        // The result is a variant of int or Error, so each expected sign is wrapped in the same
        // variant type; the check then also fails if an Error comes back.
        EXPECT_EQ(compareSemantically(QString::fromUtf8(c.left), QString::fromUtf8(c.right)),
            (std::variant<int, Error>(c.expected)))
            << c.left << " vs " << c.right;
    }
}

TEST(StringHelpers, TextsThatAreNoVersionAreAnErrorNotACrash)
{
    // Versions arrive from downloaded manifests and installed copies: any text can turn up.
    const char* notVersions[] = { "", "-", "---", "latest", "beta-1" };
    for (const char* text : notVersions) {
        // Each bad text is tried on both sides, since either argument may be the one that fails to
        // parse.
        for (const bool first : { true, false }) {
            const QString bad = QString::fromUtf8(text);
            const QString good = QStringLiteral("1.2");
            const auto result
                = first ? compareSemantically(bad, good) : compareSemantically(good, bad);
            ASSERT_TRUE(std::holds_alternative<Error>(result)) << text;
            EXPECT_EQ(std::get<Error>(result).code(), versionErrorCode);
            EXPECT_FALSE(isVersion(bad));
        }
        // Equal input still yields an Error, so both sides are parsed before any equality
        // shortcut.
        EXPECT_TRUE(std::holds_alternative<Error>(
            compareSemantically(QString::fromUtf8(text), QString::fromUtf8(text))))
            << "equal texts that are no version are no version either";
    }
    // A leading v is accepted, unlike a leading word such as beta.
    EXPECT_TRUE(isVersion(QStringLiteral("v2")));
}

TEST(StringHelpers, HighlightsWordsInOrderAndOnlyAtWordStarts)
{
    const QString text = QStringLiteral("Scrollbar of the bar screen");
    // Free search finds bar inside Scrollbar at 6, then screen at 21 after it. Word-start search
    // skips index 6 because it is mid-word, and takes the standalone bar at 17.
    EXPECT_EQ(searchHighlightRanges(
                  { QStringLiteral("bar"), QStringLiteral("screen") }, text, Qt::CaseInsensitive),
        (QList<TextRange> { { 6, 3 }, { 21, 6 } }));
    EXPECT_EQ(wordStartHighlightRanges({ QStringLiteral("bar") }, text, Qt::CaseInsensitive),
        (QList<TextRange> { { 17, 3 } }));
    // With the words reversed, screen is found at 21 and no bar follows it, so the whole search
    // yields nothing rather than a partial match.
    EXPECT_TRUE(searchHighlightRanges(
        { QStringLiteral("screen"), QStringLiteral("bar") }, text, Qt::CaseSensitive)
                    .isEmpty());
    EXPECT_TRUE(searchHighlightRanges({}, text, Qt::CaseSensitive).isEmpty());
    // An empty word list yields no highlight ranges, yet it counts as contained in order.
    EXPECT_TRUE(containsInOrder(text, {}, Qt::CaseSensitive));
    EXPECT_TRUE(isEqual(QStringLiteral("Primary"), QStringLiteral("PRIMARY"), Qt::CaseInsensitive));
    // Equality is whole-text: a prefix does not match even when case is ignored.
    EXPECT_FALSE(isEqual(QStringLiteral("Primary"), QStringLiteral("Prim"), Qt::CaseInsensitive));
}

TEST(StringHelpers, PathsAndUrls)
{
    EXPECT_EQ(
        pathRelative(QStringLiteral("/a/b/c/d"), QStringLiteral("/a/b")), QStringLiteral("c/d"));
    // Equal paths give nullopt rather than an empty relative path. Also, /a/bc is not inside /a/b,
    // so the base is matched by whole path components, not by text prefix.
    EXPECT_EQ(pathRelative(QStringLiteral("/a/b"), QStringLiteral("/a/b")), std::nullopt);
    EXPECT_EQ(pathRelative(QStringLiteral("/a/bc/d"), QStringLiteral("/a/b")), std::nullopt);
    EXPECT_TRUE(isValidURL(QStringLiteral("https://moxary.com/x")));
    EXPECT_FALSE(isValidURL(QStringLiteral("no host here")));
    // An invalid pattern yields no ranges rather than an error.
    EXPECT_TRUE(rangesOfMatches(QStringLiteral("abc"), QStringLiteral("(")).isEmpty());
    EXPECT_EQ(rangesOfMatches(QStringLiteral("a1b22"), QStringLiteral("\\d+")),
        (QList<TextRange> { { 1, 1 }, { 3, 2 } }));

    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("project/src/deep")));
    QFile marker(root.filePath(QStringLiteral("project/package.json")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QString deep = root.filePath(QStringLiteral("project/src/deep"));
    // The search starts in project/src/deep and climbs two levels to project, returning the
    // marker's full path as QFile reports it.
    EXPECT_EQ(findFileUpwards(QStringLiteral("package.json"), deep), marker.fileName());
    EXPECT_EQ(findFileUpwardsWithExtension(QStringLiteral("json"), deep), marker.fileName());
    EXPECT_EQ(findFileUpwards(QStringLiteral("no-such-file-anywhere.xyz"), deep), std::nullopt);
}

TEST(StringHelpers, ReplacesShortcodesAndSizesEmojiOnlyTexts)
{
    const QList<EmojiDescription> emojis {
        { QString::fromUtf8("\xF0\x9F\x91\x8D"),
            { QStringLiteral("thumbsup"), QStringLiteral("+1") } },
        { QUrl(QStringLiteral("https://emoji.example/party.png")), { QStringLiteral("party") } },
    };
    // The custom alias matches case-insensitively. It is replaced by one U+FFFC character at index
    // 3, right after "Hi ", and the alias is kept as written. A text emoji is inserted in place,
    // while a shortcode containing a space and an unknown alias stay as typed.
    const auto replaced = replacingEmojiShortcodes(
        QStringLiteral("Hi :PARTY: and :thumbsup: but :not one: :unknown:"), emojis);
    EXPECT_EQ(replaced.text,
        QStringLiteral("Hi ") + QChar(0xFFFC) + QStringLiteral(" and ")
            + QString::fromUtf8("\xF0\x9F\x91\x8D") + QStringLiteral(" but :not one: :unknown:"));
    ASSERT_EQ(replaced.customEmojis.size(), 1);
    EXPECT_EQ(replaced.customEmojis[0].alias, QStringLiteral("PARTY"));
    EXPECT_EQ(replaced.customEmojis[0].range, (TextRange { 3, 1 }));
    // Without an emoji list the text comes back unchanged.
    EXPECT_EQ(replacingEmojiShortcodes(QStringLiteral(":party:"), std::nullopt).text,
        QStringLiteral(":party:"));

    const QString three = QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x9F\x8E\x89 \xF0\x9F\x91\x8D");
    // The three sequences separated by spaces display large; plain letters, whether eleven or two,
    // do not.
    EXPECT_TRUE(displaysAsLargeEmoji(three, {}));
    EXPECT_FALSE(displaysAsLargeEmoji(QStringLiteral("abcdefghijk"), {}));
    EXPECT_FALSE(displaysAsLargeEmoji(QStringLiteral("ok"), {}));
    // A U+FFFC covered by a custom emoji entry at range {0, 1} counts as emoji, so a lone custom
    // emoji is shown large.
    EXPECT_TRUE(
        displaysAsLargeEmoji(QString(QChar(0xFFFC)), { { QStringLiteral("p"), {}, { 0, 1 } } }));
    // Empty text does not count as emoji-only.
    EXPECT_FALSE(containsOnlyEmoji(QString()));
    // Digits carry the Emoji property but are below the emoji block unless in a keycap sequence.
    EXPECT_FALSE(containsOnlyEmoji(QStringLiteral("1")));
}

TEST(StringHelpers, HmacSha1MatchesThePublishedTestVector)
{
    // RFC 2202, test case 2.
    EXPECT_EQ(hmacSHA1("what do ya want for nothing?", "Jefe").toHex(),
        QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
    EXPECT_EQ(Digest::md5Hex({}), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(NumberFormat, FormatsWithHalfToEvenRounding)
{
    struct Case
    {
        double value;
        NumberFormat format;
        const char* expected;
    };
    // Ties round to even: 2.5 gives 2 and 3.5 gives 4. 1.25 is exact in binary, so it is a real
    // tie and gives 1.2. The up-to formats drop trailing zeros, while the one-to formats keep at
    // least one decimal, so 7 gives 7.0. Percent formats multiply by 100, so 0.125 becomes the tie
    // 12.5 and rounds to 12. A negative value that rounds to zero prints without a minus sign, and
    // large values get no grouping separator.
    const Case cases[] = {
        { 2.5, NumberFormat::integer, "2" },
        { 3.5, NumberFormat::integer, "4" },
        { 1.25, NumberFormat::upToOneDecimal, "1.2" },
        { 1.0, NumberFormat::upToTwoDecimals, "1" },
        { 7, NumberFormat::oneToTwoDecimals, "7.0" },
        { 2, NumberFormat::oneToThreeDecimals, "2.0" },
        { 0.5, NumberFormat::percent, "50%" },
        { 0.125, NumberFormat::percentUpToOneDecimal, "12.5%" },
        { 0.125, NumberFormat::percent, "12%" },
        { -0.0001, NumberFormat::upToTwoDecimals, "0" },
        { 12345.5, NumberFormat::upToOneDecimal, "12345.5" },
        { 2, NumberFormat::spellOut, "two" },
    };
    for (const Case& c : cases) {
        // The failure message adds the value and the format's integer, so failing table rows can
        // be told apart.
        EXPECT_EQ(NumberFormatting::format(c.value, c.format), QString::fromUtf8(c.expected))
            << c.value << " format " << static_cast<int>(c.format);
    }
}

// Values from the service may be huge, tiny or not numbers at all; none of them may stop the
// program, and the long ones must come out whole rather than cut at a buffer's end.
TEST(NumberFormat, FormatsExtremeValuesWholeAndNonFiniteOnesAsADash)
{
    // The double nearest 1e300 is not exactly ten to the 300th. This expected text therefore shows
    // that the formatter writes the shortest digits that read back as the value, then pads with
    // zeros.
    const QString ones300 = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    // U+2013, the en dash written for NaN and both infinities in every format, spellOut included.
    const QString dash = QStringLiteral("\u2013");
    struct Case
    {
        double value;
        NumberFormat format;
        QString expected;
    };
    // Percent multiplies 1e300 by 100, adding two more zeros. The smallest subnormal and its
    // negative both print as 0 with no sign, and a quarter of the smallest normal double still
    // keeps its one required decimal as 0.0.
    const Case cases[] = {
        { 1e300, NumberFormat::integer, ones300 },
        { 1e300, NumberFormat::upToTwoDecimals, ones300 },
        { 1e300, NumberFormat::oneToThreeDecimals, ones300 + QStringLiteral(".0") },
        { -1e300, NumberFormat::integer, QStringLiteral("-") + ones300 },
        { 1e300, NumberFormat::percent, ones300 + QStringLiteral("00%") },
        { std::numeric_limits<double>::denorm_min(), NumberFormat::upToThreeDecimals,
            QStringLiteral("0") },
        { -std::numeric_limits<double>::denorm_min(), NumberFormat::upToThreeDecimals,
            QStringLiteral("0") },
        { 2.2250738585072014e-308 / 4, NumberFormat::oneToTwoDecimals, QStringLiteral("0.0") },
        { std::numeric_limits<double>::quiet_NaN(), NumberFormat::integer, dash },
        { std::numeric_limits<double>::infinity(), NumberFormat::upToOneDecimal, dash },
        { -std::numeric_limits<double>::infinity(), NumberFormat::percent, dash },
        { std::numeric_limits<double>::quiet_NaN(), NumberFormat::spellOut, dash },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormatting::format(c.value, c.format), c.expected)
            << c.value << " format " << static_cast<int>(c.format);
    }
    // The longest text of all: the largest double, 309 digits.
    const QString largest
        = NumberFormatting::format(std::numeric_limits<double>::max(), NumberFormat::integer);
    // 1.7976931348623157e308 has 309 integer digits, the first 17 being its shortest round-trip
    // digits.
    EXPECT_EQ(largest.size(), 309);
    EXPECT_TRUE(largest.startsWith(QLatin1String("17976931348623157"))) << largest.toStdString();
}

TEST(Error, BuildsUserInfoAndTheAlertText)
{
    // A domain and a code alone leave the user info empty.
    const Error bare(QStringLiteral("d"), 1);
    EXPECT_TRUE(bare.isEmptyUserInfo());

    // An empty subject is inserted as is, leaving two spaces in the description; findingFailed
    // uses code -2.
    const Error missing = Error::findingFailed(QString());
    EXPECT_EQ(missing.code(), -2);
    EXPECT_EQ(missing.localizedDescription(), QStringLiteral("Finding  failed."));
    EXPECT_TRUE(missing.domain().endsWith(QStringLiteral(".errorDomain")));

    // The arguments are domain, code, description, recovery suggestion, underlying error and help
    // URL. The alert text joins the description and the suggestion with a period and a space.
    const Error withSuggestion(QStringLiteral("d"), -1, QStringLiteral("Uploading failed"),
        QStringLiteral("Try again."), bare, QUrl(QStringLiteral("https://help.example/a")));
    EXPECT_EQ(withSuggestion.informativeText(), QStringLiteral("Uploading failed. Try again."));
    ASSERT_NE(withSuggestion.underlyingError(), nullptr);
    EXPECT_EQ(*withSuggestion.underlyingError(), bare);
    // With no suggestion, the description alone gets the closing period.
    EXPECT_EQ(Error(QStringLiteral("d"), -1, QStringLiteral("Gone")).informativeText(),
        QStringLiteral("Gone."));
}

TEST(ColorHexadecimal, ReadsTheApplicationsOwnTextAndRefusesOtherText)
{
    struct Case
    {
        const char* text;
        double red, green, blue, alpha;
    };
    // Red, green and blue come out on a 0 to 255 scale and alpha from 0 to 1. Six digits mean
    // opaque, and eight digits put alpha first, so 80 becomes 128/255. The hash is optional and
    // letter case does not matter.
    const Case cases[] = {
        { "#FF0000", 255, 0, 0, 1 },
        { "80FF0000", 255, 0, 0, 128 / 255.0 },
        { "#00000000", 0, 0, 0, 0 },
        { "ff8800", 255, 136, 0, 1 },
        { "#FF8800", 255, 136, 0, 1 },
        // Shorter text is read as it stands: leading zero bytes, so alpha 0.
        { "#fff", 0, 15, 255, 0 },
    };
    for (const Case& c : cases) {
        const auto color = makeColor(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->red(), c.red) << c.text;
        EXPECT_EQ(color->green(), c.green) << c.text;
        EXPECT_EQ(color->blue(), c.blue) << c.text;
        EXPECT_DOUBLE_EQ(color->alpha(), c.alpha) << c.text;
        // Parsed colours are local, with no source identifier and no name.
        EXPECT_TRUE(color->identifier().isLocal());
        EXPECT_FALSE(color->sourceIdentifier() || color->name());
    }
    // Rejected inputs: empty text, a lone hash, a non-hex digit, a 0x prefix, signs, and an
    // overlong digit run.
    for (const char* text : { "", "#", "#12345g", "0x123456", "+-1", "#1234567890123456789" })
        EXPECT_FALSE(makeColor(text)) << text;
}

TEST(ColorHexadecimal, WritesTruncatedClampedBytesAlphaFirst)
{
    const auto color = [](double red, double green, double blue, double alpha) {
        return Quendle::Color(
            Quendle::Identifier::local(), std::nullopt, std::nullopt, red, green, blue, alpha);
    };
    // A byte is the channel plus a 255th of itself, truncated: 12.75 gives 0c, 127.5 gives 80.
    EXPECT_EQ(hexadecimalARGBString(color(12.75, 127.5, 254.9, 1)), QStringLiteral("#0c80ff"));
    // Alpha 0.5 scales to 127.5, and the same rule lifts it to 128, written as 80. Red, green and
    // blue 65, 155 and 249 gain less than one each and stay 41, 9b and f9. An alpha below 1 gives
    // eight digits; alpha 1 gives six.
    EXPECT_EQ(hexadecimalARGBString(color(65, 155, 249, 0.5)), QStringLiteral("#80419bf9"));
    // Out-of-range channels clamp: -3 becomes 00 and 300 becomes ff. NaN gives 00, and alpha 0.2
    // scales to 51, written as 33.
    EXPECT_EQ(
        hexadecimalARGBString(color(-3, 300, std::nan(""), 0.2)), QStringLiteral("#3300ff00"));
    // Read back, the text gives the same components.
    const auto back = makeColor(hexadecimalARGBString(color(65, 155, 249, 1)).toStdString());
    ASSERT_TRUE(back);
    EXPECT_TRUE(hasEqualComponents(*back, color(65, 155, 249, 1)));
    // Alpha is compared along with the colour channels.
    EXPECT_FALSE(hasEqualComponents(color(1, 2, 3, 1), color(1, 2, 3, 0.5)));
    auto named = color(1, 2, 3, 1);
    named.setName("Named");
    // The name is not a component, so a named colour equals its unnamed twin.
    EXPECT_TRUE(hasEqualComponents(named, color(1, 2, 3, 1)));
    // A channel that is not a number equals nothing, not even itself.
    const auto unknown = color(std::nan(""), 2, 3, 1);
    EXPECT_FALSE(hasEqualComponents(unknown, unknown));
    const auto shared = std::make_shared<Quendle::Color>(color(1, 2, 3, 1));
    const std::shared_ptr<Quendle::Color> none;
    // For shared pointers, two nulls are equal and null never equals a colour. Two distinct
    // non-null pointers compare by their components.
    EXPECT_TRUE(hasEqualComponents(none, none));
    EXPECT_FALSE(hasEqualComponents(none, shared));
    EXPECT_TRUE(hasEqualComponents(shared, std::make_shared<Quendle::Color>(color(1, 2, 3, 1))));
}

TEST(StringHelpers, SuffixFromOffsetCountsWholeCharacters)
{
    struct Case
    {
        QString text;
        qsizetype offset;
        QString expected;
    };
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString accented = QStringLiteral("e\u0301");
    // Offsets count whole characters. An offset at or past the end gives empty text, and a
    // negative offset gives the whole text.
    const Case cases[] = {
        { QStringLiteral("#ABC"), 1, QStringLiteral("ABC") },
        { QStringLiteral("#ABC"), 0, QStringLiteral("#ABC") },
        { QStringLiteral("#ABC"), 4, QString() },
        { QStringLiteral("#ABC"), 9, QString() },
        { QStringLiteral("#ABC"), -2, QStringLiteral("#ABC") },
        { QString(), 1, QString() },
        // A family emoji is eight code units but one character; an accent joins its letter.
        { family + QStringLiteral("ab"), 1, QStringLiteral("ab") },
        { accented + QStringLiteral("x"), 1, QStringLiteral("x") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(suffixFromOffset(c.text, c.offset), c.expected)
            << c.text.toStdString() << " " << c.offset;
}
