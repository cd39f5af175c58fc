/*
 * Exercises the image pipeline end to end against a local test server. ImageCache stores and finds
 * files per URL and processor identifier, and ImageManager::retrieve looks in memory, then on
 * disk, then downloads. UserUploadedContentFetcher drives the manager for a changing set of URLs,
 * and SnapshotImageFile derives preview file paths from cached images. The ImageCaches fixture
 * gives each test two fresh caches in a temporary folder and a blocking fetch helper. The
 * asynchronous tests use waitUntil to block until a condition holds and drainEvents to run late
 * queued calls before asserting that a callback never ran.
 */
#include <Moxary/Controllers/Images/DimensionScaledCropImageProcessor.h>
#include <Moxary/Controllers/Images/GIFImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageManager.h>
#include <Moxary/Controllers/Images/SnapshotImageFile.h>
#include <Moxary/Controllers/Images/UserUploadedContentFetcher.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/tests/Support/BeforeQueuedCall.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::BeforeQueuedCall;
using Moxary::Testing::drainEvents;
using Moxary::Testing::waitUntil;

namespace {

// True only when the file opens and every byte is written, so a short write fails the ASSERT that
// wraps it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file reads as empty, which then fails the content comparison rather than crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImageCaches : public Testing::StandinTest
{
protected:
    // Both caches get a fresh UUID in their names, so no test meets another's entries. The limits
    // are a disk size of 1,000,000, a 30-day expiry and no memory cost limit, in the field order
    // that NamedCachesAreMadeOnceWithTheirLimits checks.
    void SetUp() override
    {
        StandinTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Kept alive past the test: writes started by a test may end after it.
        cache = new ImageCache(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128),
            folder.path(), { 1'000'000, 30, std::nullopt });
        // A second cache for full-size images, which
        // ThumbnailIsMadeFromTheCachedOriginalWithoutADownload reads through
        // Options::originalCache.
        original = new ImageCache(
            QStringLiteral("originals-") + QUuid::createUuid().toString(QUuid::Id128),
            folder.path(), { 1'000'000, 30, std::nullopt });
    }

    // URLs under the server's /files/ path, so downloads() can count the GETs made for one name.
    QUrl file(const QString& name) const
    {
        return QUrl(server.origin() + QStringLiteral("/files/") + name);
    }

    int downloads(const QString& name) const
    {
        return int(server.requests("GET", QStringLiteral("/files/") + name).size());
    }

    // Runs retrieve to completion with no context object, defaulting the target cache to the
    // fixture's. If nothing arrives in time, the EXPECT fails and a default Failure is returned,
    // so the caller's holds_alternative check fails too.
    ImageManager::Result fetch(const QUrl& url, ImageManager::Options options)
    {
        if (!options.targetCache)
            options.targetCache = cache;
        std::optional<ImageManager::Result> result;
        manager.retrieve(url, options, nullptr, [&](const ImageManager::Result& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(ImageManager::Failure {});
    }

    QTemporaryDir folder;
    ImageCache* cache = nullptr;
    ImageCache* original = nullptr;
    ImageManager manager;
};

} // namespace

TEST_F(ImageCaches, NamedCachesAreMadeOnceWithTheirLimits)
{
    struct Case
    {
        ImageCache& cache;
        const char* name;
        qint64 disk;
        int days;
        std::optional<qint64> memory;
    };
    // Each shared cache with its disk limit, its expiry in days and its memory cost limit, which
    // only the thumbnail cache has. Every one must live under the application's caches directory.
    const Case cases[] = {
        { ImageCache::thumbnail(), "thumbnail", 262'144'000, 30, 104'857'600 },
        { ImageCache::snapshot(), "snapshot", 2'147'483'648, 120, std::nullopt },
        { ImageCache::user(), "user", 262'144'000, 1, std::nullopt },
        { ImageCache::emoji(), "emoji", 262'144'000, 30, std::nullopt },
        { ImageCache::attachment(), "attachment", 262'144'000, 120, std::nullopt },
        { ImageCache::icon(), "icon", 262'144'000, 120, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cache.name(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.cache.limits().diskSizeLimit, c.disk);
        EXPECT_EQ(c.cache.limits().diskExpiryDays, c.days);
        EXPECT_EQ(c.cache.limits().memoryTotalCostLimit, c.memory);
        EXPECT_TRUE(
            c.cache.diskFolderPath().startsWith(ApplicationIdentity::cachesDirectoryPath()));
    }
    // Each accessor returns one instance every time, and the caches keep separate folders.
    EXPECT_EQ(&ImageCache::snapshot(), &ImageCache::snapshot());
    EXPECT_NE(ImageCache::snapshot().diskFolderPath(), ImageCache::user().diskFolderPath());
}

TEST_F(ImageCaches, StoredFileIsFoundOnlyAsTheUnprocessedEntryAndNeverReplaced)
{
    const QUrl url(QStringLiteral("https://images.example/a.png"));
    const QString source = folder.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(writeFile(source, "first"));
    const QString gif = GIFImageProcessor().identifier();

    std::vector<std::optional<Error>> outcomes;
    auto record = [&](std::optional<Error> error) { outcomes.push_back(error); };
    // Stored under the GIF processor's identifier, the entry is a processed one, so
    // cachedImageFileURL must not report it.
    cache->storeImageFile(source, url, gif, record);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 1; }));
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(cache->cachedImageFileURL(url)) << "a processed entry is not the original";

