/*
 * Runs each image request as a Retrieval shared between the main thread and worker threads.
 * retrieve checks the address and the target cache's memory. A worker then reads the disk entry
 * for the processor, or an unprocessed original. Only when neither is found does download fetch
 * the bytes. process decodes and transforms them on a worker and stores the result, and finish
 * hands a success or a failure to the caller's thread. The cancelled flag is checked at every
 * step, so a cancelled task stops without calling back.
 */
#include "ImageManager.h"

#include "ImageCache.h"
#include "ImageCacheSerializer.h"
#include "ImageProcessor.h"

#include <Moxary/Foundation/Background.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>

namespace Moxary {

namespace {

// Larger downloads are refused before they are held in memory; no screen image comes near.
constexpr qint64 maximumDownloadBytes = 512LL * 1024 * 1024;

} // namespace

// State of one request, held jointly by the returned task handle and every pending lambda, so it
// stays alive until the last step has run.
struct ImageManager::Retrieval final : CancelableTask
{
    QUrl url;
    QString key;
    ImageCache* target = nullptr;
    ImageCache* original = nullptr;
    std::shared_ptr<const ImageProcessor> processor;
    std::shared_ptr<const ImageCacheSerializer> serializer;
    bool waitForCache = false;
    Completion completion;
    // The caller's context: the completion is dropped once it is gone.
    GuiThreadGuard caller;
    // Atomic because workers read it while cancel() sets it.
    std::atomic_bool cancelled = false;
    // A QPointer, so it reads null once the finished reply has been deleted.
    QPointer<QNetworkReply> reply;

    // Called from worker threads as well as the main thread.
    QString processorIdentifier() const { return processor->identifier(); }

    // Setting the flag first makes every later step return early. If no download has started,
    // reply is null here, and the flag alone keeps download() from starting one.
    void cancel() override
    {
        cancelled = true;
        // Only the main thread touches the reply.
        GuiThreadGuard().post([reply = reply] {
            if (reply)
                reply->abort();
        });
    }
};

ImageManager::ImageManager(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{ }

ImageManager::~ImageManager() = default;

ImageManager& ImageManager::shared()
{
    // Allocated once and never deleted, so the reference stays valid for the whole process.
    static ImageManager* manager = new ImageManager;
    return *manager;
}

ImageCache* ImageManager::defaultCache() const
{
    // Falls back to the thumbnail cache while no default has been set.
    return m_defaultCache ? m_defaultCache : &ImageCache::thumbnail();
}

void ImageManager::setDefaultCache(ImageCache* cache)
{
    m_defaultCache = cache;
}

std::shared_ptr<CancelableTask> ImageManager::retrieve(
    const QUrl& url, const Options& options, QObject* context, Completion completion)
{
    // Every empty option is filled in here, so later steps never need to check for a missing
    // processor or serializer.
    auto retrieval = std::make_shared<Retrieval>();
    retrieval->url = url;
    retrieval->key = ImageCache::cacheKey(url);
    retrieval->target = options.targetCache ? options.targetCache : defaultCache();
    retrieval->original = options.originalCache;
    retrieval->processor
        = options.processor ? options.processor : std::make_shared<DefaultImageProcessor>();
    retrieval->serializer
        = options.serializer ? options.serializer : std::make_shared<DefaultCacheSerializer>();
    retrieval->waitForCache = options.waitForCache;
    retrieval->completion = std::move(completion);
    retrieval->caller = GuiThreadGuard(context);

    // Even this early failure goes through finish, which posts, so the completion never runs
    // inside this call.
    if (!url.isValid() || url.isRelative()) {
        finish(retrieval,
            Failure { Failure::invalidURL,
                QStringLiteral("The image address %1 is not valid.").arg(url.toString()) });
        return retrieval;
    }
    // Image addresses come from the service: only web addresses are fetched. Anything else (a
    // local file, data) is refused before a request is made, with a failure that says why.
    if (const QString scheme = url.scheme().toLower();
        scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        finish(retrieval,
            Failure { Failure::invalidURL,
                QStringLiteral("The image address %1 is not supported: only http and https "
                               "addresses are loaded.")
                    .arg(url.toString()) });
        return retrieval;
    }
    // The empty identifier of DefaultImageProcessor names the unprocessed entry of a cache.
    const QString identifier = retrieval->processorIdentifier();
    if (auto image = retrieval->target->memoryImage(retrieval->key, identifier)) {
        finish(retrieval, Image { *image, url, Source::memory });
        return retrieval;
    }
    // The disk part is read on a worker; what it found decides the next step on the main thread.
    struct Found
    {
        std::optional<QImage> image;
        std::optional<QByteArray> original;
    };
    QPointer<ImageManager> self(this);
    runInBackground(
        [retrieval, identifier] {
            Found found;
            if (retrieval->cancelled)
                return found;
            // A disk hit is decoded by the serializer. On success it is put in memory, so the next
            // request for it never reaches the disk.
            if (auto bytes = retrieval->target->diskBytes(retrieval->key, identifier)) {
                if (auto image = retrieval->serializer->deserialize(*bytes)) {
                    retrieval->target->storeInMemory(retrieval->key, identifier, *image);
                    found.image = std::move(image);
                    return found;
                }
            }
            // A processed image can be made from the unprocessed original without a download.
            if (!identifier.isEmpty()) {
                // The original cache is tried before the target, and a null original cache is
                // skipped.
                for (ImageCache* cache : { retrieval->original, retrieval->target }) {
                    if (!cache)
                        continue;
                    if (auto bytes = cache->diskBytes(retrieval->key, QString())) {
                        found.original = std::move(bytes);
                        return found;
                    }
                }
            }
            return found;
        },
        nullptr,
        [self, retrieval](Found found) {
            if (retrieval->cancelled)
                return;
            // A disk hit completes even when the manager is gone, but the steps that follow need
            // it alive.
            if (found.image)
                finish(retrieval, Image { *found.image, retrieval->url, Source::disk });
            else if (!self)
                finish(retrieval, Failure { Failure::cancelled, QStringLiteral("Cancelled.") });
            else if (found.original)
                self->process(retrieval, *found.original, Source::disk, false);
            else
                self->download(retrieval);
        });
    return retrieval;
}

void ImageManager::download(std::shared_ptr<Retrieval> retrieval)
{
    // Nobody waits for the image any more: it is not fetched.
    if (retrieval->cancelled || !retrieval->caller.isAlive())
        return;
    QNetworkRequest request(retrieval->url);
    // Redirects are followed, except one that goes from https to http.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    retrieval->reply = reply;
    // The size is checked on each progress signal, so the download is aborted once it passes the
    // limit rather than after it ends. The connection's context is the reply itself, so the
    // connection goes away with the reply.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumDownloadBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, retrieval] {
        // Queued first so the reply is released on every return path below.
        reply->deleteLater();
        if (retrieval->cancelled)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A transport error with no HTTP status counts as a request failure. A 404 sets both an
        // error and status 404, so it goes on to the status check and fails as
        // invalidHTTPStatusCode.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            finish(retrieval,
                Failure { Failure::requestFailed,
                    QStringLiteral("Downloading the image failed: %1").arg(reply->errorString()) });
            return;
        }
        if (status < 200 || status >= 300) {
            finish(retrieval,
                Failure { Failure::invalidHTTPStatusCode,
                    QStringLiteral("The image server answered with status %1.").arg(status) });
            return;
        }
        // storeOriginal is true: freshly downloaded bytes may be kept as the unprocessed original.
        process(retrieval, reply->readAll(), Source::network, true);
    });
}

