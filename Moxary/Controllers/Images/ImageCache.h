#pragma once

#include <Moxary/Foundation/Error.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class ImageCacheSerializer;

// One named cache of remote images: a memory part and a disk part. Entries are keyed by the
// image's URL together with the identifier of the processor that made them; the empty
// identifier is the unprocessed image. The memory part may be used from any thread; the disk
// part is read and written on worker threads.
class ImageCache
{
public:
    struct Limits
    {
        qint64 diskSizeLimit = 0; // bytes; 0 means no limit
        int diskExpiryDays = 0; // 0 means never
        std::optional<qint64> memoryTotalCostLimit; // bytes; none: the cache's own default
    };

    // The application's named caches, each made on first use in the application's caches folder
    // and kept for the life of the process.
    static ImageCache& thumbnail();
    static ImageCache& snapshot();
    static ImageCache& user();
    static ImageCache& emoji();
    static ImageCache& attachment();
    static ImageCache& icon();

    // A cache keeping its files in a folder named after `name` inside `parentFolderPath`; when
    // that folder cannot be made, in the default place for image caches.
    ImageCache(const QString& name, const QString& parentFolderPath, const Limits& limits);
    ~ImageCache();

    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    const QString& name() const;
    const Limits& limits() const;
    QString diskFolderPath() const;

    static QString cacheKey(const QUrl& url);
    // The file of an entry, whether it exists or not.
    QString diskPath(const QString& key, const QString& processorIdentifier) const;

    // The file of the unprocessed image of a URL, when the disk part holds one.
    std::optional<QUrl> cachedImageFileURL(const QUrl& url) const;

    // Places a local file into the disk part as the entry of a URL and processor. An existing
    // entry is not replaced: the copy fails and the completion gets the error. The completion
    // runs on the main thread; without one, a failure is dropped.
    void storeImageFile(const QString& sourcePath, const QUrl& url,
        const QString& processorIdentifier,
        std::function<void(std::optional<Error>)> completion = {});

    std::optional<QImage> memoryImage(const QString& key, const QString& processorIdentifier) const;
    void storeInMemory(const QString& key, const QString& processorIdentifier, const QImage& image);

    // Disk entries, for worker threads. An expired entry counts as absent.
    std::optional<QByteArray> diskBytes(
        const QString& key, const QString& processorIdentifier) const;
    bool storeOnDisk(const QString& key, const QString& processorIdentifier,
        const QByteArray& bytes, QString* error = nullptr);

    // The serializer's bytes in the disk part and the image in the memory part; the completion
    // runs on the main thread once the disk entry is written (or has failed).
    void store(const QImage& image, const std::optional<QByteArray>& originalBytes,
        const QString& key, const QString& processorIdentifier,
        std::shared_ptr<const ImageCacheSerializer> serializer,
        std::function<void(std::optional<Error>)> completion = {});

    // Removes expired files, then the oldest until the disk part is under its size limit.
    void cleanDisk();

    static constexpr int folderCreationFailedCode = 1;
    static constexpr int fileCopyFailedCode = 2;
    static constexpr int diskWriteFailedCode = 3;

private:
    static bool writeEntry(
        const QString& folder, const QString& path, const QByteArray& bytes, QString* error);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Moxary