    // An empty identifier stores the unprocessed entry, which is the one cachedImageFileURL
    // returns.
    cache->storeImageFile(source, url, QString(), record);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    const auto found = cache->cachedImageFileURL(url);
    ASSERT_TRUE(found);
    EXPECT_EQ(readFile(found->toLocalFile()), "first");

    // A second store onto the same entry fails and leaves the old file.
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("second.png")), "second"));
    cache->storeImageFile(folder.filePath(QStringLiteral("second.png")), url, QString(), record);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 3; }));
    ASSERT_TRUE(outcomes[2]);
    // The refused overwrite is reported as fileCopyFailedCode, and the stored file keeps its first
    // bytes.
    EXPECT_EQ(outcomes[2]->code(), ImageCache::fileCopyFailedCode);
    EXPECT_EQ(readFile(found->toLocalFile()), "first");
}

TEST_F(ImageCaches, ManagerReadsMemoryThenDiskThenNetwork)
{
    const QUrl url = file(QStringLiteral("screen-welcome.png"));
    ImageManager::Options options;
    options.waitForCache = true;
    // waitForCache makes the completion wait for the disk write, so the file is already there when
    // fetch returns.
    auto first = fetch(url, options);
    ASSERT_TRUE(std::holds_alternative<ImageManager::Image>(first));
    EXPECT_EQ(std::get<ImageManager::Image>(first).source, ImageManager::Source::network);
    EXPECT_TRUE(cache->cachedImageFileURL(url)) << "waiting for the cache means the file is there";

    // The same cache again, so the image is served from its memory part without a request.
    auto second = fetch(url, options);
    ASSERT_TRUE(std::holds_alternative<ImageManager::Image>(second));
    EXPECT_EQ(std::get<ImageManager::Image>(second).source, ImageManager::Source::memory);

    // Another cache over the same folder has an empty memory part but finds the disk entry.
    ImageCache sameFolder(cache->name(), folder.path(), cache->limits());
    options.targetCache = &sameFolder;
    auto third = fetch(url, options);
    ASSERT_TRUE(std::holds_alternative<ImageManager::Image>(third));
    EXPECT_EQ(std::get<ImageManager::Image>(third).source, ImageManager::Source::disk);
    // All three results came from one GET.
    EXPECT_EQ(downloads(QStringLiteral("screen-welcome.png")), 1);
}

TEST_F(ImageCaches, CompletionIsDroppedOnceItsContextIsGone)
{
    const QString name = QStringLiteral("screen-welcome.png");
    const QUrl url = file(name);
    const QString key = ImageCache::cacheKey(url);
    ImageManager::Options options;
    options.targetCache = cache;

    // Gone while the download is in flight: the image is still cached for the next caller.
    server.scriptReply("GET", QStringLiteral("/files/") + name, Standin::ScriptedReply::stall(300));
    // stall(300) holds the reply back. That leaves time to delete the context after the request is
    // counted and before the image arrives.
    bool called = false;
    auto* context = new QObject;
    manager.retrieve(url, options, context, [&](const ImageManager::Result&) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return downloads(name) == 1; }));
    delete context;
    // The image still reaches the memory part under its key with no processor identifier.
    // drainEvents then runs anything queued, so a completion that slipped through would set
    // called.
    ASSERT_TRUE(waitUntil([&] { return cache->memoryImage(key, QString()).has_value(); }));
    drainEvents();
    EXPECT_FALSE(called);

    // Gone with the image (found in memory) already queued for it.
    context = new QObject;
    BeforeQueuedCall queued(QCoreApplication::instance(), [context] { delete context; });
    manager.retrieve(url, options, context, [&](const ImageManager::Result&) { called = true; });
    // fired() shows the hook has run and the context is gone. The completion must then be dropped
    // even though the image was found in memory.
    ASSERT_TRUE(waitUntil([&] { return queued.fired(); }));
    drainEvents();
    EXPECT_FALSE(called);
}

