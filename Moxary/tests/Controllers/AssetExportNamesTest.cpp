/*
 * Checks the helpers that name exported asset files and pick export formats per platform. The
 * first test runs a table of rows: each builds a project of one platform and one asset content,
 * wraps the content in an asset, and compares exportFileName with the expected name. The second
 * test feeds names that hold path separators, then calls again once the asset is gone. The third
 * test fixes the format list for each platform and the order of the Format values.
 */
#include <Moxary/Controllers/Screens/Asset+ExportNames.h>
#include <Quendle/Asset.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Format = Quendle::AssetContent::Format;
using Kind = Quendle::Barrel::Kind;

namespace {

// One row of the file-name table: the project's platform, the content's url, scale and format, its
// optimized flag, and the name exportFileName must give for the base name "icon".
struct Case
{
    Kind kind;
    std::optional<std::string> url;
    std::optional<double> scale;
    std::optional<Format> format;
    bool optimized;
    const char* expected;
};

} // namespace

TEST(AssetExportNames, FileNamesCarryDensityAndExtension)
{
    // In these rows a query string ("?x=1") does not reach the extension, a web or iOS scale of 1
    // adds no "@1x", Android turns scale 1.5 into "drawable-hdpi" and 1 into "drawable-mdpi", and
    // a scale of 0.75 or none leaves the folder suffix empty.
    const Case cases[] = {
        { Kind::iOS, std::nullopt, 2, Format::png, true, "icon (non-optimized)@2x" },
        { Kind::iOS, "https://cdn.test/a/b.pdf", 3, Format::pdf, false, "icon.pdf" },
        { Kind::web, "https://cdn.test/a/b.png", 1, Format::png, false, "icon.png" },
        { Kind::web, "https://cdn.test/a/b.png?x=1", 3, Format::png, false, "icon@3x.png" },
        { Kind::android, "https://cdn.test/b.webp", 1.5, Format::webp, false,
            "drawable-hdpi/icon.webp" },
        { Kind::android, "https://cdn.test/b.png", 1, Format::png, false,
            "drawable-mdpi/icon.png" },
        { Kind::android, "https://cdn.test/b.png", 0.75, Format::png, false, "drawable-/icon.png" },
        { Kind::android, std::nullopt, std::nullopt, Format::png, false, "drawable-/icon" },
        { Kind::iOS, std::nullopt, std::nullopt, Format::png, false, "icon@" },
        { Kind::macOS, "https://cdn.test/b.svg", 2, Format::svg, false, "icon.svg" },
        // An extension that is no plain word is left off.
        { Kind::web, "https://cdn.test/b.p%2Fng", 2, Format::png, false, "icon@2x" },
    };
    for (const Case& c : cases) {
        const auto project = std::make_shared<Quendle::Project>();
        project->kind = c.kind;
        auto content = std::make_shared<Quendle::AssetContent>(c.url, c.scale, c.format);
        content->isOptimized = c.optimized;
        // The asset holds the content while exportFileName runs; the second test shows that the
        // same call gives an empty name once the asset is released.
        const auto asset = Quendle::Asset::make(
            Quendle::Identifier("a"), "icon", "icon", std::nullopt, true, { content }, false);
        // The expected text is streamed after the check, so a failing row names itself in the
        // output.
        EXPECT_EQ(exportFileName(*content, *project, QStringLiteral("icon")),
            QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(AssetExportNames, NamesStayOneComponentAndReleasedAssetsGiveNothing)
{
    const auto project = std::make_shared<Quendle::Project>();
    project->kind = Kind::web;
    auto content
        = std::make_shared<Quendle::AssetContent>("https://cdn.test/b.svg", 1, Format::svg);
    {
        const auto asset = Quendle::Asset::make(
            Quendle::Identifier("a"), "x", "x", std::nullopt, true, { content }, false);
        // Each slash and backslash becomes a hyphen, so the result stays one path component; dots
        // inside a longer name survive ("..-..-etc-passwd"), but a name that is only ".." becomes
        // "--".
        EXPECT_EQ(exportFileName(*content, *project, QStringLiteral("../../etc/passwd")),
            QStringLiteral("..-..-etc-passwd.svg"));
        EXPECT_EQ(
            exportFileName(*content, *project, QStringLiteral("..")), QStringLiteral("--.svg"));
        EXPECT_EQ(
            exportFileName(*content, *project, QStringLiteral("a\\b")), QStringLiteral("a-b.svg"));
    }
    // Leaving the block destroyed the only asset made from this content, and the same call now
    // gives an empty QString.
    EXPECT_EQ(exportFileName(*content, *project, QStringLiteral("icon")), QString());
}

TEST(AssetExportNames, FormatsPerPlatformInListOrder)
{
    EXPECT_EQ(exportFormats(Kind::android),
        (std::vector { Format::png, Format::jpg, Format::webp, Format::svg }));
    EXPECT_EQ(exportFormats(Kind::web), exportFormats(Kind::android));
    EXPECT_EQ(exportFormats(Kind::iOS),
        (std::vector { Format::png, Format::jpg, Format::pdf, Format::svg }));
    EXPECT_EQ(exportFormats(Kind::macOS), exportFormats(Kind::iOS));
    // The base platform offers no export format at all.
    EXPECT_TRUE(exportFormats(Kind::base).empty());
    // These comparisons pin the enum's order, so jpg sorts before svg and webp after pdf wherever
    // formats are ordered by value.
    EXPECT_LT(Format::jpg, Format::svg);
    EXPECT_GT(Format::webp, Format::pdf);
    EXPECT_EQ(snapshotLayerIdentifier(), Quendle::Identifier("snapshot"));
}
