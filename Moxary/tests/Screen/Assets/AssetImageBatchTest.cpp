/*
 * Tests AssetImageController::downloadImages on a batch of 601 entries served by a local HTTP
 * capture server. SetUp points the network client's API base and the image base at that server. It
 * writes stored originals for every file except three, adds a second entry that reuses one missing
 * URL, and counts posts of the download-finished notification. The tests check that the call
 * finishes asynchronously, fetches each missing file once, writes the served bytes into the store,
 * and that destroying the controller mid-batch prevents both the callback and the notification.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Source = AssetImageController::Source;

namespace {

// A batch as large as a big export's: 600 files of which a few are missing.
class AssetImageBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::clearSettings();
        NetworkClient::Configuration configuration;
        // A fake session, so the client can issue requests without real credentials.
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        configuration.apiBaseURL = [this] { return server.url(QStringLiteral("/api/")); };
        client = std::make_unique<NetworkClient>(configuration);
        images = std::make_unique<AssetImageController>(AssetImageController::Configuration {
            client.get(), [this] { return server.url(QStringLiteral("/img/")); }, root.path() });
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(AssetImageController::downloadDidFinishNotification), nullptr,
            &observer, [this](const Notification&) { ++finishedPosts; });
        // Every response carries this body, which later tells downloaded files apart from the
        // pre-written "stored" ones.
        server.body = "image bytes";

        std::vector<std::shared_ptr<Quendle::AssetContent>> all;
        for (int i = 0; i < 600; ++i) {
            const auto url = server.url(QStringLiteral("/files/%1.png").arg(i)).toString().toStdString();
            all.push_back(assetFile(url, 1, Format::png));
            // Indices listed in missing get no stored copy, so they must be fetched.
            if (!missing.contains(i))
                writeFile(images->localPath({ Source::Kind::original,
                                                QUrl(QString::fromStdString(url)), "p1" })
                              .value(),
                    "stored");
        }
        // A missing file listed twice is still asked for once.
        all.push_back(assetFile(*all[300]->url, 2, Format::png));
        // All entries go into one asset of an iOS project named p1, the same barrel name used for
        // the stored paths.
        model = std::make_unique<AssetModel>(
            "p1", Quendle::Barrel::Kind::iOS, std::vector { makeAsset("many", all) });
        contents = all;
    }
    void TearDown() override { Testing::clearSettings(); }

    const QSet<int> missing { 0, 300, 599 };
    QTemporaryDir root;
    Testing::LoopbackHttpCapture server;
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<AssetImageController> images;
    std::unique_ptr<AssetModel> model;
    AssetImageController::Contents contents;
    QObject observer;
    // Counts posts of the download-finished notification.
    int finishedPosts = 0;
};

TEST_F(AssetImageBatchTest, aLargeBatchIsLookedAtInTurnsAndAsksOncePerMissingFile)
{
    int completions = 0;
    std::vector<Error> failures;
    images->downloadImages(contents, nullptr, [&](std::vector<Error> f) {
        ++completions;
        failures = std::move(f);
    });
    // The call returns before it has looked at every file.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(finishedPosts, 0);

    // After the completion arrives, one more pass over events gives any late second completion or
    // notification a chance to show.
    ASSERT_TRUE(Testing::waitUntil([&] { return completions > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(finishedPosts, 1);
    QSet<QString> asked;
    for (const auto& request : server.requests)
        asked.insert(request.path);
    // Only three requests: the 598 stored files are skipped, and the duplicate of file 300 is not
    // fetched again.
    EXPECT_EQ(server.requests.size(), 3);
    EXPECT_EQ(asked, (QSet<QString> { "/files/0.png", "/files/300.png", "/files/599.png" }));
    // Each missing file now holds the server's body.
    for (int i : missing) {
        EXPECT_EQ(readFile(images
                               ->localPath({ Source::Kind::original,
                                   QUrl(QString::fromStdString(*contents[std::size_t(i)]->url)),
                                   "p1" })
                               .value()),
            "image bytes");
    }
}

TEST_F(AssetImageBatchTest, aStoreGoneDuringTheLookDropsItsBatch)
{
    int completions = 0;
    images->downloadImages(contents, nullptr, [&](std::vector<Error>) { ++completions; });
    // The controller is destroyed right after the call. Ten event-loop turns let any queued work
    // run.
    images.reset();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(finishedPosts, 0);
}

} // namespace
