/*
 * Tests for the export rules of a single asset row: which format segments the row offers and in
 * what order, which segment the saved bitmap and vector preferences pick, which file is previewed
 * at the barrel's density, and the size text in platform units. Files come from a local helper
 * that gives every file the same URL, so only format and scale tell them apart.
 */
#include <Moxary/Screen/Assets/AssetExportRowRules.h>

#include <QStringList>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::AssetExportRowRules;
using Kind = Quendle::Barrel::Kind;

namespace {

// The URL is fixed, so files differ only by format and scale.
std::shared_ptr<Quendle::AssetContent> file(std::optional<Format> format, std::optional<double> scale)
{
    return std::make_shared<Quendle::AssetContent>(std::string("https://a/x"), scale, format);
}

// Joins the segment titles with spaces so that an ordered list can be checked as one string.
QString titles(const std::vector<Format>& formats)
{
    QStringList list;
    for (const auto format : formats)
        list << segmentTitle(format);
    return list.join(QLatin1Char(' '));
}

} // namespace

TEST(AssetExportRowRulesTest, segmentsAreDistinctInDisplayOrder)
{
    // Png appears twice (scales 1 and 2) and one file has no format. The expected titles show each
    // format once, drop the formatless file, and follow a fixed display order whatever the input
    // order.
    const Contents contents { file(Format::svg, 1), file(Format::png, 1), file(Format::png, 2),
        file(std::nullopt, 1), file(Format::pdf, 1), file(Format::webp, 1), file(Format::jpg, 1) };
    EXPECT_EQ(titles(segmentFormats(contents)), "PNG JPG WebP PDF SVG");
    EXPECT_TRUE(segmentFormats({}).empty());
}

TEST(AssetExportRowRulesTest, thePreferencesPickASegment)
{
    using F = Format;
    struct Case
    {
        std::vector<F> formats;
        std::optional<F> bitmap;
        std::optional<F> vector;
        std::optional<int> expected;
    };
    // expected is an index into formats, or nullopt when no segment is chosen. For example, png,
    // pdf, svg with no preferences gives 1 (pdf), and a vector preference of svg gives 2.
    const std::vector<Case> cases {
        // No jpg offered: png needs the vector preference to name it.
        { { F::png, F::pdf, F::svg }, {}, {}, 1 },
        { { F::png, F::pdf, F::svg }, {}, F::svg, 2 },
        { { F::png, F::pdf, F::svg }, F::png, F::png, 0 },
        { { F::png, F::jpg, F::webp }, {}, {}, 0 },
        { { F::png, F::jpg, F::webp }, F::webp, {}, 2 },
        { { F::png, F::jpg, F::webp }, F::jpg, {}, 1 },
        // Without a bitmap preference jpg is never the choice.
        { { F::jpg, F::webp }, {}, {}, 1 },
        { { F::jpg }, {}, {}, std::nullopt },
        // Nothing fits: the control keeps what it had.
        { { F::png }, {}, {}, std::nullopt },
        { {}, F::png, F::svg, std::nullopt },
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& test = cases[index];
        EXPECT_EQ(preferredSegment(test.formats, test.bitmap, test.vector), test.expected) << "case " << index;
    }
}

TEST(AssetExportRowRulesTest, thePreviewIsThePngAtTheBarrelsDensity)
{
    const auto svg = file(Format::svg, 1);
    const auto png1 = file(Format::png, 1);
    const auto png2 = file(Format::png, 2);
    const auto unscaled = file(Format::png, std::nullopt);
    // Density 2 matches png2. Density 3 matches nothing, so the first file (svg) comes back. A
    // missing density matches the png without a scale, and an empty list gives null.
    EXPECT_EQ(displayedContent({ svg, png1, png2 }, 2.0), png2);
    EXPECT_EQ(displayedContent({ svg, png1, png2 }, 3.0), svg) << "no match: the first file";
    EXPECT_EQ(displayedContent({ svg, png1, unscaled }, std::nullopt), unscaled);
    EXPECT_EQ(displayedContent({}, 1.0), nullptr);
}

TEST(AssetExportRowRulesTest, sizesAreInPointsOfThePlatform)
{
    // The width and height are divided by the density: 96/2 gives 48 and 100/3 gives 33.3 at one
    // decimal. The unit follows the platform: dp on Android, pt on iOS, px with no platform. A
    // missing density leaves the pixels as they are.
    EXPECT_EQ(sizeText({ 96, 48 }, 2.0, Kind::android), "48dp × 24dp");
    EXPECT_EQ(sizeText({ 100, 50 }, 3.0, Kind::android), "33.3dp × 16.7dp");
    EXPECT_EQ(sizeText({ 10, 4 }, std::nullopt, Kind::iOS), "10pt × 4pt");
    EXPECT_EQ(sizeText({ 10, 4 }, 1.0, std::nullopt), "10px × 4px");
    // A density the service got wrong never divides by zero or turns the text into nonsense.
    EXPECT_EQ(sizeText({ 10, 4 }, 0.0, Kind::web), "10px × 4px");
    EXPECT_EQ(sizeText({ 10, 4 }, -2.0, Kind::web), "10px × 4px");
}
