/*
 * Covers image decoding, validation of what a user drops or pastes, and uploads to a local test
 * server. Decoding and validation are checked directly. The upload tests use a fixture that points
 * a storage upload session at the server's "/storage/" path, a CDN base at "/cdn/" and a
 * credentials fetch that is already finished, and hands these to the controller as its
 * dependencies. Uploads end in a callback, so tests poll with waitUntil until the callback has run
 * or the cache file exists. They then read the server's request log or the cache's disk.
 */
#include <Moxary/Controllers/Images/GIFImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageDecoding.h>
#include <Moxary/Controllers/Uploads/StorageUploadSession.h>
#include <Moxary/Controllers/Uploads/UserContentUploadController.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QPromise>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Controller = UserContentUploadController;

namespace {

// A missing fixture reads as an empty array rather than failing here; the assertions on its
// decoding catch it instead.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(MOXARY_FIXTURES_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ImageDecoding, EnormousOrMalformedImagesAreErrors)
{
    for (const QByteArray& bytes :
        { fixture("enormous-image-header.png"), QByteArray("\x89PNG\r\n\x1a\nbroken") }) {
        const auto result = ImageDecoding::decode(bytes);
        EXPECT_EQ(result.index(), 1u);
        // Bytes with a GIF header are not turned into PNG data either; this check does not use the
        // loop variable, so it simply runs twice.
        EXPECT_EQ(ImageDecoding::pngData(QByteArray("GIF89a broken")).index(), 1u);
    }
}

TEST(UserContentUpload, ValidatesSizeAndType)
{
    QTemporaryDir folder;
    // resize gives the file its size without writing content, so only the size and the extension
    // matter to validate.
    auto write = [&](const QString& name, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return QUrl::fromLocalFile(folder.filePath(name));
    };
    // The limit is 10,000,000 bytes inclusive for raw images and files alike, and one byte more
    // gives maxFileSize. Upper-case "JPG" is accepted while "jpeg" is not, and a file that no
    // longer exists gives unknownFileSize.
    const struct
    {
        const char* name;
        Controller::Content content;
        std::optional<Controller::Error> expected;
    } cases[] = {
        { "image at the limit", Controller::Image { QByteArray(10'000'000, 'x') }, std::nullopt },
        { "image over the limit", Controller::Image { QByteArray(10'000'001, 'x') },
            Controller::Error::maxFileSize },
        { "upper-case JPG", Controller::FileURL { write(QStringLiteral("photo.JPG"), 10) },
            std::nullopt },
        { "jpeg", Controller::FileURL { write(QStringLiteral("photo.jpeg"), 10) },
            Controller::Error::unsupportedFileType },
        { "large gif", Controller::FileURL { write(QStringLiteral("big.gif"), 10'000'001) },
            Controller::Error::maxFileSize },
        { "removed file",
            Controller::FileURL {
                QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.png"))) },
            Controller::Error::unknownFileSize },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto result = Controller::validate(entry.content);
        // With no expected error, the result must hold alternative 0, the accepted content.
        if (entry.expected)
            EXPECT_EQ(std::get<Controller::Error>(result), *entry.expected);
        else
            EXPECT_EQ(result.index(), 0u);
    }

    QMimeData unparsable;
    // A uri-list that does not parse makes content() give nothing, even though PNG data is present
    // as well.
    unparsable.setData(QStringLiteral("text/uri-list"), "::not a url::\r\n");
    unparsable.setData(QStringLiteral("image/png"), "png");
    EXPECT_FALSE(Controller::content(unparsable).has_value());
    QMimeData tiff;
    // TIFF data is taken as an image, and its bytes pass through unchanged.
    tiff.setData(QStringLiteral("image/tiff"), "II*");
    ASSERT_TRUE(Controller::content(tiff).has_value());
    EXPECT_EQ(std::get<Controller::Image>(*Controller::content(tiff)).bytes, "II*");
}

class UserContentUploadTest : public Moxary::Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        StorageUploadSession::Configuration configuration;
        // Uploads go under this base; the test below expects their paths to begin with
        // "/storage/users/".
        const QUrl storage(server.origin() + QStringLiteral("/storage/"));
        configuration.storageURL = [storage] { return storage; };
        session = std::make_unique<StorageUploadSession>(configuration);
        // The session is owned by the fixture and only borrowed here, so it outlives each upload.
        dependencies.session = session.get();
        dependencies.cdnURL = [this] { return QUrl(server.origin() + QStringLiteral("/cdn/")); };
        // The future is finished before it is returned, so the upload never waits for credentials.
        dependencies.fetchCredentials = [] {
            QPromise<S3Credentials> promise;
            promise.start();
            promise.addResult(S3Credentials { QStringLiteral("k"), QStringLiteral("s"), {}, {} });
            promise.finish();
            return promise.future();
        };
    }

