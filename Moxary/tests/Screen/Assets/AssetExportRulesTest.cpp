/*
 * Tests for the asset export rules across a barrel: which files are exportable on each platform,
 * how they group by format, how export requests are built from a selection or from a format row,
 * and how drag folders and file paths stay inside a root. Assets come from a helper that gives
 * each file a URL derived from the asset's name, so files differ only by format and density.
 */
#include <Moxary/Screen/Assets/AssetExportRules.h>
#include <Quendle/Asset.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace Moxary;
using Format = Quendle::AssetContent::Format;
using Kind = Quendle::Barrel::Kind;

namespace {

// Every file of one asset shares the same URL, built from its name.
std::shared_ptr<Quendle::Asset> asset(
    const std::string& name, std::vector<std::pair<Format, double>> files)
{
    std::vector<std::shared_ptr<Quendle::AssetContent>> contents;
    for (const auto& [format, density] : files)
        contents.push_back(
            std::make_shared<Quendle::AssetContent>("https://a/" + name, density, format));
    return Quendle::Asset::make(
        Quendle::Identifier(name), name, name, std::nullopt, false, std::move(contents), false);
}

TEST(AssetExportRules, exportableFilesAndFormatGroups)
{
    const auto icon = asset("icon",
        { { Format::png, 1 }, { Format::png, 2 }, { Format::pdf, 1 }, { Format::svg, 1 },
            { Format::png, 1.5 } });
    const auto logo = asset("logo", { { Format::svg, 1 }, { Format::jpg, 3 } });
    EXPECT_EQ(AssetExportRules::exportableContents(*icon, Kind::iOS).size(),
        4u); // 1.5x is not an iOS density
    EXPECT_EQ(
        AssetExportRules::exportableContents(*icon, Kind::android).size(), 4u); // no pdf on Android
    EXPECT_TRUE(AssetExportRules::exportableContents(*icon, std::nullopt).empty());

    // The groups follow a fixed format order. The svg group at index 3 holds the svg of both icon
    // and logo, so its size is 2. A base barrel yields no groups.
    const auto groups = AssetExportRules::contentGroups({ icon, logo }, Kind::iOS);
    std::vector<Format> order;
    for (const auto& [format, contents] : groups)
        order.push_back(format);
    EXPECT_EQ(order, (std::vector<Format> { Format::png, Format::jpg, Format::pdf, Format::svg }));
    EXPECT_EQ(groups[3].second.size(), 2u);
    EXPECT_TRUE(AssetExportRules::contentGroups({ icon, logo }, Kind::base).empty());
}

TEST(AssetExportRules, requestsFromSelectionAndFromAFormatRow)
{
    const auto a = asset("a", {});
    const auto b = asset("b", {});
    const auto c = asset("c", {});
    // The entry for c with no format adds no group, yet c still counts once in allAssets through
    // its svg, making three assets. A selection request leaves formatName unset.
    const auto selected = AssetExportRules::selectionRequest(
        { { a, Format::png }, { b, Format::png }, { c, Format::svg }, { c, std::nullopt } });
    EXPECT_EQ(selected.assetsByFormat.at(Format::png).size(), 2u);
    EXPECT_EQ(selected.assetsByFormat.at(Format::svg).size(), 1u);
    EXPECT_FALSE(selected.formatName);
    EXPECT_EQ(selected.allAssets().size(), 3u);

    // A format-row request names the format in lower case and puts every given asset under it.
    const auto all = AssetExportRules::formatRequest(Format::webp, { a, b });
    EXPECT_EQ(all.formatName, QString("webp"));
    EXPECT_EQ(all.assetsByFormat.at(Format::webp).size(), 2u);
}

TEST(AssetExportRules, dragFoldersStayOneLevelEachInsideTheRoot)
{
    const QString root = QStringLiteral("/tmp/assets-root");
    struct Case
    {
        QString displayName;
        QString exportName;
    };
    // Names with dot segments, slashes, parent escapes, NUL and control characters, and empty
    // names.
    const Case cases[] = {
        { "Icon", "icon" },
        { "..", "." },
        { "a/b", "../../etc" },
        { QString("nul") + QChar(0) + "x", QString("tab\tline\n") },
        { "", "" },
    };
    for (const auto& c : cases) {
        // Each folder must already be a clean path under the root, exactly two components deep
        // below it, and free of control and NUL characters.
        const QString folder = AssetExportRules::dragFolderPath(root, c.displayName, c.exportName);
        const QString clean = QDir::cleanPath(folder);
        EXPECT_EQ(clean, folder) << folder.toStdString();
        EXPECT_TRUE(clean.startsWith(root + "/")) << folder.toStdString();
        EXPECT_EQ(clean.mid(root.size() + 1).count(QLatin1Char('/')), 1) << folder.toStdString();
        for (const QChar ch : folder)
            EXPECT_FALSE(ch.category() == QChar::Other_Control || ch.isNull())
                << folder.toStdString();
    }
    const QString folder = AssetExportRules::dragFolderPath(root, "Icon", "icon");
    // A relative path is joined to the folder. Parent escapes, absolute paths and an empty path
    // give an empty result.
    EXPECT_EQ(AssetExportRules::fileInFolder(folder, "drawable-xhdpi/icon.png"),
        folder + "/drawable-xhdpi/icon.png");
    EXPECT_FALSE(AssetExportRules::fileInFolder(folder, "../../escape.png"));
    EXPECT_FALSE(AssetExportRules::fileInFolder(folder, "/etc/passwd"));
    EXPECT_FALSE(AssetExportRules::fileInFolder(folder, ""));
}

} // namespace
