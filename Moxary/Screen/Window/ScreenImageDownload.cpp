/*
 * Copies an image file into a chosen folder under a name reduced to one path segment. It reads in
 * chunks through a save file, so the target is replaced only after every byte has arrived. Any
 * failure returns the error text instead of a value.
 */
#include "ScreenImageDownload.h"

#include <Moxary/Screen/Assets/AssetExportRules.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace Moxary::ScreenImageDownload {

QString fileName(const QString& screenName)
{
    return AssetExportRules::pathSegment(screenName) + QStringLiteral(".png");
}

std::optional<QString> save(
    const QString& sourceFile, const QString& folder, const QString& fileName)
{
    const QString segment = AssetExportRules::pathSegment(fileName);
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QSaveFile target(QDir(folder).filePath(segment));
    // QSaveFile writes beside the target and renames over it on commit.
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    QByteArray chunk;
    // Reads at most 1 MiB (1 << 20 bytes) at a time; an empty read ends the loop both at the end
    // and on a read error, which the check below tells apart.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return target.errorString();
        }
    }
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        return source.errorString();
    }
    if (!target.commit())
        return target.errorString();
    return std::nullopt;
}

} // namespace Moxary::ScreenImageDownload
