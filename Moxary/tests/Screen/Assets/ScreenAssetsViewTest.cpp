/*
 * Tests how the assets tab of a screen shows and handles its assets. It covers the tab's display
 * state and row layout as a snapshot's assets change, which rows can be selected and how the
 * download button follows the selection, what a drag carries, and how a failed export is reported.
 * Each tab comes from makeTab and shares the fixture's AssetImageController, whose client points
 * at a closed loopback port, so the only images available are the files written with store.
 * Settings are cleared around every test so that stored preferences cannot steer one test from
 * another.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ScreenAssetsEmptyStateView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using CellKind = ScreenAssetsViewController::CellKind;
using State = ScreenAssetsViewController::DisplayState;
using Source = AssetImageController::Source;

namespace {

class ScreenAssetsViewTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    // The tab holds the fixture's image controller, so it must not outlive the fixture; the fixed
    // size gives the table room to lay out its rows.
    std::unique_ptr<ScreenAssetsViewController> makeTab(const AssetModel& model)
    {
        auto tab = std::make_unique<ScreenAssetsViewController>(model.version);
        tab->setImageController(images);
        tab->view()->resize(320, 480);
        return tab;
    }

    // Writes placeholder bytes at the local path the controller gives for the original of this
    // content in project "p1", which makes the file count as stored for drags and exports.
    void store(const Quendle::AssetContent& content)
    {
        writeFile(images
                      .localPath({ Source::Kind::original,
                          QUrl(QString::fromStdString(*content.url)), "p1" })
                      .value(),
            "bytes");
    }

    // Every address points at a closed loopback port: downloads fail at once and stay local.
    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    // Declaration order matters: images is built from client and cache.path(), so both have to be
    // constructed before it.
    QTemporaryDir cache;
    NetworkClient client { clientConfiguration() };
    AssetImageController images { { &client, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
};

std::vector<CellKind> kinds(const ScreenAssetsViewController& tab)
{
    std::vector<CellKind> result;
    for (const auto& cell : tab.cellTypes())
        result.push_back(cell.kind);
    return result;
}

TEST_F(ScreenAssetsViewTest, theTabShowsLoadingEmptyOrItsRowsAndReloadsWhenAssetsArrive)
{
    AssetModel model("p1", Kind::iOS, {});
    // The tab reads this same snapshot on each reloadAssets, so it is changed in place between
    // steps.
    auto snapshot = model.version->snapshot();
    snapshot->setAssets(std::nullopt);
    snapshot->source = Quendle::Snapshot::Source::sketch;
    auto tab = makeTab(model);
    auto* table = tab->view()->findChild<QTableView*>("assetsTable");
    // The model checker stays alive for the whole test and so watches the table's model through
    // every reload below.
    const auto tester = Testing::checkModel(table->model());
    // With assets unset and a sketch source, the tab shows loading.
    EXPECT_EQ(tab->displayState(), State::loading);

    snapshot->source = Quendle::Snapshot::Source::bitmap;
    tab->reloadAssets();
    // The assets are still unset, but with a bitmap source the tab now shows the empty state, and
    // that state names the sketch application.
    EXPECT_EQ(tab->displayState(), State::empty);
    auto* emptyState = tab->view()->findChild<ScreenAssetsEmptyStateView*>();
    ASSERT_TRUE(emptyState);
    EXPECT_EQ(
        emptyState->sourceApplication(), ScreenAssetsEmptyStateView::SourceApplication::sketch);
    auto* description = emptyState->findChild<QLabel*>("description");
    QTextDocument shown;
    // The description label holds HTML, so it is turned into plain text before the comparison.
    shown.setHtml(description->text());
    EXPECT_TRUE(shown.toPlainText().startsWith(
        QStringLiteral("Rock-paper-scissors.✌️✂️ Set layers as exportable or draw slices")))
        << shown.toPlainText().toStdString();

    snapshot->setAssets(
        std::vector { makeAsset("icon",
                          { assetFile("http://127.0.0.1:1/a/i.png", 1, Format::png),
                              assetFile("http://127.0.0.1:1/a/i@2x.png", 2, Format::png),
                              assetFile("http://127.0.0.1:1/a/i.webp", 2, Format::webp),
                              assetFile("http://127.0.0.1:1/a/i.svg", 1, Format::svg) }),
            makeAsset("logo", { assetFile("http://127.0.0.1:1/a/l.svg", 1, Format::svg) }) });
    tab->reloadAssets();
    EXPECT_EQ(tab->displayState(), State::table);
    // The rows are a title and one row per format group (png, then svg), a separator, a second
    // title, and one row per asset.
    EXPECT_EQ(kinds(*tab),
        (std::vector { CellKind::title, CellKind::assets, CellKind::assets, CellKind::separator,
            CellKind::title, CellKind::asset, CellKind::asset }));
    // Row 2 is the svg group, holding i.svg and l.svg; the webp file has no row on an iOS barrel.
    EXPECT_EQ(tab->cellTypes()[2].assetContents.size(), 2u); // both svg files, no webp on iOS
    EXPECT_EQ(table->model()->rowCount(), 7);

    // Rows that go away leave the table with no stale rows.
    snapshot->setAssets(std::vector {
        makeAsset("only", { assetFile("http://127.0.0.1:1/a/o.pdf", 1, Format::pdf) }) });
    tab->reloadAssets();
    EXPECT_EQ(table->model()->rowCount(), static_cast<int>(tab->cellTypes().size()));
    // Five rows remain: title, pdf, separator, title, only.
    EXPECT_EQ(table->model()->rowCount(), 5);
}

TEST_F(ScreenAssetsViewTest, onlyAssetRowsSelectAndTheButtonFollowsTheSelection)
{
    AssetModel model("p1", Kind::iOS,
        { makeAsset("a", { assetFile("http://127.0.0.1:1/a/a.png", 1, Format::png) }),
            makeAsset("b", { assetFile("http://127.0.0.1:1/a/b.svg", 1, Format::svg) }) });
    auto tab = makeTab(model);
    tab->view()->show();
    auto* table = tab->view()->findChild<QTableView*>("assetsTable");
    auto* button = tab->view()->findChild<QPushButton*>("downloadButton");
    QStringList picked;
    // The picker only records that it was asked and never calls back, so clicking the button
    // starts no export.
    tab->setDestinationPicker([&](QWidget*, QObject*, auto) { picked << "asked"; });

    // Rows: title, png, svg, separator, title, a, b.
    for (int row : { 5, 6 })
        table->selectionModel()->select(
            table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(button->isVisible());
    ASSERT_EQ(tab->selectedAssets().size(), 2u);
    EXPECT_EQ(tab->selectedAssets()[1]->displayName(), "b");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(picked.size(), 1);

    const QRect title = table->visualRect(table->model()->index(0, 0));
    // A press on a title row clears the selection instead of selecting the title, and the download
    // button hides again.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, title.center());
    EXPECT_TRUE(tab->selectedAssets().empty());
    EXPECT_FALSE(button->isVisible());

    table->selectRow(5);
    ASSERT_EQ(tab->selectedAssets().size(), 1u);
    // Escape also empties the selection.
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_TRUE(tab->selectedAssets().empty());
}

TEST_F(ScreenAssetsViewTest, aDragCarriesCopiedFilesFromTheTabsOwnFolder)
{
    auto png = assetFile("http://127.0.0.1:1/a/e.png", 1, Format::png);
    auto png2 = assetFile("http://127.0.0.1:1/a/e@2x.png", 2, Format::png);
    // The first asset's name contains path steps and a control character, yet its drag folder must
    // still lie inside the tab's own temporary folder; the second asset has no stored file.
    AssetModel model("p1", Kind::iOS,
        { makeAsset("../../evil/\x01name", { png, png2 }),
            makeAsset("unstored", { assetFile("http://127.0.0.1:1/a/u.png", 1, Format::png) }) });
    store(*png);
    store(*png2);
    auto first = makeTab(model);
    auto second = makeTab(model);
    ASSERT_NE(first->temporaryFolderPath(), second->temporaryFolderPath());

    // Row 4 is the first asset row (title, png, separator, title, then the two assets).
    std::unique_ptr<QMimeData> data(first->dragData(4));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    const QString folder = data->urls().front().toLocalFile();
    EXPECT_TRUE(QDir::cleanPath(folder).startsWith(first->temporaryFolderPath() + "/"));
    // Both stored files of the first asset are copied; hidden files are counted too, in case a
    // copied name starts with a dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(first->dragData(5), nullptr); // nothing stored: no drag
    EXPECT_EQ(first->dragData(0), nullptr);

    std::unique_ptr<QMimeData> other(second->dragData(4));
    const QString secondFolder = second->temporaryFolderPath();
    // Destroying the first tab removes its folder, while the second tab's folder and its dragged
    // file stay.
    first.reset();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(QDir(secondFolder).exists());
    EXPECT_TRUE(QFileInfo::exists(other->urls().front().toLocalFile()));
}

TEST_F(ScreenAssetsViewTest, aFailedExportIsShownAsAnAlert)
{
    Testing::RecordingDialogs dialogs;
    // Nothing is stored for this asset and its URL points at a closed port, so the export cannot
    // get the file.
    AssetModel model("p1", Kind::web,
        { makeAsset("gone", { assetFile("http://127.0.0.1:1/a/g.png", 1, Format::png) }) });
    auto tab = makeTab(model);
    QTemporaryDir destination;
    int exported = 0;
    QObject::connect(tab.get(), &ScreenAssetsViewController::assetsExported, [&] { ++exported; });
    tab->setDestinationPicker([&](QWidget*, QObject*, auto picked) { picked(destination.path()); });
    tab->downloadAllAssets(Format::png);
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "Exporting assets failed");
    EXPECT_EQ(exported, 0);
}

} // namespace