    std::unique_ptr<StorageUploadSession> session;
    Controller::Dependencies dependencies;
};

TEST_F(UserContentUploadTest, PastedTIFFIsNeverUploadedAsItIsUnderAPNGKey)
{

    bool done = false;
    std::optional<Error> error;
    // The "../user" folder name must still land under "/storage/users/", as the path check below
    // requires.
    Controller::upload(Controller::Image { fixture("pasted-image-1x1-gray.tiff") },
        QStringLiteral("../user"), dependencies, nullptr, [&](auto result) {
            // Only a failure is recorded, but done is set either way so the wait below ends.
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));

    // With a TIFF decoder the body is PNG; without one the upload is refused. Either way no TIFF
    // bytes go out under ".png".
    const auto puts = server.requestLog();
    // An empty log means nothing was sent, which is acceptable only when the upload reported an
    // error.
    if (puts.isEmpty()) {
        ASSERT_TRUE(error.has_value());
    } else {
        ASSERT_EQ(puts.size(), 1);
        // The body must decode as PNG and be labelled as PNG, whatever the pasted format was.
        EXPECT_TRUE(ImageDecoding::isPNG(puts.front().body));
        EXPECT_EQ(puts.front().header("Content-Type"), "image/png");
        EXPECT_TRUE(puts.front().path.startsWith(QLatin1String("/storage/users/")));
        EXPECT_TRUE(puts.front().path.endsWith(QLatin1String(".png")));
    }
}

TEST_F(UserContentUploadTest, UploadedImagesWaitInTheAttachmentCacheForTheMarkdownRenderer)
{
    QTemporaryDir folder;
    // Outlives the test: the cache writes on a worker thread.
    auto* cache = new ImageCache(QStringLiteral("attachment-test"), folder.path(), {});
    dependencies.attachmentCache = cache;

    // A 3×2 green picture is encoded to PNG in memory, and the same bytes are written to a file,
    // so both content forms carry identical bytes.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(picture));
    const QString path = folder.filePath(QStringLiteral("chosen.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();

    const Controller::Content contents[]
        = { Controller::Image { png }, Controller::FileURL { QUrl::fromLocalFile(path) } };
    for (const auto& content : contents) {
        // Each round waits for its own URL, so the second upload starts only after the first has
        // finished.
        std::optional<QUrl> address;
        Controller::upload(
            content, QStringLiteral("user-1"), dependencies, nullptr, [&](auto result) {
                if (auto* uploaded = std::get_if<std::pair<Controller::Content, QUrl>>(&result))
                    address = uploaded->second;
            });
        ASSERT_TRUE(waitUntil([&] { return address.has_value(); }));
        // The entry's path comes from the uploaded URL's cache key and the GIF processor's
        // identifier.
        const QString entry
            = cache->diskPath(ImageCache::cacheKey(*address), GIFImageProcessor().identifier());
        // The file may appear after the callback has run, so it is polled for rather than read at
        // once.
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(entry); }));
        QFile stored(entry);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        // The cached bytes must be exactly the uploaded PNG, not a re-encoding.
        EXPECT_EQ(stored.readAll(), png);
    }
}
