/*
 * Keeps each named image cache in two parts: a cost-limited QCache in memory behind a mutex, and
 * one file per entry named by the MD5 hex of key and processor identifier. store fills memory at
 * once, then serializes and writes the file on a worker and reports through the completion. Disk
 * reads treat files past the expiry as absent, and cleanDisk, started when a named cache is first
 * made, deletes expired files, then the oldest.
 */
#include "ImageCache.h"

#include "ImageCacheSerializer.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/Digest.h>

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace Moxary {

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// Caches that set no memory limit of their own.
constexpr qint64 defaultMemoryTotalCostLimit = 256 * mebibyte;

Error cacheError(int code, const QString& description)
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("imageCache")), code, description);
}

// Folder names carry the bundle identifier and the cache name, so each named cache has its own
// folder.
QString folderName(const QString& name)
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".ImageCache.") + name;
}

ImageCache* makeNamedCache(const QString& name, const ImageCache::Limits& limits)
{
    auto* cache = new ImageCache(name, ApplicationIdentity::cachesDirectoryPath(), limits);
    // Expired entries go on a worker thread; the cache is never freed.
    QThreadPool::globalInstance()->start([cache] { cache->cleanDisk(); });
    // cleanDisk reads only the folder and limits, which are set in the constructor and not changed
    // after, so it may run while the cache is in use.
    return cache;
}

// 250 MiB.
constexpr qint64 diskLimit = 262'144'000;

} // namespace

// QCache is not thread-safe, so every access to memory goes through memoryMutex; both are mutable
// so the const lookup can lock.
class ImageCache::Private
{
public:
    QString name;
    Limits limits;
    QString folder;
    mutable QMutex memoryMutex;
    mutable QCache<QString, QImage> memory;
};

ImageCache& ImageCache::thumbnail()
{
    // Function-local statics are initialised once even under concurrent first calls, so each cache
    // and its cleanup are made once. Thumbnails: 250 MiB on disk, 30 days, 100 MiB in memory.
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("thumbnail"), { diskLimit, 30, qint64(104'857'600) });
    return *cache;
}

ImageCache& ImageCache::snapshot()
{
    // 2 GiB on disk, kept 120 days, default memory limit.
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("snapshot"), { 2'147'483'648, 120, std::nullopt });
    return *cache;
}

ImageCache& ImageCache::user()
{
    // Disk entries expire after one day.
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("user"), { diskLimit, 1, std::nullopt });
    return *cache;
}

ImageCache& ImageCache::emoji()
{
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("emoji"), { diskLimit, 30, std::nullopt });
    return *cache;
}

ImageCache& ImageCache::attachment()
{
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("attachment"), { diskLimit, 120, std::nullopt });
    return *cache;
}

ImageCache& ImageCache::icon()
{
    static ImageCache* cache
        = makeNamedCache(QStringLiteral("icon"), { diskLimit, 120, std::nullopt });
    return *cache;
}

ImageCache::ImageCache(const QString& name, const QString& parentFolderPath, const Limits& limits)
    : d(std::make_unique<Private>())
{
    d->name = name;
    d->limits = limits;
    d->folder = parentFolderPath + QLatin1Char('/') + folderName(name);
    if (!QDir().mkpath(d->folder))
        d->folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1Char('/') + folderName(name);
    // Costs are image sizes in bytes (see storeInMemory), so the 256 MiB default holds about 64
    // images of 1024x1024 at 4 bytes per pixel.
    d->memory.setMaxCost(limits.memoryTotalCostLimit.value_or(defaultMemoryTotalCostLimit));
}

ImageCache::~ImageCache() = default;

const QString& ImageCache::name() const
{
    return d->name;
}

const ImageCache::Limits& ImageCache::limits() const
{
    return d->limits;
}

QString ImageCache::diskFolderPath() const
{
    return d->folder;
}

QString ImageCache::cacheKey(const QUrl& url)
{
    return QString::fromUtf8(url.toEncoded());
}

// An empty identifier gives the key alone, the path of the unprocessed image; hashing gives a
// fixed-length file name free of the URL's slashes and other characters.
QString ImageCache::diskPath(const QString& key, const QString& processorIdentifier) const
{
    const QString computed
        = processorIdentifier.isEmpty() ? key : key + QLatin1Char('@') + processorIdentifier;
    return d->folder + QLatin1Char('/') + Digest::md5Hex(computed.toUtf8());
}

