// Planning which images the command-line exporter renders, at which scales and in which formats.
#include <Tarnwick/ImageExportPlan.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Tarnwick::ImageExportPlan;
using Item = ImageExportPlan::Item;

// Runs make on the items. A TooLarge result becomes a test failure naming its description, and an
// empty plan is returned, so later comparisons fail instead of reading the wrong variant
// alternative.
ImageExportPlan planOf(
    const std::vector<Item>& items, std::optional<double> density, bool android = false)
{
    auto result = ImageExportPlan::make(items, density, android, "/doc.sketch");
    if (const auto* tooLarge = std::get_if<ImageExportPlan::TooLarge>(&result))
        ADD_FAILURE() << tooLarge->description;
    return std::get_if<ImageExportPlan>(&result) ? std::get<ImageExportPlan>(result)
                                                 : ImageExportPlan {};
}

// One line per request: format, scale, suffix and identifiers.
std::string describe(const ImageExportPlan& plan)
{
    // Names are looked up by the format's integer value; slots with no format name print as empty.
    static const char* formats[] = { "", "png", "jpg", "", "svg", "", "", "", "pdf" };
    std::ostringstream out;
    for (const auto& request : plan.requests()) {
        EXPECT_EQ(request.path, "/doc.sketch");
        out << formats[static_cast<int>(request.format)] << " " << request.scale << " "
            << request.suffix << ":";
        for (const auto& identifier : request.identifiers)
            out << " " << identifier;
        out << "\n";
    }
    return out.str();
}

TEST(ImageExportPlan, wholeImagesAreRenderedAtTwiceTheirSizeWhenTheyFit)
{
    // Whole images try scale 2 first: S at 10,000 becomes 20,000 and fits under the 30,000 limit,
    // but B would reach 40,000 and falls back to scale 1.
    const auto plan = planOf({ { "S", "Small", false, { 10'000, 10'000 }, false, false, {} },
                                 { "B", "Big", false, { 20'000, 20'000 }, false, false, {} } },
        std::nullopt);
    EXPECT_EQ(plan.wholeImageScales().at("S"), 2);
    EXPECT_EQ(plan.wholeImageScales().at("B"), 1);
    EXPECT_EQ(describe(plan), "png 1 versionCollection: B\npng 2 versionCollection: S\n");
}

TEST(ImageExportPlan, aWholeImageTooLargeAtScaleOneStopsTheExportNamingIt)
{
    for (const bool isComponent : { false, true }) {
        // At 40,000 wide, W exceeds the limit even at scale 1, so make gives TooLarge instead of a
        // plan. The message calls a component a symbol and anything else an artboard.
        const auto result = ImageExportPlan::make(
            { { "S", "Fine", false, { 100, 100 }, false, false, {} },
                { "W", "Wide", isComponent, { 40'000, 30'000 }, false, false, {} } },
            std::nullopt, false, "/doc.sketch");
        const auto* tooLarge = std::get_if<ImageExportPlan::TooLarge>(&result);
        ASSERT_TRUE(tooLarge);
        EXPECT_EQ(tooLarge->description,
            std::string("Selected ") + (isComponent ? "symbol" : "artboard")
                + " \u201cWide\u201d is too large to export. Due to a limitation in Sketch, "
                  "it\u2019s only possible to export artboards smaller than 30,000 px \u2a09 "
                  "30,000 px.");
    }
}

TEST(ImageExportPlan, assetsAreRenderedAtEachDensityRelativeToTheTarget)
{
    // Fields in order are identifier, name, component flag, size, asset flag, jpg flag and child
    // assets. A's children L and E are planned as assets of their own, and S, not an asset, is
    // rendered whole.
    const std::vector<Item> items {
        { "A", "Exportable", false, { 100, 100 }, true, false,
            { { "L", { 10, 10 }, true }, { "E", { 20, 20 }, false } } },
        { "S", "Screen", false, { 100, 100 }, false, false, { { "E", { 99'999, 99'999 }, true } } },
    };
    // The second "E" is the same asset: its first size and kind are kept.
    EXPECT_EQ(describe(planOf(items, 2.0)),
        "png 2 versionCollection: S\n"
        "png 0.5 1x: A E L\njpg 0.5 1x: L\npdf 0.5 1x: A E\n"
        "png 0.75 1.5x: A E L\njpg 0.75 1.5x: L\n"
        "png 1 2x: A E L\njpg 1 2x: L\nsvg 1 2x: A E\n"
        "png 1.5 3x: A E L\njpg 1.5 3x: L\n"
        "png 2 4x: A E L\njpg 2 4x: L\n");
    // Without a target density, factors are the densities, no svg, one pdf at factor 1.
    EXPECT_EQ(describe(planOf(items, std::nullopt, true)),
        "png 2 versionCollection: S\n"
        "png 1 mdpi: A E L\njpg 1 mdpi: L\npdf 1 mdpi: A E\n"
        "png 1.5 hdpi: A E L\njpg 1.5 hdpi: L\n"
        "png 2 xhdpi: A E L\njpg 2 xhdpi: L\n"
        "png 3 xxhdpi: A E L\njpg 3 xxhdpi: L\n"
        "png 4 xxxhdpi: A E L\njpg 4 xxxhdpi: L\n");
}

TEST(ImageExportPlan, anAssetTooLargeAtADensityIsLeftOutOfItsBitmapRequestsOnly)
{
    // B's jpg flag adds it to the jpg requests, while A goes to the pdf instead. At 1.5x both
    // sides reach exactly 30,000 and are still rendered. From 2x on, both would reach 40,000, so
    // those bitmap requests are left out, while A's one pdf at factor 1 remains.
    const auto plan = planOf({ { "A", "Huge", false, { 20'000, 20'000 }, true, false, {} },
                                 { "B", "Photo", false, { 20'000, 20'000 }, true, true, {} } },
        std::nullopt);
    EXPECT_EQ(describe(plan),
        "png 1 1x: A B\njpg 1 1x: B\npdf 1 1x: A\n"
        "png 1.5 1.5x: A B\njpg 1.5 1.5x: B\n");
}

} // namespace