TEST_F(ImageCaches, NothingIsDownloadedOnceTheContextIsGone)
{
    const QString name = QStringLiteral("screen-cart.png");
    auto* context = new QObject;
    // The disk part is looked up on a worker; the context goes before its answer is read.
    BeforeQueuedCall lookedUp(QCoreApplication::instance(), [context] { delete context; });
    bool called = false;
    ImageManager::Options options;
    options.targetCache = cache;
    manager.retrieve(
        file(name), options, context, [&](const ImageManager::Result&) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return lookedUp.fired(); }));
    // A download would have been sent before that of a later retrieval has come back.
    const QString later = QStringLiteral("screen-welcome.png");
    // This full fetch also orders the two requests: its reply coming back means any download from
    // the first retrieval would already be counted.
    EXPECT_TRUE(std::holds_alternative<ImageManager::Image>(fetch(file(later), options)));
    EXPECT_EQ(downloads(later), 1);
    drainEvents();
    EXPECT_FALSE(called);
    // Zero GETs for the first name shows the lookup answer was not acted on once the context had
    // been deleted.
    EXPECT_EQ(downloads(name), 0);
}

TEST_F(ImageCaches, ThumbnailIsMadeFromTheCachedOriginalWithoutADownload)
{
    const QUrl url = file(QStringLiteral("screen-cart.png"));
    ImageManager::Options full;
    full.targetCache = original;
    full.waitForCache = true;
    // First fills the separate cache with the full image and waits for its disk write.
    ASSERT_TRUE(std::holds_alternative<ImageManager::Image>(fetch(url, full)));

    ImageManager::Options thumbnail;
    thumbnail.originalCache = original;
    // The processor crops and scales to 20 by 10. originalCache tells the manager where the
    // unprocessed image may already sit.
    thumbnail.processor = std::make_shared<DimensionScaledCropImageProcessor>(QSizeF(20, 10));
    thumbnail.waitForCache = true;
    const auto result = fetch(url, thumbnail);
    ASSERT_TRUE(std::holds_alternative<ImageManager::Image>(result));
    EXPECT_LE(std::get<ImageManager::Image>(result).image.width(), 20);
    // Still one GET, so the thumbnail was made from the cached file.
    EXPECT_EQ(downloads(QStringLiteral("screen-cart.png")), 1);
}

