/*
 * Drives the preview of the screen assets tab. Selected table rows decide which stored files
 * become preview items, and toggling shows a preview window over them. Files are written straight
 * into the cache with store(), and the network addresses point at loopback port 1. Items fill in
 * only after the tab copies each file into its temporary folder, so checks wait for previewItemURL
 * to be set.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QDir>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using Source = AssetImageController::Source;

namespace {

class AssetPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    std::unique_ptr<ScreenAssetsViewController> makeTab(const AssetModel& model)
    {
        // The tab is built for the model's version, so its rows come from that version's snapshot.
        auto tab = std::make_unique<ScreenAssetsViewController>(model.version);
        tab->setImageController(images);
        // The view is sized and shown so the table lays out its rows before any are selected.
        // table is found by object name and reused by select().
        tab->view()->resize(320, 480);
        tab->view()->show();
        table = tab->view()->findChild<QTableView*>("assetsTable");
        return tab;
    }

    void store(const Quendle::AssetContent& content)
    {
        // Each file's content names its own URL, so reading a copy tells which source it came
        // from.
        writeFile(images.localPath({ Source::Kind::original, QUrl(QString::fromStdString(*content.url)), "p1" })
                      .value(),
            "bytes of " + QByteArray::fromStdString(*content.url));
    }

    void select(std::initializer_list<int> rows)
    {
        // The selection is replaced, not extended, and each row is selected whole through its
        // first column.
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(
                table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    // Declaration order matters: images is built from cache.path() and &client, so both must come
    // before it.
    QTemporaryDir cache;
    NetworkClient client { clientConfiguration() };
    AssetImageController images { { &client, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
    QTableView* table = nullptr;
};

} // namespace

TEST_F(AssetPreviewTest, oneAssetPagesItsFilesAndSeveralShowOneFileEach)
{
    auto png1 = assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png);
    auto png2 = assetFile("http://127.0.0.1:1/a/a@2x.png", 2, Format::png);
    auto svg = assetFile("http://127.0.0.1:1/a/a.svg", 1, Format::svg);
    auto other = assetFile("http://127.0.0.1:1/a/b@2x.png", 2, Format::png);
    // The asset name "../a" checks that a title holding a parent reference still gets a copy
    // inside the temporary folder.
    AssetModel model("p1", Kind::iOS, { makeAsset("../a", { png1, png2, svg }), makeAsset("b", { other }) });
    // At density 2, the @2x PNG is the file that represents an asset when several assets are
    // selected.
    model.project->densityScale = 2;
    for (const auto& content : { png1, png2, svg, other })
        store(*content);
    auto tab = makeTab(model);
    // Rows: title, png, svg, separator, title, a, b.
    select({ 5 });
    // With one asset selected, each of its three files is an item.
    EXPECT_EQ(tab->numberOfPreviewItems(), 3);
    ASSERT_TRUE(tab->togglePreview());
    auto* preview = tab->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The first look copies the file; the window fills in once it is there.
    ASSERT_TRUE(Testing::waitUntil([&] {
        const auto item = tab->previewItem(0);
        return item && item->previewItemURL;
    }));
    const auto first = tab->previewItem(0);
    EXPECT_EQ(first->previewItemTitle, "../a");
    const QString file = first->previewItemURL->toLocalFile();
    // cleanPath resolves any ".." before the prefix check.
    EXPECT_TRUE(QDir::cleanPath(file).startsWith(tab->temporaryFolderPath() + "/")) << file.toStdString();
    EXPECT_EQ(readFile(file), "bytes of http://127.0.0.1:1/a/a.png");
    // An index past the last item yields nothing.
    EXPECT_FALSE(tab->previewItem(3));

    // Two assets: one item each, the png at the project's density standing for the first.
    select({ 5, 6 });
    // Two assets selected give one item each.
    EXPECT_EQ(tab->numberOfPreviewItems(), 2);
    ASSERT_TRUE(Testing::waitUntil([&] {
        const auto a = tab->previewItem(0);
        const auto b = tab->previewItem(1);
        return a && a->previewItemURL && b && b->previewItemURL;
    }));
    EXPECT_EQ(readFile(tab->previewItem(0)->previewItemURL->toLocalFile()),
        "bytes of http://127.0.0.1:1/a/a@2x.png");

    // Space closes it again.
    ASSERT_TRUE(preview->isVisible());
    table->setFocus();
    // Space in the focused table toggles the open window closed.
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(AssetPreviewTest, spaceWithoutASelectionIsLeftToTheTable)
{
    auto png = assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png);
    AssetModel model("p1", Kind::iOS, { makeAsset("a", { png }) });
    auto tab = makeTab(model);
    // Without a selection, toggling returns false and no window is created.
    EXPECT_FALSE(tab->togglePreview());
    EXPECT_EQ(tab->previewWindow(), nullptr);
    // A file that is not stored yet gives no item. Rows: title, png, separator, title, a.
    select({ 4 });
    // The selected asset is counted as one item even though its file is not stored; the item
    // itself stays empty.
    EXPECT_EQ(tab->numberOfPreviewItems(), 1);
    EXPECT_FALSE(tab->previewItem(0));
}
