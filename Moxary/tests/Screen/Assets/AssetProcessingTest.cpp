/*
 * Checks which asset and version processContents hands to the process handler for a list of
 * contents. The chosen asset is the first one in the snapshot that holds the first listed content.
 * The whole list is passed along, not only that asset's share. Nothing is called when the list is
 * empty, when its first content has no identifier, or when no asset holds it.
 */
#include "AssetModelFixture.h"

#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;

namespace {

// Gives a PNG content an identifier; without one, a leading content finds no asset, as the unnamed
// case shows.
std::shared_ptr<Quendle::AssetContent> identified(const std::string& identifier, const std::string& url)
{
    auto content = assetFile(url, 1, Format::png);
    content->identifier = Quendle::Identifier(identifier);
    return content;
}

} // namespace

TEST(AssetProcessing, aFormatRowsContentsGoWithTheFirstAssetHoldingTheFirstOfThem)
{
    const auto a1 = identified("c1", "https://a/1.png");
    const auto a2 = identified("c2", "https://a/2.png");
    const auto b1 = identified("c3", "https://a/3.png");
    const auto unnamed = assetFile("https://a/4.png", 1, Format::png);
    const auto first = makeAsset("first", { a1, a2 });
    const auto second = makeAsset("second", { b1 });
    AssetModel model("processing", Kind::iOS, { first, second });
    ScreenAssetsViewController tab(model.version);
    std::vector<std::pair<size_t, std::shared_ptr<Quendle::Asset>>> asked;
    tab.setProcessHandler([&](const auto& contents, const auto& asset, const auto& version) {
        EXPECT_EQ(version, model.version);
        asked.emplace_back(contents.size(), asset);
    });

    // The first case lists b1 before a1, so second is chosen even though first also holds a listed
    // content.
    const struct
    {
        AssetsExportPanelRules::Contents contents;
        std::shared_ptr<Quendle::Asset> asset;
    } cases[] {
        { { b1, a1 }, second },
        { { a2 }, first },
        { {}, nullptr },
        { { unnamed, a1 }, nullptr },
        { { identified("c9", "https://a/9.png") }, nullptr },
    };
    for (const auto& row : cases) {
        // asked is cleared for each row so a call from an earlier case cannot satisfy a later one.
        asked.clear();
        tab.processContents(row.contents);
        if (!row.asset) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, row.contents.size()) << "every listed content goes, not only the asset's";
        EXPECT_EQ(asked[0].second, row.asset);
    }
}
