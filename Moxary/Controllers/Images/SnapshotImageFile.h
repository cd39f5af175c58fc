#pragma once

#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/PreviewItem.h>

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Moxary {

class ImageCache;
class ImageManager;

// The latest snapshot image of a screen or component handed out as a PNG file in the
// application's private temporary folder, named after the screen or component, for the quick
// preview and for dragging and exporting.
struct SnapshotImageFile
{
    // What is read of a screen or component.
    struct Source
    {
        QString name;
        QString snapshotIdentifier;
        std::optional<QUrl> snapshotURL;
    };

    // "<temporary folder>/snapshot", computed once per process.
    static const QString& snapshotFolderPath();

    // "<snapshot folder>/<snapshot identifier>/<name, "/" as ":">.png"; nothing without a
    // snapshot address or while the image is not in the cache. The file itself is written by
    // previewItem().
    static std::optional<QString> latestSnapshotImagePath(
        const Source& source, const ImageCache& cache);
    static std::optional<QString> latestSnapshotImagePath(const Source& source);

    // The item for the quick preview. Without the image in the cache, its download starts and
    // the item has no file; a failed download reaches the completion. With the image cached, the
    // item names the file, which is copied out of the cache in the background when missing (the
    // completion then gets the copy's outcome). The completion runs on the main thread, only
    // while `context` lives; the download or copy goes on without it, for the next preview.
    using Completion = std::function<void(std::optional<Error>)>;
    static std::optional<PreviewItem> previewItem(const Source& source, const QString& title,
        QObject* context, Completion completion, ImageCache& cache, ImageManager& manager);
    static std::optional<PreviewItem> previewItem(
        const Source& source, const QString& title, QObject* context, Completion completion);

    static QString fetchingImageFailedDomain();
};

} // namespace Moxary