TEST_F(ImageCaches, FailuresCarryTheirCodes)
{
    struct Case
    {
        QUrl url;
        int code;
    };
    // A missing file gets an HTTP status failure, and a relative URL fails before any request. A
    // JSON body from the API fails when decoded as an image.
    const Case cases[] = {
        { file(QStringLiteral("no-such-image.png")), ImageManager::Failure::invalidHTTPStatusCode },
        { QUrl(QStringLiteral("relative/path.png")), ImageManager::Failure::invalidURL },
        // A JSON reply is no image.
        { QUrl(server.apiUrl(QStringLiteral("api/config"))),
            ImageManager::Failure::processingFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const auto result = fetch(c.url, {});
        ASSERT_TRUE(std::holds_alternative<ImageManager::Failure>(result));
        EXPECT_EQ(std::get<ImageManager::Failure>(result).code, c.code);
    }
}

// Addresses come from the service: anything but a web address is refused up front, saying so,
// even when it names a readable image on this machine.
TEST_F(ImageCaches, AddressesOtherThanWebOnesAreRefusedAsNotSupported)
{
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = images.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(picture.save(path));
    QString origin = server.origin();
    // A local file, data and qrc URLs, and a non-http copy of a server URL. replace edits origin
    // in place, which is why it is a local copy of the server origin.
    const QUrl addresses[] = {
        QUrl::fromLocalFile(path),
        QUrl(QStringLiteral("data:image/png;base64,iVBORw0KGgo=")),
        QUrl(QStringLiteral("qrc:/images/local.png")),
        // The stand-in's own image under another scheme is not fetched either.
        QUrl(origin.replace(QStringLiteral("http:"), QStringLiteral("ftp:")) + QStringLiteral("/files/screen-cart.png")),
    };
    for (const QUrl& url : addresses) {
        SCOPED_TRACE(url.toString().toStdString());
        const auto result = fetch(url, {});
        ASSERT_TRUE(std::holds_alternative<ImageManager::Failure>(result));
        const auto& failure = std::get<ImageManager::Failure>(result);
        EXPECT_EQ(failure.code, ImageManager::Failure::invalidURL);
        // The description must say the address is not supported and must not report a status,
        // showing that no request was tried.
        EXPECT_TRUE(failure.description.contains(QStringLiteral("not supported"))) << failure.description.toStdString();
        EXPECT_FALSE(failure.description.contains(QStringLiteral("status"))) << failure.description.toStdString();
    }
    // The ftp row did not reach the server either.
    EXPECT_EQ(downloads(QStringLiteral("screen-cart.png")), 0);
    // The same image over http still arrives.
    EXPECT_TRUE(std::holds_alternative<ImageManager::Image>(fetch(file(QStringLiteral("screen-cart.png")), {})));
}

TEST_F(ImageCaches, FetcherLoadsOnlyNewlyAddedAddresses)
{
    const QUrl a = file(QStringLiteral("avatar-ada.png"));
    const QUrl b = file(QStringLiteral("workspace-logo.png"));
    // The fetcher reports, through the completion block, each URL whose image is ready.
    UserUploadedContentFetcher fetcher(manager, *cache);
    QList<QUrl> reported;
    fetcher.setContentCompletionBlock([&](const QUrl& url) { reported.append(url); });

    // setImageURLs loads only URLs not in the previous set: a first, then b once it is added.
    fetcher.setImageURLs({ a });
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 1; }));
    fetcher.setImageURLs({ a, b });
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 2; }));
    EXPECT_EQ(reported, (QList<QUrl> { a, b }));
    EXPECT_EQ(downloads(QStringLiteral("avatar-ada.png")), 1);

    fetcher.setImageURLs({ a }); // removing fetches nothing
    fetcher.setImageURLs({ a, b }); // adding b anew asks again: from the cache this time
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 3; }));
    EXPECT_EQ(reported.last(), b);
    EXPECT_EQ(downloads(QStringLiteral("workspace-logo.png")), 1);
    drainEvents();
    // No extra reports arrive, so a, which stayed in the set throughout, was not asked for again.
    EXPECT_EQ(reported.size(), 3);
    // The entry sits where the Markdown renderer looks: the GIF processor's.
    EXPECT_TRUE(QFileInfo::exists(
        cache->diskPath(ImageCache::cacheKey(b), GIFImageProcessor().identifier())));
}

TEST_F(ImageCaches, FetcherGoneBeforeTheImageArrivesCallsNothing)
{
    bool called = false;
    server.scriptReply(
        "GET", QStringLiteral("/files/screen-forecast.png"), Standin::ScriptedReply::stall(200));
    {
        // Destroyed at the end of this block while the 200 ms stalled download is still pending.
        UserUploadedContentFetcher fetcher(manager, *cache);
        fetcher.setContentCompletionBlock([&](const QUrl&) { called = true; });
        fetcher.setImageURLs({ file(QStringLiteral("screen-forecast.png")) });
    }
    const QUrl url = file(QStringLiteral("screen-forecast.png"));
    const QString entry
        = cache->diskPath(ImageCache::cacheKey(url), GIFImageProcessor().identifier());
    // Waiting for the disk entry shows that the download finished and was stored anyway.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(entry); }));
    drainEvents();
    EXPECT_FALSE(called);
}

