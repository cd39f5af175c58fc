/*
 * Turns pasteboard contents into uploadable content, checks it against the accepted suffixes and
 * the size limit, and uploads it into the user's storage folder. content() picks the first file
 * URL or else PNG or TIFF bytes, and validate() checks that content. upload() fetches credentials,
 * converts pasted images to PNG, sends them through StorageUploadPromises, places the result into
 * the attachment cache and then reports the content with its address, or an error. The answer goes
 * through one completion that is dropped once `context` is gone, while the chain itself runs in
 * the application object's context and goes on to its end.
 */
#include "UserContentUploadController.h"

#include "StorageUploadPromises.h"

#include <Moxary/Controllers/Images/GIFCacheSerializer.h>
#include <Moxary/Controllers/Images/GIFImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageDecoding.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/ErrorException.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUuid>

namespace Moxary {

std::optional<UserContentUploadController::Content> UserContentUploadController::content(
    const QMimeData& pasteboard)
{
    // A pasteboard with no formats gives nothing before any format is probed.
    if (pasteboard.formats().isEmpty())
        return std::nullopt;
    // A file list wins over image data. When both are present, only the first URL is taken, and an
    // invalid or empty first URL gives nothing rather than falling back to the image bytes.
    if (pasteboard.hasFormat(QStringLiteral("text/uri-list"))) {
        const QList<QUrl> urls = pasteboard.urls();
        if (urls.isEmpty() || !urls.front().isValid() || urls.front().isEmpty())
            return std::nullopt;
        return FileURL { urls.front() };
    }
    // PNG is tried before TIFF, so a pasteboard that offers both gives its PNG bytes.
    for (const QString& format : { QStringLiteral("image/png"), QStringLiteral("image/tiff") }) {
        if (pasteboard.hasFormat(format))
            return Image { pasteboard.data(format) };
    }
    return std::nullopt;
}

std::variant<UserContentUploadController::Content, UserContentUploadController::Error>
UserContentUploadController::validate(const Content& content)
{
    // Pasted bytes are measured as they came, before upload() converts them to PNG. The limit is
    // inclusive, so exactly maximumFileSize bytes passes.
    if (const auto* image = std::get_if<Image>(&content))
        return image->bytes.size() <= maximumFileSize ? std::variant<Content, Error>(content)
                                                      : Error::maxFileSize;
    const QUrl url = std::get<FileURL>(content).url;
    static const QStringList accepted
        = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif") };
    // The suffix is compared in lower case and taken from the URL path: "Photo.JPG" passes, while
    // "photo.jpeg" or a name without a suffix gives unsupportedFileType. This check comes before
    // the disk check, so a missing file with a wrong suffix reports the type.
    if (!accepted.contains(QFileInfo(url.path()).suffix().toLower()))
        return Error::unsupportedFileType;
    const QFileInfo file(url.toLocalFile());
    // A missing path or a directory has no size to compare with the limit.
    if (!file.exists() || !file.isFile()) {
        Logger::log(
            Logger::Level::warning, QStringLiteral("Ignoring uploadable file without file size"));
        return Error::unknownFileSize;
    }
    return file.size() <= maximumFileSize ? std::variant<Content, Error>(content)
                                          : Error::maxFileSize;
}

QString UserContentUploadController::storageKey(
    const QString& userIdentifier, const QString& extension)
{
    // The user identifier goes in through NetworkClient::pathSegment. Each call draws a fresh
    // UUID, so the same file uploaded twice gets two different keys.
    return QStringLiteral("users/") + NetworkClient::pathSegment(userIdentifier)
        + QStringLiteral("/contents/")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.')
        + extension;
}

namespace {

// The Markdown renderer asks the "attachment" cache with the GIF processor, so the file just
// uploaded is found there without a download. A failure here is not the upload's: the image
// is then simply downloaded later.
void placeIntoAttachmentCache(const UserContentUploadController::Content& content,
    const QByteArray& uploadedBytes, const QUrl& address, ImageCache& cache)
{
    const QString processor = GIFImageProcessor().identifier();
    // Pasted content is cached from the bytes that were actually uploaded, which are the PNG after
    // conversion. If they do not decode to a QImage, nothing is cached. A file is handed to the
    // cache by its local path instead.
    if (std::holds_alternative<UserContentUploadController::Image>(content)) {
        auto decoded = ImageDecoding::decode(uploadedBytes);
        if (const auto* image = std::get_if<QImage>(&decoded))
            cache.store(*image, uploadedBytes, ImageCache::cacheKey(address), processor,
                std::make_shared<GIFCacheSerializer>());
    } else {
        cache.storeImageFile(
            std::get<UserContentUploadController::FileURL>(content).url.toLocalFile(), address,
            processor);
    }
}

} // namespace

void UserContentUploadController::upload(const Content& content, const QString& userIdentifier,
    const Dependencies& dependencies, QObject* context, Completion bareCompletion)
{
    // The upload and its cache entry go to their end; only the answer needs its caller.
    Completion completion = [caller = GuiThreadGuard(context),
                                bareCompletion = std::move(bareCompletion)](auto result) {
        // A dead caller only loses the answer; the upload and the cache entry still complete.
        if (caller.isAlive())
            bareCompletion(std::move(result));
    };
    // Conversion, credential and upload failures all go through this one wrapper, so each of them
    // honours the caller guard.
    auto fail = [completion](const Moxary::Error& error) { completion(error); };
    // Every continuation runs in the application object's context, so destroying `context` does
    // not break the chain.
    dependencies.fetchCredentials()
        .then(QCoreApplication::instance(),
            [content, userIdentifier, dependencies, completion, fail](S3Credentials credentials) {
                QFuture<QUrl> uploaded;
                QByteArray uploadedBytes;
                if (const auto* image = std::get_if<Image>(&content)) {
                    // pngData gives either bytes or a reason string. A reason ends the upload here
                    // with code -1, and nothing is sent.
                    const auto png = ImageDecoding::pngData(image->bytes);
                    if (const auto* reason = std::get_if<QString>(&png)) {
                        fail(Moxary::Error(
                            ApplicationIdentity::errorDomain(QStringLiteral("userContent")), -1,
                            QStringLiteral("The pasted image cannot be uploaded."), *reason));
                        return;
                    }
                    // These bytes are kept for the cache, so the cache holds exactly what went to
                    // storage.
                    uploadedBytes = std::get<QByteArray>(png);
                    // A pasted image is always keyed and typed as "png", even when the pasteboard
                    // held TIFF.
                    uploaded = StorageUploadPromises::signedUpload(*dependencies.session, nullptr,
                        uploadedBytes, storageKey(userIdentifier, QStringLiteral("png")),
                        QStringLiteral("png"), credentials, dependencies.cdnURL());
                } else {
                    const QUrl url = std::get<FileURL>(content).url;
                    // A file's key keeps its suffix as written, without the lower-casing that
                    // validate() uses for its check.
                    uploaded = StorageUploadPromises::signedUpload(*dependencies.session, nullptr,
                        url.toLocalFile(),
                        storageKey(userIdentifier, QFileInfo(url.path()).suffix()), credentials,
                        dependencies.cdnURL());
                }
                uploaded
                    .then(QCoreApplication::instance(),
                        [content, completion, uploadedBytes, cache = dependencies.attachmentCache](
                            QUrl address) {
                            // Without an injected cache, the shared "attachment" cache is used.
                            // The cache is filled before the completion, so it is filled even when
                            // the caller is gone.
                            placeIntoAttachmentCache(content, uploadedBytes, address,
                                cache ? *cache : ImageCache::attachment());
                            completion(std::make_pair(content, address));
                        })
                    .onFailed(QCoreApplication::instance(),
                        [fail](const ErrorException& exception) { fail(exception.error()); });
            })
        .onFailed(QCoreApplication::instance(),
            [fail](const ErrorException& exception) { fail(exception.error()); });
}

} // namespace Moxary
