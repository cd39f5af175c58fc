/*
 * Gives a preview item for a design snapshot. The snapshot image is fetched into the snapshot
 * cache. Once cached, it is copied as a named PNG into a folder per identifier under the temporary
 * snapshot folder. previewItem either starts a download and returns an item without a file,
 * returns an existing copy, or starts the copy on a worker and returns the destination at once.
 * The overloads without a cache or manager use the snapshot cache and the shared manager.
 */
#include "SnapshotImageFile.h"

#include "ImageCache.h"
#include "ImageManager.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/PrivateTemporaryFolder.h>
#include <Moxary/Foundation/Background.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Moxary {

const QString& SnapshotImageFile::snapshotFolderPath()
{
    static const QString path
        = ApplicationIdentity::temporaryDirectoryPath() + QStringLiteral("/snapshot");
    return path;
}

QString SnapshotImageFile::fetchingImageFailedDomain()
{
    return QStringLiteral("Fetching image failed with unusual error");
}

std::optional<QString> SnapshotImageFile::latestSnapshotImagePath(
    const Source& source, const ImageCache& cache)
{
    // No path until the image is in the cache, because the copy is made from the cached file.
    if (!source.snapshotURL || !cache.cachedImageFileURL(*source.snapshotURL))
        return std::nullopt;
    QString name = source.name;
    // Slashes become colons so the name stays one file name: "Home/Hero" gives "Home:Hero.png".
    name.replace(QLatin1Char('/'), QLatin1Char(':'));
    // Identifiers come from the service: one that would leave the snapshot folder gives no path.
    const QString& identifier = source.snapshotIdentifier;
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/'))
        || identifier == QLatin1String(".") || identifier == QLatin1String(".."))
        return std::nullopt;
    return snapshotFolderPath() + QLatin1Char('/') + identifier + QLatin1Char('/') + name
        + QStringLiteral(".png");
}

std::optional<QString> SnapshotImageFile::latestSnapshotImagePath(const Source& source)
{
    return latestSnapshotImagePath(source, ImageCache::snapshot());
}

std::optional<PreviewItem> SnapshotImageFile::previewItem(const Source& source,
    const QString& title, QObject* context, Completion completion, ImageCache& cache,
    ImageManager& manager)
{
    // Taken before any branch, so the completions below can check whether the caller still lives.
    const GuiThreadGuard caller(context);
    if (!source.snapshotURL)
        return std::nullopt;
    const auto cachedFile = cache.cachedImageFileURL(*source.snapshotURL);
    if (!cachedFile) {
        ImageManager::Options options;
        options.targetCache = &cache;
        options.waitForCache = true;
        // Unbound: the image is cached for the next preview even when this one is gone.
        manager.retrieve(*source.snapshotURL, options, nullptr,
            [caller, completion](const ImageManager::Result& result) {
                // Only failures are reported. A successful download calls back nothing here, and
                // the next call finds the image in the cache.
                const auto* failure = std::get_if<ImageManager::Failure>(&result);
                if (failure && completion && caller.isAlive())
                    completion(
                        Error(fetchingImageFailedDomain(), failure->code, failure->description));
            });
        // The item has no file while the download runs.
        return PreviewItem { title, std::nullopt };
    }
    const auto destination = latestSnapshotImagePath(source, cache);
    if (!destination)
        return std::nullopt;
    const QUrl destinationURL = QUrl::fromLocalFile(*destination);
    // An existing copy is reused as it is.
    if (QFileInfo::exists(*destination))
        return PreviewItem { title, destinationURL };
    const QString from = cachedFile->toLocalFile();
    const QString to = *destination;
    runInBackground(
        [from, to] {
            std::optional<Error> failure;
            const QString folder = QFileInfo(to).absolutePath();
            QFile file(from);
            // The copies are the user's designs: the folder is the user's alone.
            const auto snapshots = PrivateTemporaryFolder::subfolder(QStringLiteral("snapshot"));
            // An error here stops the work before any folder is made.
            if (const auto* error = std::get_if<Error>(&snapshots))
                failure = *error;
            else if (!QDir().mkpath(folder))
                failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")),
                    Error::generalFailureCode,
                    QStringLiteral("The folder %1 cannot be created.").arg(folder));
            else if (!file.copy(to))
                failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")),
                    Error::generalFailureCode,
                    QStringLiteral("Copying the snapshot image failed: %1")
                        .arg(file.errorString()));
            return failure;
        },
        context,
        [completion](std::optional<Error> failure) {
            if (completion)
                completion(failure);
        });
    // The destination is returned before the copy has finished; the completion reports the
    // outcome.
    return PreviewItem { title, destinationURL };
}

std::optional<PreviewItem> SnapshotImageFile::previewItem(
    const Source& source, const QString& title, QObject* context, Completion completion)
{
    return previewItem(source, title, context, std::move(completion), ImageCache::snapshot(),
        ImageManager::shared());
}

} // namespace Moxary