TEST_F(ImageCaches, SnapshotPathNeedsTheCachedImage)
{
    const QUrl url = file(QStringLiteral("screen-welcome.png"));
    const SnapshotImageFile::Source source { QStringLiteral("Home/Detail"),
        QStringLiteral("snap-1"), url };
    // With no cached image yet, and with a source that has no URL, both calls give no path.
    EXPECT_FALSE(SnapshotImageFile::latestSnapshotImagePath(source, *cache));
    EXPECT_FALSE(SnapshotImageFile::latestSnapshotImagePath(
        { QStringLiteral("A"), QStringLiteral("s"), std::nullopt }, *cache));

    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("snap.png")), "png"));
    bool stored = false;
    cache->storeImageFile(folder.filePath(QStringLiteral("snap.png")), url, QString(),
        [&](std::optional<Error>) { stored = true; });
    ASSERT_TRUE(waitUntil([&] { return stored; }));
    // The path is the snapshot folder, then the identifier, then the name with its slash turned
    // into a colon, plus .png.
    EXPECT_EQ(SnapshotImageFile::latestSnapshotImagePath(source, *cache),
        SnapshotImageFile::snapshotFolderPath() + QStringLiteral("/snap-1/Home:Detail.png"));
    // An identifier from the service cannot lead the file out of the snapshot folder.
    EXPECT_FALSE(SnapshotImageFile::latestSnapshotImagePath(
        { QStringLiteral("A"), QStringLiteral(".."), url }, *cache));
}

TEST_F(ImageCaches, PreviewDownloadsFirstThenCopiesOnceThenReusesTheFile)
{
    const QUrl url = file(QStringLiteral("component-card.png"));
    // A fresh identifier keeps this run from finding a copy left by an earlier run; the folder is
    // removed at the end.
    const QString identifier = QUuid::createUuid().toString(QUuid::Id128);
    const SnapshotImageFile::Source source { QStringLiteral("Card"), identifier, url };
    int completions = 0;
    std::optional<Error> lastError;
    auto completion = [&](std::optional<Error> error) {
        ++completions;
        lastError = error;
    };

    // The first call returns an item with a title but no file URL and starts the download. A
    // successful download calls no completion.
    const auto pending = SnapshotImageFile::previewItem(
        source, QStringLiteral("Card"), nullptr, completion, *cache, manager);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->previewItemTitle, QStringLiteral("Card"));
    EXPECT_FALSE(pending->previewItemURL);
    ASSERT_TRUE(waitUntil([&] { return cache->cachedImageFileURL(url).has_value(); }));
    drainEvents();
    EXPECT_EQ(completions, 0) << "a successful download reports nothing";

    // Now the image is cached, so the item carries the copy's path at once. The completion reports
    // the finished copy once, with no error.
    const auto copying = SnapshotImageFile::previewItem(
        source, QStringLiteral("Card"), nullptr, completion, *cache, manager);
    ASSERT_TRUE(copying && copying->previewItemURL);
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_FALSE(lastError);
    const QString path = copying->previewItemURL->toLocalFile();
    EXPECT_EQ(readFile(path), readFile(cache->cachedImageFileURL(url)->toLocalFile()));
    // The user's designs are copied into a folder that only the user can open.
    const auto othersMayUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    // Checks the snapshot folder and its parent for any group or other permission bit.
    for (const QString& folder : { SnapshotImageFile::snapshotFolderPath(),
             QFileInfo(SnapshotImageFile::snapshotFolderPath()).absolutePath() })
        EXPECT_FALSE(QFile::permissions(folder) & othersMayUse) << folder.toStdString();
    // The parent must not be the shared temporary folder under that fixed name.
    EXPECT_NE(QFileInfo(SnapshotImageFile::snapshotFolderPath()).absolutePath(),
        QDir::tempPath() + QStringLiteral("/com.moxary.Moxary"));

    // With the copy in place, the same URL is returned and nothing is copied or reported again.
    const auto reused = SnapshotImageFile::previewItem(
        source, QStringLiteral("Card"), nullptr, completion, *cache, manager);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->previewItemURL, copying->previewItemURL);
    drainEvents();
    EXPECT_EQ(completions, 1) << "an existing file is not copied again";
    QDir(SnapshotImageFile::snapshotFolderPath() + QLatin1Char('/') + identifier)
        .removeRecursively();
}

TEST_F(ImageCaches, PreviewOfAMissingImageReportsTheFetchError)
{
    const SnapshotImageFile::Source source { QStringLiteral("Gone"), QStringLiteral("s"),
        file(QStringLiteral("missing.png")) };
    std::optional<Error> error;
    // A 404 still yields an item, but without a URL. The fetch failure comes through the
    // completion with its domain and the manager's status code.
    const auto item = SnapshotImageFile::previewItem(
        source, QStringLiteral("Gone"), nullptr, [&](std::optional<Error> e) { error = e; }, *cache,
        manager);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->previewItemURL);
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->domain(), QStringLiteral("Fetching image failed with unusual error"));
    EXPECT_EQ(error->code(), ImageManager::Failure::invalidHTTPStatusCode);
}