// Only the file's existence is checked here; unlike diskBytes, an expired file still counts.
std::optional<QUrl> ImageCache::cachedImageFileURL(const QUrl& url) const
{
    const QString path = diskPath(cacheKey(url), QString());
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

void ImageCache::storeImageFile(const QString& sourcePath, const QUrl& url,
    const QString& processorIdentifier, std::function<void(std::optional<Error>)> completion)
{
    const QString destination = diskPath(cacheKey(url), processorIdentifier);
    const QString folder = d->folder;
    runInBackground(
        [sourcePath, destination, folder] {
            std::optional<Error> failure;
            if (!QDir().mkpath(folder)) {
                failure = cacheError(folderCreationFailedCode,
                    QStringLiteral("The cache folder %1 cannot be created.").arg(folder));
            } else {
                QFile source(sourcePath);
                // QFile::copy refuses an existing destination, so an entry is never replaced.
                if (!source.copy(destination))
                    failure = cacheError(fileCopyFailedCode,
                        QStringLiteral("Copying %1 into the image cache failed: %2")
                            .arg(sourcePath, source.errorString()));
            }
            return failure;
        },
        nullptr,
        [completion](std::optional<Error> failure) {
            if (completion)
                completion(failure);
        });
}

std::optional<QImage> ImageCache::memoryImage(
    const QString& key, const QString& processorIdentifier) const
{
    QMutexLocker locker(&d->memoryMutex);
    // The image is copied out while the lock is held, because once it is released an insert on
    // another thread may evict and delete the cached object.
    if (const QImage* image = d->memory.object(key + QLatin1Char('@') + processorIdentifier))
        return *image;
    return std::nullopt;
}

void ImageCache::storeInMemory(
    const QString& key, const QString& processorIdentifier, const QImage& image)
{
    QMutexLocker locker(&d->memoryMutex);
    // QCache owns the new QImage and deletes it on eviction, or at once when its cost is above the
    // limit; a null image costs 1, not 0.
    d->memory.insert(key + QLatin1Char('@') + processorIdentifier, new QImage(image),
        std::max<qsizetype>(1, image.sizeInBytes()));
}

std::optional<QByteArray> ImageCache::diskBytes(
    const QString& key, const QString& processorIdentifier) const
{
    const QString path = diskPath(key, processorIdentifier);
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    // Example: with 30 expiry days, a file last modified 31 days ago reads as absent, though it
    // stays on disk until cleanDisk removes it.
    if (d->limits.diskExpiryDays > 0
        && info.lastModified().addDays(d->limits.diskExpiryDays) < QDateTime::currentDateTime())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool ImageCache::storeOnDisk(
    const QString& key, const QString& processorIdentifier, const QByteArray& bytes, QString* error)
{
    return writeEntry(d->folder, diskPath(key, processorIdentifier), bytes, error);
}

bool ImageCache::writeEntry(
    const QString& folder, const QString& path, const QByteArray& bytes, QString* error)
{
    // The folder is made again on every write, so one removed since construction is recreated;
    // being static, this runs on workers without the cache object.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The cache folder %1 cannot be created.").arg(folder);
        return false;
    }
    // Written whole or not at all, so that a reader never finds half an image.
    QSaveFile file(path);
    // An uncommitted QSaveFile discards its temporary file, so a short write or failed commit
    // leaves any older entry as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void ImageCache::store(const QImage& image, const std::optional<QByteArray>& originalBytes,
    const QString& key, const QString& processorIdentifier,
    std::shared_ptr<const ImageCacheSerializer> serializer,
    std::function<void(std::optional<Error>)> completion)
{
    // Memory is filled first and synchronously, so a lookup right after store finds the image
    // before the disk write ends.
    storeInMemory(key, processorIdentifier, image);
    // The worker gets the entry's place, not the cache: it must not reach into an object that
    // nothing keeps alive for it.
    runInBackground(
        [image, originalBytes, serializer, folder = d->folder,
            path = diskPath(key, processorIdentifier)] {
            // The original bytes reach the serializer only when it says it uses them; otherwise it
            // gets none and encodes the image.
            const QByteArray bytes = serializer->serialize(
                image, serializer->usesOriginalBytes() ? originalBytes : std::nullopt);
            std::optional<Error> failure;
            QString reason;
            // Empty serialized bytes count as a failure without calling writeEntry, so the reason
            // stays empty.
            if (bytes.isEmpty() || !writeEntry(folder, path, bytes, &reason))
                failure = cacheError(diskWriteFailedCode,
                    QStringLiteral("Writing the image into the cache failed: %1").arg(reason));
            return failure;
        },
        nullptr,
        [completion](std::optional<Error> failure) {
            if (completion)
                completion(failure);
        });
}

void ImageCache::cleanDisk()
{
    struct Entry
    {
        QString path;
        QDateTime modified;
        qint64 size;
    };
    std::vector<Entry> entries;
    const QDateTime now = QDateTime::currentDateTime();
    QDirIterator iterator(d->folder, QDir::Files);
    while (iterator.hasNext()) {
        const QFileInfo info(iterator.next());
        // Expired files go whatever the size limit, and are left out of the total.
        if (d->limits.diskExpiryDays > 0
            && info.lastModified().addDays(d->limits.diskExpiryDays) < now) {
            QFile::remove(info.filePath());
            continue;
        }
        entries.push_back({ info.filePath(), info.lastModified(), info.size() });
    }
    if (d->limits.diskSizeLimit <= 0)
        return;
    qint64 total = 0;
    for (const Entry& entry : entries)
        total += entry.size;
    // Example: limit 250 MiB and 300 MiB left after expiry: files are removed oldest first until
    // at most 125 MiB remain.
    if (total <= d->limits.diskSizeLimit)
        return;
    // Oldest first, down to half the limit, so that the next few stores do not clean again.
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    for (const Entry& entry : entries) {
        if (total <= d->limits.diskSizeLimit / 2)
            break;
        // A file that cannot be removed is not subtracted, so the loop goes on to newer files.
        if (QFile::remove(entry.path))
            total -= entry.size;
    }
}

} // namespace Moxary
