/*
 * End-to-end tests of asset export: platform filtering of files and formats, the choice between
 * optimised and plain files and of wanted scales, folder export from images already in the store,
 * and the replacing file copy. The folder fixture writes each asset's originals into a temporary
 * cache at the paths AssetImageController gives them. It then runs the asynchronous folder export,
 * waits in the event loop for its callback, and lists what landed in a temporary destination.
 * Settings are cleared before and after each test because one test writes asset options into the
 * barrel preferences.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/AssetPlatform.h>
#include <Moxary/Screen/Assets/ExportController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QDirIterator>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using Source = AssetImageController::Source;

namespace {

// Dereferences densityScale, so every content passed in must have a scale.
std::vector<double> scalesOf(const ExportController::Contents& contents)
{
    std::vector<double> scales;
    for (const auto& content : contents)
        scales.push_back(*content->densityScale);
    return scales;
}

TEST(AssetPlatform, platformContentsKeepOnlyListedFormatsAndExactScales)
{
    // Six files: png at scales 1, 2, 3 and 1.5, plus one webp and one pdf.
    const auto asset = makeAsset("a",
        { assetFile("u/1.png", 1, Format::png), assetFile("u/2.png", 2, Format::png),
            assetFile("u/3.png", 3, Format::png), assetFile("u/15.png", 1.5, Format::png),
            assetFile("u/w.webp", 1, Format::webp), assetFile("u/p.pdf", 1, Format::pdf) });
    struct Case
    {
        std::optional<Kind> kind;
        std::vector<double> scales;
        size_t count;
    };
    const Case cases[] = {
        { Kind::iOS, { 1, 2, 3, 1 }, 4 }, // png 1,2,3 and the pdf; no webp, no 1.5
        { Kind::android, { 1, 2, 3, 1.5, 1 }, 5 }, // no pdf
        { Kind::base, {}, 0 },
        { std::nullopt, {}, 0 },
    };
    // The scale lists show that kept files stay in their input order.
    for (const Case& c : cases) {
        const auto kept = AssetPlatform::platformContents(asset->contents(), c.kind);
        EXPECT_EQ(kept.size(), c.count);
        EXPECT_EQ(scalesOf(kept), c.scales);
    }
    // With an explicit format list and an empty second list, nothing is kept.
    EXPECT_TRUE(AssetPlatform::platformContents(asset->contents(), { Format::png }, {}).empty());
    EXPECT_EQ(AssetPlatform::displayName(Format::webp), "WebP");
    EXPECT_EQ(AssetPlatform::displayName(std::nullopt), "");
    EXPECT_EQ(AssetPlatform::sizeUnit(Kind::android), "dp");
}

TEST(AssetExport, selectedContentsFollowTheOptimisedChoiceAndTheWantedScales)
{
    // Seven files; a true fourth argument marks an optimised copy.
    const ExportController::Contents contents = { assetFile("u/a.png", 1, Format::png),
        assetFile("u/a@2x.png", 2, Format::png), assetFile("u/o.png", 1, Format::png, true),
        assetFile("u/o@2x.png", 2, Format::png, true), assetFile("u/a.svg", 1, Format::svg),
        assetFile("u/a.pdf", 1, Format::pdf), assetFile("u/o.pdf", 1, Format::pdf, true) };
    struct Case
    {
        Format format;
        bool optimized;
        QList<double> scales;
        std::vector<std::string> urls;
    };
    // The optimised flag chooses between the plain and optimised png, and the scales filter them.
    // An empty scale list yields no png, but svg and pdf ignore scales. Svg with optimised true
    // still returns the plain svg, the only svg there is.
    const Case cases[] = {
        { Format::png, false, { 1, 2 }, { "u/a.png", "u/a@2x.png" } },
        { Format::png, true, { 2 }, { "u/o@2x.png" } },
        { Format::png, true, {}, {} },
        { Format::svg, true, {}, { "u/a.svg" } },
        { Format::pdf, false, {}, { "u/a.pdf" } },
    };
    for (const Case& c : cases) {
        std::vector<std::string> urls;
        for (const auto& content :
            ExportController::selectContents(contents, c.format, c.optimized, c.scales))
            urls.push_back(*content->url);
        EXPECT_EQ(urls, c.urls);
    }
    const auto plain = makeAsset("p", { assetFile("u/a.png", 1, Format::png) });
    const auto optimized = makeAsset("o", { assetFile("u/o.png", 1, Format::png, true) });
    // The plain asset has no optimised file, so even all options give false. The optimised asset
    // gives true for png and false for jpg, a format it lacks.
    EXPECT_FALSE(ExportController::exportsOptimized(*plain, Format::png, AssetOptions::all));
    EXPECT_TRUE(ExportController::exportsOptimized(*optimized, Format::png, 5));
    EXPECT_FALSE(ExportController::exportsOptimized(*optimized, Format::jpg, 5));
}

class AssetFolderExportTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    // Stores every content's original as the store would after a download.
    void store(const Quendle::Asset& asset, const QString& barrel)
    {
        // Each file's content is its own URL, so a test can tell which source landed where.
        for (const auto& content : asset.contents())
            writeFile(images
                          .localPath({ Source::Kind::original,
                              QUrl(QString::fromStdString(*content->url)), barrel })
                          .value(),
                QByteArray::fromStdString(*content->url));
    }

    // Builds the work list from the format map and the project, then exports into destination. The
    // event loop spins until the callback sets the result. On timeout the expectation fails and an
    // empty result is returned.
    ExportController::Result exportTo(
        const AssetModel& model, const ExportController::AssetsByFormat& assets)
    {
        std::optional<ExportController::Result> result;
        ExportController::exportAssetsToFolder(ExportController::workList(assets, *model.project),
            destination.path(), model.project, images, nullptr, [&](auto r) { result = r; });
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(ExportController::Result {});
    }

    QStringList written() const
    {
        QStringList files;
        // Lists every file, hidden ones included, recursively and relative to destination. The
        // list is sorted so the comparison does not depend on directory order.
        QDirIterator it(
            destination.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(destination.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QTemporaryDir cache;
    QTemporaryDir destination;
    // An image controller with no network client, a fixed image base URL and the cache directory
    // as its root.
    AssetImageController images { { nullptr, [] { return QUrl("https://img/"); }, cache.path() } };
};

TEST_F(AssetFolderExportTest, platformsLayOutTheirFilesAndReplaceOldOnes)
{
    struct Case
    {
        Kind kind;
        QStringList files;
    };
    const Case cases[] = {
        { Kind::iOS, { "icon.png", "icon.svg", "icon@2x.png" } },
        { Kind::android, { "drawable-mdpi/icon.png", "drawable-xhdpi/icon.png", "icon.svg" } },
    };
    for (const Case& c : cases) {
        // The destination is emptied and recreated for each case, so files from the previous
        // platform cannot show up.
        QDir(destination.path()).removeRecursively();
        QDir().mkpath(destination.path());
        auto icon = makeAsset("icon",
            { assetFile("https://cdn/a/i.png", 1, Format::png),
                assetFile("https://cdn/a/i@2x.png", 2, Format::png),
                assetFile("https://cdn/a/i.svg", 1, Format::svg) });
        AssetModel model("p1", c.kind, { icon });
        BarrelPreferencesController::shared().setAssetOptions(
            AssetOptions { 0 }, preferencesBarrel(*model.project));
        store(*icon, "p1");
        // A stale file sits at the first expected path. Afterwards it must hold the png's URL
        // instead of "old", and the listing must show no leftover copy.
        writeFile(destination.filePath(c.files.front()), "old");

        const auto result
            = exportTo(model, { { Format::png, { icon } }, { Format::svg, { icon } } });
        EXPECT_FALSE(result.error) << result.error->description().toStdString();
        EXPECT_EQ(written(), c.files);
        EXPECT_EQ(readFile(destination.filePath(c.files.front())), "https://cdn/a/i.png");
    }
}

TEST_F(AssetFolderExportTest, missingImagesAndHostileNamesAreReportedNotWritten)
{
    // One name tries to escape the folder, and the other asset's file is never stored.
    auto evil = makeAsset("../../evil", { assetFile("https://cdn/a/e.png", 1, Format::png) });
    auto missing = makeAsset("missing", { assetFile("https://cdn/a/m.png", 1, Format::png) });
    AssetModel model("p1", Kind::web, { evil, missing });
    store(*evil, "p1");

    const auto result = exportTo(model, { { Format::png, { evil, missing } } });
    // The run reports an error, names the missing file as skipped, and writes only the other file.
    // That file lands at the top of destination, and nothing named evil* appears in destination's
    // parent.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.skippedFiles, QStringList { "missing.png" });
    EXPECT_EQ(result.writtenCount, 1);
    const QStringList files = written();
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(files.front().contains('/')) << files.front().toStdString();
    EXPECT_TRUE(
        QDir(QFileInfo(destination.path()).absolutePath()).entryList({ "evil*" }).isEmpty());
}

TEST_F(AssetFolderExportTest, aBarrelWithoutFormatsWritesNothingAndSucceeds)
{
    auto icon = makeAsset("icon", { assetFile("https://cdn/a/i.png", 1, Format::png) });
    // A base barrel has no export formats, so a png request writes nothing and still reports no
    // error.
    AssetModel model("p1", Kind::base, { icon });
    store(*icon, "p1");
    const auto result = exportTo(model, { { Format::png, { icon } } });
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(written().isEmpty());
}

} // namespace

namespace {

TEST(AssetFileCopy, replacingNeverLosesTheOldFileNorWritesThroughALink)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source.png");
    const QString outside = folder.filePath("outside.txt");
    const QString destination = folder.filePath("out/icon.png");
    writeFile(source, "new");
    writeFile(outside, "keep");
    QDir().mkpath(folder.filePath("out"));
    // The destination is a symbolic link to a file outside the out folder.
    ASSERT_TRUE(QFile::link(outside, destination));

    // copyReplacing returns an empty value on success. The link is replaced by a regular file with
    // the new bytes, and the link's target keeps its content.
    EXPECT_FALSE(ExportController::copyReplacing(source, destination));
    EXPECT_EQ(readFile(destination), "new");
    EXPECT_FALSE(QFileInfo(destination).isSymLink());
    EXPECT_EQ(readFile(outside), "keep");

    // A missing source gives an error and leaves the previous destination in place. No temporary
    // or hidden file is left beside it.
    EXPECT_TRUE(ExportController::copyReplacing(folder.filePath("missing.png"), destination));
    EXPECT_EQ(readFile(destination), "new");
    EXPECT_EQ(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "icon.png" });
}

} // namespace
