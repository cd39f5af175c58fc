/*
 * Checks the pure rules behind an asset's export panel: which files a format's panel keeps, the
 * count line, density names, the savings text and which description wins. Files come from a helper
 * with one fixed URL, so each case differs only in format, scale, optimisation and status. Options
 * are given as raw bit values. Expected strings are compared in full, so wording, plurals and
 * spacing are all part of what each case pins down.
 */
#include <Moxary/Screen/Assets/AssetsExportPanelRules.h>

#include <QStringList>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::AssetsExportPanelRules;
using Kind = Quendle::Barrel::Kind;
using Status = Quendle::AssetContent::Status;
using Kinds = Description::Kind;

namespace {

// Builds one content. Every file shares the same URL because none of these rules look at it, and
// the status stays unset unless given.
std::shared_ptr<Quendle::AssetContent> file(std::optional<Format> format, std::optional<double> scale,
    bool optimized = false, std::optional<Status> status = std::nullopt)
{
    auto content = std::make_shared<Quendle::AssetContent>(std::string("https://a/x"), scale, format);
    content->isOptimized = optimized;
    content->status = status;
    return content;
}

// Wraps a raw bit value so a case can name a single flag, all flags or zero.
AssetOptions options(std::int64_t raw)
{
    AssetOptions value;
    value.rawValue = raw;
    return value;
}

} // namespace

TEST(AssetsExportPanelRulesTest, aBitmapPanelShowsOptimisedOrPlainFilesNeverBoth)
{
    // Each scale appears twice, once plain and once optimised, so a panel that kept both sets
    // would return six files instead of three.
    const Contents png { file(Format::png, 1), file(Format::png, 2), file(Format::png, 3), file(Format::png, 1, true),
        file(Format::png, 2, true), file(Format::png, 3, true) };
    const QList<double> scales { 1, 2, 3 };
    const auto on = filteredContents(png, Format::png, options(AssetOptions::all));
    ASSERT_EQ(on.size(), 3u);
    EXPECT_TRUE(on.front()->isOptimized);
    EXPECT_EQ(countLine(on, Format::png, true, options(AssetOptions::all), scales), "3 optimized bitmap images");
    // With no option bits set, the three plain files are kept instead.
    const auto off = filteredContents(png, Format::png, options(0));
    ASSERT_EQ(off.size(), 3u);
    EXPECT_FALSE(off.front()->isOptimized);
    EXPECT_EQ(countLine(off, Format::png, true, options(0), scales), "3 bitmap images");
    // Formats without optimised bitmaps keep every file.
    EXPECT_EQ(filteredContents(png, Format::svg, options(AssetOptions::all)).size(), 6u);
}

TEST(AssetsExportPanelRulesTest, countLines)
{
    struct Case
    {
        Contents contents;
        std::optional<Format> format;
        std::int64_t options;
        QList<double> scales;
        QString expected;
    };
    // First case: three jpg files but only scales 1 and 2 in the list, so the count is 2 and the
    // line says "selected". The second case has one png at scale 2 and uses the singular "image".
    // SVG picks up "optimized" from its own flag, while PDF stays plain even under every flag.
    const std::vector<Case> cases {
        { { file(Format::jpg, 1), file(Format::jpg, 2), file(Format::jpg, 3) }, Format::jpg, 0, { 1, 2 },
            "2 selected bitmap images" },
        { { file(Format::png, 2) }, Format::png, 0, { 1, 2, 3 }, "1 bitmap image" },
        { { file(Format::svg, 1), file(Format::svg, 1) }, Format::svg, AssetOptions::optimizedSVG, {},
            "2 optimized vector images" },
        { { file(Format::pdf, 1), file(Format::pdf, 1) }, Format::pdf, AssetOptions::all, {}, "2 vector images" },
        // No format: the kind word is empty, as is the count.
        { {}, std::nullopt, 0, {}, "0  images" },
    };
    for (const auto& test : cases)
        EXPECT_EQ(countLine(test.contents, test.format, false, options(test.options), test.scales), test.expected);
}

