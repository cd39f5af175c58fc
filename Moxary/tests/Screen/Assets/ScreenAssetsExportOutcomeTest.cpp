/*
 * Runs real exports from the assets tab into a temporary folder and checks what follows. That
 * means the files written, the finished sound, the assetsExported signal and the single analytics
 * event, plus the folder picker's dialog. The fixture installs a recording analytics client with
 * sending switched on. Files are placed in the image cache before the tab is built, so an export
 * finds them locally and any file not stored is missing. Each case builds a fresh model, cache,
 * tab and dialog recorder, so nothing carries from one case to the next.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ExportFolderPicker.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QDirIterator>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using Source = AssetImageController::Source;

namespace {

class ScreenAssetsExportOutcomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::clearSettings();
        // Sending is switched on so tracked events reach the recording client.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        // The client is detached before the fixture's own pointer to it goes away.
        Tracker::setClient(nullptr);
        Testing::clearSettings();
    }

    static void store(const AssetImageController& images, const Quendle::AssetContent& content)
    {
        // Writes a few bytes at the cache path the controller uses for the original file. The
        // project identifier must match the model's p1 for the export to find it.
        writeFile(images
                      .localPath({ Source::Kind::original,
                          QUrl(QString::fromStdString(*content.url)), "p1" })
                      .value(),
            "bytes");
    }

    // Every address points at a closed loopback port: what is not stored stays missing.
    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    // Keeps only download events, so other tracked events do not upset the expected count of one.
    std::vector<Testing::RecordingAnalyticsClient::Event> downloadedEvents() const
    {
        std::vector<Testing::RecordingAnalyticsClient::Event> found;
        for (const auto& event : analytics->events) {
            if (event.name == "Downloaded asset")
                found.push_back(event);
        }
        return found;
    }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics
        = std::make_shared<Testing::RecordingAnalyticsClient>();
    NetworkClient client { clientConfiguration() };
};

// Relative paths, sorted, so a case's expected list does not depend on the order files were
// written.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct OutcomeCase
{
    const char* name;
    bool bySelection; // the selected rows, else the png row of "Download all assets"
    // When false, only the icon's png is cached and the logo's files stay missing.
    bool storeEverything;
    std::optional<QString> format; // the "Format" the event names
    // Expected Count in the event. Zero marks a case that should end with no sound, signal or
    // event.
    int count;
    QStringList written;
};

// A successful export plays the sound and is counted once, naming the format only when one
// format was asked for; a failed one does neither.
TEST_F(ScreenAssetsExportOutcomeTest, aFinishedExportSoundsAndIsCountedOnlyOnSuccess)
{
    // "all png" writes both assets as png and names the format. "selection" takes each row's own
    // format, png for the icon and svg for the logo, and names none. "a file missing" still writes
    // the icon.
    const OutcomeCase cases[] = {
        { "all png", false, true, QStringLiteral("png"), 2, { "icon.png", "logo.png" } },
        { "selection", true, true, std::nullopt, 2, { "icon.png", "logo.svg" } },
        { "a file missing", false, false, std::nullopt, 0, { "icon.png" } },
    };
    for (const OutcomeCase& item : cases) {
        SCOPED_TRACE(item.name);
        analytics->events.clear();
        Testing::RecordingDialogs dialogs;
        auto iconPng = assetFile("http://127.0.0.1:1/a/icon.png", 1, Format::png);
        auto logoPng = assetFile("http://127.0.0.1:1/a/logo.png", 1, Format::png);
        auto logoSvg = assetFile("http://127.0.0.1:1/a/logo.svg", 1, Format::svg);
        auto logo = makeAsset("logo", { logoPng, logoSvg });
        // The logo is auto-exported, which every successful case expects the event to report.
        logo->setAutoExported(true);
        AssetModel model("p1", Kind::web, { makeAsset("icon", { iconPng }), logo });
        QTemporaryDir cache;
        AssetImageController images { { &client,
            [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() } };
        store(images, *iconPng);
        if (item.storeEverything) {
            store(images, *logoPng);
            store(images, *logoSvg);
        }
        ScreenAssetsViewController tab(model.version);
        tab.setImageController(images);
        tab.view()->resize(320, 480);
        tab.view()->show();
        int sounds = 0;
        // Replaces the real sound with a counter.
        tab.setDownloadFinishedSound([&] { ++sounds; });
        QTemporaryDir destination;
        // The picker is replaced by one that answers at once with the temporary folder, so no
        // destination dialog opens.
        tab.setDestinationPicker([&](QWidget*, QObject*, auto picked) { picked(destination.path()); });
        int exported = 0;
        QObject::connect(&tab, &ScreenAssetsViewController::assetsExported, [&] { ++exported; });

        if (item.bySelection) {
            // Rows: title, png, svg, separator, title, icon, logo. Without a stored preference
            // the logo's row offers svg first: a png would need the vector preference.
            auto* table = tab.view()->findChild<QTableView*>("assetsTable");
            for (int row : { 5, 6 })
                table->selectionModel()->select(table->model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            tab.downloadSelectedAssets();
        } else {
            tab.downloadAllAssets(Format::png);
        }
        ASSERT_TRUE(
            Testing::waitUntil([&] { return exported > 0 || !dialogs.shown.empty(); }));
        EXPECT_EQ(filesUnder(destination.path()), item.written);
        const auto events = downloadedEvents();
        if (item.count == 0) {
            EXPECT_EQ(exported, 0);
            EXPECT_EQ(sounds, 0);
            EXPECT_TRUE(events.empty());
            continue;
        }
        EXPECT_EQ(exported, 1);
        EXPECT_EQ(sounds, 1);
        ASSERT_EQ(events.size(), 1u);
        const QVariantMap& properties = events.front().properties;
        EXPECT_EQ(properties.value("Source").toString(), "Assets tab");
        // The Format property exists exactly when the case expects a format.
        EXPECT_EQ(properties.contains("Format"), item.format.has_value());
        if (item.format) {
            EXPECT_EQ(properties.value("Format").toString(), *item.format);
        }
        EXPECT_EQ(properties.value("Count").toInt(), item.count);
        EXPECT_TRUE(properties.value("Is Auto Exported").toBool());
    }
}

// The folder picker says what it is for and that it overwrites; only an accepted folder goes on.
TEST(ExportFolderPicker, onlyAnAcceptedFolderGoesOnAndTheDialogSaysItOverwrites)
{
    QWidget window;
    window.show();
    QTemporaryDir folder;
    QStringList picked;
    // Rejected once, then accepted, so exactly one path should arrive.
    for (const bool accept : { false, true }) {
        pickExportFolder(&window, &window, [&](const QString& path) { picked << path; });
        // Found as the window's child. Deleting each round's dialog at the end of the loop keeps
        // this from finding the previous one.
        auto* dialog = window.findChild<QFileDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(),
            "Pick the directory where you want the assets to be exported to. (Will override if "
            "assets with the same name already exist.)");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        if (accept) {
            dialog->setDirectory(folder.path());
            dialog->selectFile(folder.path());
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        delete dialog; // closing deletes it only on the next turn
    }
    ASSERT_EQ(picked.size(), 1);
    // Compared as canonical paths, since the temporary folder's path may go through symbolic
    // links.
    EXPECT_EQ(QDir(picked.front()).canonicalPath(), QDir(folder.path()).canonicalPath());
}

} // namespace
