/*
 * Checks layer asset rules on plain values. These cover which png serves as the thumbnail, which
 * characters a name may use per platform and how a name edit is classified. They also cover how a
 * pixel size becomes a point or dp text and which converted formats earn a savings note. Sizes
 * come through a lookup by URL, so a URL left out of the map plays a file whose size is unknown.
 */
#include <Moxary/Screen/Assets/LayerAssetsRules.h>

#include <gtest/gtest.h>

#include <map>

using namespace Moxary;
using namespace Moxary::LayerAssetsRules;
using Kind = Quendle::Barrel::Kind;

namespace {

std::shared_ptr<Quendle::AssetContent> file(const std::string& url, Format format, std::optional<double> scale,
    bool optimized = false)
{
    auto content = std::make_shared<Quendle::AssetContent>(url, scale, format);
    content->isOptimized = optimized;
    return content;
}

// Copies the map into the lambda so the lookup outlives the caller's argument. Unknown URLs give
// no size.
ContentSizes sizesOf(std::map<std::string, qint64> sizes)
{
    return { [sizes](const Quendle::AssetContent& content) -> std::optional<qint64> {
        const auto found = sizes.find(*content.url);
        return found == sizes.end() ? std::nullopt : std::optional<qint64>(found->second);
    } };
}

} // namespace

TEST(LayerAssetsRulesTest, theThumbnailIsTheLargestPng)
{
    const auto one = file("a", Format::png, 1);
    const auto unscaled = file("b", Format::png, std::nullopt);
    const auto three = file("c", Format::png, 3);
    const auto otherThree = file("d", Format::png, 3);
    // Two files at scale 3 tie and the first one wins. The svg at scale 4 is ignored because only
    // png counts.
    EXPECT_EQ(thumbnailContent({ one, three, otherThree, file("e", Format::svg, 4) }), three);
    EXPECT_EQ(thumbnailContent({ unscaled, one }), unscaled) << "a missing scale counts as 1, the first wins";
    // With no png at all there is no thumbnail.
    EXPECT_EQ(thumbnailContent({ file("f", Format::pdf, 1) }), nullptr);
}

TEST(LayerAssetsRulesTest, namesAndSizes)
{
    EXPECT_TRUE(nameCharacters(Kind::android).endsWith("9_"));
    EXPECT_TRUE(nameCharacters(Kind::web).endsWith("9-_"));
    EXPECT_TRUE(nameCharacters(Kind::iOS).endsWith("9"));
    // Arguments are the typed name, the export name and the current name. An empty name or one
    // equal to the export name resets, a different name renames, and the current name again
    // changes nothing.
    EXPECT_EQ(nameEdit("", "Icon", "icon"), NameEdit::reset);
    EXPECT_EQ(nameEdit("Icon", "Icon", "iconRenamed"), NameEdit::reset);
    EXPECT_EQ(nameEdit("icon2", "Icon", "icon"), NameEdit::rename);
    EXPECT_EQ(nameEdit("icon", "Icon", "icon"), NameEdit::none);
    // 96 by 48 pixels at scale 2 is 48 by 24 dp on Android. Without a scale, iOS keeps the numbers
    // as points. A zero scale with no platform prints plain pixels unchanged.
    EXPECT_EQ(sizeText({ 96, 48 }, 2.0, Kind::android), "48dp × 24dp");
    EXPECT_EQ(sizeText({ 24, 16 }, std::nullopt, Kind::iOS), "24pt × 16pt");
    EXPECT_EQ(sizeText({ 24, 16 }, 0.0, std::nullopt), "24px × 16px");
}

TEST(LayerAssetsRulesTest, notesNameTheSavingOfAConvertedFormat)
{
    const Contents contents { file("png1", Format::png, 1), file("jpg1", Format::jpg, 1), file("webp1", Format::webp, 1),
        file("png2", Format::png, 2), file("jpg2", Format::jpg, 2), file("webp2", Format::webp, 2),
        file("opt", Format::png, 1, true) };
    // jpg at 600 of 1000 and 1200 of 2000 saves 40% at both scales, and webp at 500 and 1000 saves
    // 50%.
    auto notes = comparisonNotes(contents,
        sizesOf({ { "png1", 1000 }, { "jpg1", 600 }, { "webp1", 500 }, { "png2", 2000 }, { "jpg2", 1200 },
            { "webp2", 1000 }, { "opt", 1 } }));
    EXPECT_EQ(notes[Format::jpg], "~40% smaller than original PNG");
    EXPECT_EQ(notes[Format::webp], "~50% smaller than original PNG");
    EXPECT_EQ(notes.count(Format::png), 0u) << "a png larger than its jpg saves nothing";

    // 8 % is no note; a missing webp keeps the webp note away.
    notes = comparisonNotes(contents, sizesOf({ { "png1", 1000 }, { "jpg1", 920 }, { "png2", 1000 }, { "jpg2", 920 } }));
    EXPECT_TRUE(notes.empty());
    // A jpg whose png size is unknown is left out.
    EXPECT_TRUE(comparisonNotes(contents, sizesOf({ { "jpg1", 600 } })).empty());
}