void ImageManager::process(
    std::shared_ptr<Retrieval> retrieval, QByteArray bytes, Source source, bool storeOriginal)
{
    runInBackground(
        [retrieval, bytes, storeOriginal]() -> std::optional<QImage> {
            if (retrieval->cancelled)
                return std::nullopt;
            auto image = retrieval->processor->process(bytes);
            if (!image || image->isNull())
                return std::nullopt;
            // The downloaded original serves later requests with other processors.
            if (storeOriginal && !retrieval->processorIdentifier().isEmpty() && retrieval->original)
                retrieval->original->storeOnDisk(retrieval->key, QString(), bytes);
            return image;
        },
        nullptr,
        [retrieval, bytes, source](std::optional<QImage> image) {
            if (retrieval->cancelled)
                return;
            if (!image) {
                finish(retrieval,
                    Failure { Failure::processingFailed,
                        QStringLiteral("The image at %1 cannot be decoded.")
                            .arg(retrieval->url.toString()) });
                return;
            }
            Image result { *image, retrieval->url, source };
            auto done = [retrieval, result](std::optional<Error> failure) {
                if (failure)
                    finish(retrieval,
                        Failure { Failure::cacheFailed,
                            failure->localizedDescription().value_or(QString()) });
                else
                    finish(retrieval, result);
            };
            // The original bytes go to the store together with the serializer. With waitForCache,
            // the callback finishes the request, and a store error becomes cacheFailed. Otherwise
            // the result is finished right away and the store runs with no callback.
            retrieval->target->store(*image, bytes, retrieval->key,
                retrieval->processorIdentifier(), retrieval->serializer,
                retrieval->waitForCache ? std::function<void(std::optional<Error>)>(done)
                                        : nullptr);
            if (!retrieval->waitForCache)
                finish(retrieval, result);
        });
}

// Completions are posted through the caller's guard, so they run after the current call returns
// and are dropped once the context is destroyed.
void ImageManager::finish(std::shared_ptr<Retrieval> retrieval, Result result)
{
    // Always later, never inside retrieve().
    retrieval->caller.post([retrieval, result = std::move(result)] {
        // A cancel that comes after posting but before running still suppresses the completion.
        if (retrieval->cancelled || !retrieval->completion)
            return;
        // A completion runs once.
        auto completion = std::exchange(retrieval->completion, nullptr);
        completion(result);
    });
}

} // namespace Moxary