TEST(AssetsExportPanelRulesTest, scaleNamesFollowThePlatform)
{
    // Android maps 1, 1.5, 2, 3 and 4 to density names and drops 0.75, which gets no name. iOS
    // prints the scale followed by an x.
    EXPECT_EQ(scaleNames({ 1, 1.5, 2, 3, 4, 0.75 }, Kind::android),
        (QStringList { "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi" }));
    EXPECT_EQ(scaleNames({ 1, 1.5, 2 }, Kind::iOS), (QStringList { "1x", "1.5x", "2x" }));
    // Duplicates collapse and the result comes out in ascending order whatever the input order.
    // Both 0.75 and a missing scale are left out, leaving hdpi and xxhdpi.
    EXPECT_EQ(scaleDescription({ file(Format::png, 3), file(Format::png, 1.5), file(Format::png, 3),
                                   file(Format::png, 0.75), file(Format::png, std::nullopt) },
                  Format::png, Kind::android),
        "hdpi, xxhdpi");
    // A PDF has no scales to describe, so the description is absent.
    EXPECT_FALSE(scaleDescription({ file(Format::pdf, 1) }, Format::pdf, Kind::iOS));
}

TEST(AssetsExportPanelRulesTest, savingsAreTheMeanOfEveryPair)
{
    // Each pair is original size then new size: 10000 to 6000 saves 40%, 20000 to 10000 saves 50%,
    // and their mean is 45%.
    EXPECT_EQ(comparisonRateDescription({ { 10'000, 6'000 }, { 20'000, 10'000 } }), "~45% smaller");
    EXPECT_FALSE(comparisonRateDescription({}));
    EXPECT_FALSE(comparisonRateDescription({ { 100, 100 } })) << "nothing saved";
    EXPECT_FALSE(comparisonRateDescription({ { 100, 50 }, { 0, 10 } })) << "an unknown size hides it all";
}

TEST(AssetsExportPanelRulesTest, theDescriptionPrefersProgressThenErrorsThenInformation)
{
    // All three are optimised pngs, and only their status differs.
    const auto busy = file(Format::png, 1, true, Status::processing);
    const auto failed = file(Format::png, 2, true, Status::error);
    const auto failedToo = file(Format::png, 3, true, Status::error);
    // One file still processing outranks an error in another file.
    EXPECT_EQ(description({ busy, failed }, Format::png, {}, {}, true).kind, Kinds::optimizing);
    const auto errors = description({ failed, failedToo }, Format::png, {}, {}, true);
    EXPECT_EQ(errors.kind, Kinds::errors);
    EXPECT_EQ(errors.text, "Optimized with 2 errors. Retry");
    // A single error takes the singular.
    EXPECT_EQ(description({ failed }, Format::png, {}, {}, true).text, "Optimized with 1 error. Retry");

    const auto plain = file(Format::png, 1);
    // With both texts present, the last flag picks between them: true gives the scale text, false
    // gives the savings text.
    EXPECT_EQ(description({ plain }, Format::png, QString("~10% smaller"), QString("1x"), true).text, "1x");
    EXPECT_EQ(description({ plain }, Format::png, QString("~10% smaller"), QString("1x"), false).text,
        "~10% smaller");
    // Without a savings text, the scale text is used even when the flag is false.
    EXPECT_EQ(description({ plain }, Format::png, std::nullopt, QString("1x"), false).text, "1x");
    // A PDF panel, or no format at all, hides the description whatever texts are given.
    EXPECT_EQ(description({ file(Format::pdf, 1) }, Format::pdf, {}, {}, true).kind, Kinds::hidden);
    EXPECT_EQ(description({ plain }, std::nullopt, QString("x"), QString("y"), true).kind, Kinds::hidden);
}
