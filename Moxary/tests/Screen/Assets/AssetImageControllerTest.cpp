/*
 * Exercises the asset image cache end to end against a loopback HTTP capture: where a source is
 * stored under a temporary root, which stored file answers a content, how download batches share
 * requests and announce completion, and how an export waits on those downloads. Each test builds
 * an AssetModel whose project identifier is "p1". The stored() helper always asks for the "p1"
 * location, so it names the same files the controller looks up. Downloads finish asynchronously,
 * so every check of their effects first spins the event loop through Testing::waitUntil.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ExportController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Source = AssetImageController::Source;

namespace {

class AssetImageControllerTest : public ::testing::Test
{
protected:
    // Settings are cleared before anything is built, so barrel preferences written by an earlier
    // test cannot change which files count as cached.
    void SetUp() override
    {
        Testing::clearSettings();
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        // The API base is computed from the capture server on each call, so every request lands on
        // the loopback server.
        configuration.apiBaseURL = [this] { return server.url(QStringLiteral("/api/")); };
        client = std::make_unique<NetworkClient>(configuration);
        // Images are fetched under the server's "/img/" path and stored under the temporary root.
        // The controller is given a raw pointer to client, so client must outlive it.
        images = std::make_unique<AssetImageController>(AssetImageController::Configuration {
            client.get(), [this] { return server.url(QStringLiteral("/img/")); }, root.path() });
        // A null sender subscribes to announcements from any poster; finishedPosts counts each
        // completion the tests assert on.
        NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(AssetImageController::downloadDidFinishNotification), nullptr,
            &observer, [this](const Notification&) { ++finishedPosts; });
    }
    // Clearing again keeps preferences set inside a test from reaching the next one.
    void TearDown() override { Testing::clearSettings(); }

    // value() is used because every URL passed here ends in a file name, so the controller always
    // returns a location.
    QString stored(const std::string& url, Source::Kind kind = Source::Kind::original) const
    {
        return images->localPath({ kind, QUrl(QString::fromStdString(url)), "p1" }).value();
    }

    // Runs one batch to its end and returns its failures.
    std::vector<Error> download(const AssetImageController::Contents& contents)
    {
        // failures stays empty until the completion handler runs, which is what the wait polls
        // for.
        std::optional<std::vector<Error>> failures;
        images->downloadImages(contents, nullptr, [&](std::vector<Error> f) { failures = f; });
        EXPECT_TRUE(Testing::waitUntil([&] { return failures.has_value(); }));
        // If the wait timed out, the EXPECT above has already failed; an empty list lets the test
        // carry on.
        return failures.value_or(std::vector<Error> {});
    }

    // Members are destroyed in reverse order: images goes before client and before server, whose
    // URL its lambdas read, and root's folder is removed last.
    QTemporaryDir root;
    Testing::LoopbackHttpCapture server;
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<AssetImageController> images;
    QObject observer;
    int finishedPosts = 0;
};

TEST_F(AssetImageControllerTest, storeNamesStayOneSegmentUnderTheRoot)
{
    struct Case
    {
        Source source;
        QString expected; // relative to the root; empty when there is no location
    };
    // The cases are a plain name that keeps its '@', an encoded "../" name under a "../.."
    // project, an empty project identifier, and a URL ending in '/' with no file name.
    const Case cases[] = {
        { { Source::Kind::original, QUrl("https://cdn/a/logo@2x.png"), "p1" },
            "p1/assets/logo@2x.png" },
        { { Source::Kind::original, QUrl("https://cdn/a/..%2F..%2Fevil.png"), "../.." },
            "" }, // checked below: inside the root
        { { Source::Kind::original, QUrl("https://cdn/a/x.png"), "" }, "" },
        { { Source::Kind::original, QUrl("https://cdn/a/"), "p1" }, "" },
    };
    for (const Case& c : cases) {
        const auto path = images->localPath(c.source);
        // Where no exact path is expected, both "no location" and a confined path pass. A returned
        // path must clean to a place inside root with exactly two slashes below it
        // (project/assets/file), so neither the identifier nor the decoded name can climb out or
        // add folders.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(path, QDir(root.path()).filePath(c.expected));
        } else if (path) {
            const QString clean = QDir::cleanPath(*path);
            EXPECT_TRUE(clean.startsWith(root.path() + "/")) << clean.toStdString();
            EXPECT_EQ(QDir(root.path()).relativeFilePath(clean).count('/'), 2)
                << clean.toStdString();
        }
    }
    // The optimized SVG variant gets a name of its own: one segment ending ".optimized.svg".
    const auto optimized
        = images->fileName({ Source::Kind::optimizedSVG, QUrl("https://cdn/a/logo.svg"), "p1" });
    ASSERT_TRUE(optimized);
    EXPECT_TRUE(optimized->endsWith(".optimized.svg")) << optimized->toStdString();
    EXPECT_FALSE(optimized->contains('/'));
}

TEST_F(AssetImageControllerTest, cachedImagesFollowTheOptionsAndIgnoreEmptyFiles)
{
    auto png = assetFile("https://cdn/a/icon.png", 1, Format::png);
    auto svg = assetFile("https://cdn/a/icon.svg", 1, Format::svg);
    auto orphan = assetFile("https://cdn/a/orphan.png", 1, Format::png);
    // optimizedOnly ends up with no url at all, only an originalURL, so only the original's stored
    // file can answer for it.
    auto optimizedOnly = assetFile("", 1, Format::png, true);
    optimizedOnly->url.reset();
    optimizedOnly->originalURL = "https://cdn/a/original.png";
    AssetModel model("p1", Quendle::Barrel::Kind::iOS,
        { makeAsset("icon", { png, svg }), makeAsset("o", { optimizedOnly }) });

    // An empty file at the stored path does not count as a cached image; writing bytes over it
    // makes it count.
    writeFile(stored("https://cdn/a/icon.png"), {});
    EXPECT_EQ(images->cachedImagePath(*png), std::nullopt); // an empty file is no image
    writeFile(stored("https://cdn/a/icon.png"), "png");
    EXPECT_EQ(images->cachedImagePath(*png), stored("https://cdn/a/icon.png"));

    // With no url of its own, the optimized content resolves to the file stored for its
    // originalURL.
    writeFile(stored("https://cdn/a/original.png"), "original");
    EXPECT_EQ(images->cachedImagePath(*optimizedOnly), stored("https://cdn/a/original.png"));

    writeFile(stored("https://cdn/a/icon.svg"), "svg");
    EXPECT_EQ(images->cachedImagePath(*svg), stored("https://cdn/a/icon.svg"));
    // Once an optimized SVG is stored beside the plain one, it is preferred under the default
    // asset options.
    writeFile(stored("https://cdn/a/icon.svg", Source::Kind::optimizedSVG), "small svg");
    EXPECT_EQ(images->cachedImagePath(*svg),
        stored("https://cdn/a/icon.svg", Source::Kind::optimizedSVG));
    // Restricting the options to optimized PNG turns SVG optimization off for this barrel, so the
    // plain SVG file is returned again.
    BarrelPreferencesController::shared().setAssetOptions(
        AssetOptions { AssetOptions::optimizedPNG }, preferencesBarrel(*model.project));
    EXPECT_EQ(images->cachedImagePath(*svg), stored("https://cdn/a/icon.svg"));

    // orphan belongs to no asset in the model, so no barrel is found. One such content makes
    // sources() fail for the whole list, even with png beside it.
    EXPECT_EQ(images->cachedImagePath(*orphan), std::nullopt); // no asset, no barrel
    EXPECT_EQ(images->sources({ orphan, png }), std::nullopt);
}

TEST_F(AssetImageControllerTest, eachMissingFileIsRequestedOnceAndStoredReadable)
{
    // The capture server answers every request with these bytes.
    server.body = "image bytes";
    auto first = assetFile(server.url("/files/icon.png").toString().toStdString(), 1, Format::png);
    // twin points at the same URL as first at another scale, so both resolve to one stored file.
    auto twin = assetFile(*first->url, 2, Format::png);
    auto present
        = assetFile(server.url("/files/here.png").toString().toStdString(), 1, Format::png);
    AssetModel model(
        "p1", Quendle::Barrel::Kind::iOS, { makeAsset("icon", { first, twin, present }) });
    // present is already on disk, so neither batch should fetch it.
    writeFile(stored(*present->url), "already here");

    // Two overlapping batches for the same file share one request.
    std::optional<std::vector<Error>> earlier;
    // This batch is still in flight when the second one asks for first, so the second joins its
    // request instead of starting another.
    images->downloadImages({ first, twin, present }, nullptr, [&](auto f) { earlier = f; });
    const auto failures = download({ first });
    ASSERT_TRUE(Testing::waitUntil([&] { return earlier.has_value(); }));

    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(earlier->empty());
    // One request in total: twin shares first's file and present is skipped.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/files/icon.png");
    EXPECT_EQ(server.requests[0].headers.value("accept"),
        "image/*, application/pdf, application/x-www-form-urlencoded");
    EXPECT_EQ(readFile(stored(*first->url)), "image bytes");
    // The mask keeps Qt's owner, group and other bits and drops the current-user bits, so the
    // check reads as owner read/write, group and others read-only.
    EXPECT_EQ(QFileInfo(stored(*first->url)).permissions() & 0x7077,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
    // One announcement for each of the two batches.
    EXPECT_EQ(finishedPosts, 2);

    // Nothing missing: no request, still one announcement. An empty list announces nothing.
    download({ first });
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(finishedPosts, 3);
    download({});
    EXPECT_EQ(finishedPosts, 3);
}

TEST_F(AssetImageControllerTest, aFailedDownloadKeepsAFileItDidNotWrite)
{
    // Every request fails with status 500.
    server.status = 500;
    auto png = assetFile(server.url("/files/icon.png").toString().toStdString(), 1, Format::png);
    AssetModel model("p1", Quendle::Barrel::Kind::iOS, { makeAsset("icon", { png }) });

    std::optional<std::vector<Error>> failures;
    images->downloadImages({ png }, nullptr, [&](auto f) { failures = f; });
    // Another writer (a freshly rendered upload) fills the file while the request is out.
    writeFile(stored(*png->url), "rendered here");
    // The file was written before the event loop ran, so it is in place when the failed response
    // is handled; the failure must leave it intact.
    ASSERT_TRUE(Testing::waitUntil([&] { return failures.has_value(); }));

    // One failure for one content, and the failed batch is still announced once.
    EXPECT_EQ(failures->size(), 1u);
    EXPECT_EQ(readFile(stored(*png->url)), "rendered here");
    EXPECT_EQ(finishedPosts, 1);
}

TEST_F(AssetImageControllerTest, anExportWaitsForItsDownloadsAndNamesWhatItCouldNotWrite)
{
    server.body = "fetched";
    auto fetched
        = assetFile(server.url("/files/icon.png").toString().toStdString(), 1, Format::png);
    AssetModel model("p1", Quendle::Barrel::Kind::iOS, { makeAsset("icon", { fetched }) });
    // gone is built outside the AssetModel, so its content reaches no barrel and its image is
    // never stored.
    auto gone = makeAsset("gone", { assetFile("https://cdn/a/gone.png", 1, Format::png) });

    QTemporaryDir destination;
    std::optional<ExportController::Result> result;
    // Each entry pairs a format with the assets to write in it. The export fetches what is missing
    // before copying, so the callback runs only after the download.
    ExportController::exportAssets(
        { { Format::png, { model.version->snapshot()->assets()->front() } } }, destination.path(),
        model.project, *images, nullptr, [&](auto r) { result = r; });
    ASSERT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->error) << result->error->description().toStdString();
    // The exported file is named after the asset and holds the server's bytes.
    EXPECT_EQ(readFile(destination.filePath("icon.png")), "fetched");

    // An asset whose images were never stored is not a success.
    result.reset();
    ExportController::exportAssets({ { Format::png, { gone } } }, destination.path(), model.project,
        *images, nullptr, [&](auto r) { result = r; });
    ASSERT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
    // Besides the error, skippedFiles names the file that could not be written: the asset name
    // plus the format's extension.
    EXPECT_TRUE(result->error);
    EXPECT_EQ(result->skippedFiles, QStringList { "gone.png" });
}

} // namespace
