#pragma once

#include <Moxary/Foundation/CancelableTask.h>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class QNetworkAccessManager;

namespace Moxary {

class ImageCache;
class ImageCacheSerializer;
class ImageProcessor;

// Fetches remote images through the named caches: memory first, then the disk entry of the
// processor, then the unprocessed original, and only then the network (the process-wide plain
// session: no API headers, no request logging). Only http and https addresses are fetched; any
// other address fails as an invalid one without a request. Completions run on the main thread.
class ImageManager : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        ImageCache* targetCache = nullptr; // none: the manager's default cache
        // Where an unprocessed original may already be, so that a thumbnail is made from it
        // without a download.
        ImageCache* originalCache = nullptr;
        std::shared_ptr<const ImageProcessor> processor = {}; // none: decoding only
        std::shared_ptr<const ImageCacheSerializer> serializer = {}; // none: the default one
        // Complete only once the image is written to the disk part.
        bool waitForCache = false;
    };

    enum class Source { memory, disk, network };

    struct Image
    {
        QImage image;
        QUrl url;
        Source source = Source::network;
    };

    struct Failure
    {
        enum Code {
            invalidURL = 1001,
            requestFailed = 2001,
            invalidHTTPStatusCode = 2002,
            cacheFailed = 3001,
            processingFailed = 4001,
            cancelled = 5001,
        };
        int code = 0;
        QString description;
    };

    using Result = std::variant<Image, Failure>;
    using Completion = std::function<void(const Result&)>;

    explicit ImageManager(QObject* parent = nullptr);
    ~ImageManager() override;

    // Made on first use on the main thread and kept for the process.
    static ImageManager& shared();

    // The cache of requests that name none; "thumbnail" once the application has launched.
    ImageCache* defaultCache() const;
    void setDefaultCache(ImageCache* cache);

    // The completion runs on the main thread, never inside retrieve(), and only while `context`
    // lives (a null context: for as long as the process). Cancelling the returned task drops the
    // completion and aborts the download, when one runs; dropping the task does not cancel (keep
    // it in a ScopedTask for that).
    std::shared_ptr<CancelableTask> retrieve(
        const QUrl& url, const Options& options, QObject* context, Completion completion);

private:
    struct Retrieval;
    void download(std::shared_ptr<Retrieval> retrieval);
    void process(
        std::shared_ptr<Retrieval> retrieval, QByteArray bytes, Source source, bool storeOriginal);
    static void finish(std::shared_ptr<Retrieval> retrieval, Result result);

    QNetworkAccessManager* m_network;
    ImageCache* m_defaultCache = nullptr;
};

} // namespace Moxary
