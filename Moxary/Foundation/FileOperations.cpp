/*
 * Builds the shared file steps from QDir, QFile and QFileInfo. Private helpers make file-manager
 * errors, remove one item, copy a tree entry by entry, create parent folders and list a folder at
 * every depth, and the public methods combine them. A listing is a variant holding either paths or
 * an error, and `filtered` applies a name or extension filter only to a successful listing, so an
 * error passes through unchanged. copyItem runs its create-and-copy steps through runInBackground
 * and hands the outcome to its completion. Nothing done before a failure is undone.
 */
#include "FileOperations.h"

#include "ApplicationIdentity.h"
#include "Background.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Moxary {

namespace {

Error failure(const QString& step, const QString& path)
{
    // For step "Copying" and path "/a/b" the text reads "Copying “/a/b” failed."; the code is
    // always the general failure code.
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")),
        Error::generalFailureCode, step + QStringLiteral(" “") + path + QStringLiteral("” failed."));
}

bool removeItem(const QFileInfo& info)
{
    // A symbolic link, even one to a folder, goes to QFile::remove, so only the link disappears
    // and its target keeps its contents.
    if (info.isDir() && !info.isSymLink())
        return QDir(info.filePath()).removeRecursively();
    return QFile::remove(info.filePath());
}

bool copyRecursively(const QString& source, const QString& destination)
{
    const QFileInfo info(source);
    // A dangling link reports exists() as false but is still copied, hence the second test.
    if (!info.exists() && !info.isSymLink())
        return false;
    // Links are recreated with the same target rather than copying what they point to.
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), destination);
    if (!info.isDir())
        return QFile::copy(source, destination);
    // mkdir creates only the last level and fails when the destination exists, so a folder is
    // never merged into an existing one.
    if (!QDir().mkdir(destination))
        return false;
    const auto entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // all_of stops at the first entry that fails; entries copied before it stay.
    return std::all_of(entries.begin(), entries.end(), [&](const QFileInfo& entry) {
        return copyRecursively(entry.filePath(), QDir(destination).filePath(entry.fileName()));
    });
}

std::optional<Error> createParent(const QString& destination)
{
    const QString parent = QFileInfo(destination).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a failed creation becomes an
    // error.
    if (!QDir().mkpath(parent))
        return failure(QStringLiteral("Creating folder"), parent);
    return std::nullopt;
}

FileOperations::Listing allSubpaths(const QString& path)
{
    const QDir root(path);
    if (!QFileInfo(path).isDir())
        return failure(QStringLiteral("Listing"), path);
    QStringList result;
    // Without FollowSymlinks the iterator does not descend into linked folders. Each found path is
    // made relative to the root: root "/r" and entry "/r/a/b.txt" give "a/b.txt".
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        result << root.relativeFilePath(it.next());
    // Sorting makes the order independent of the file system's listing order.
    result.sort();
    return result;
}

FileOperations::Listing filtered(
    FileOperations::Listing listing, const std::function<QStringList(const QStringList&)>& filter)
{
    if (const auto* paths = std::get_if<QStringList>(&listing))
        return filter(*paths);
    return listing;
}

QString extensionOf(const QString& path)
{
    // For "dir/archive.tar.gz" this gives "gz"; ".profile" has its only dot at 0 and so has no
    // extension.
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

std::optional<Error> FileOperations::removeContentsOfDirectory(const QString& path)
{
    const QFileInfo folder(path);
    // A missing path, or a path naming a file, counts as already clear.
    if (!folder.isDir())
        return std::nullopt;
    const auto entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Stops at the first entry that cannot be removed; entries removed earlier stay removed.
        if (!removeItem(entry))
            return failure(QStringLiteral("Removing"), entry.filePath());
    }
    return std::nullopt;
}

std::optional<Error> FileOperations::copyItemReplacingExisting(
    const QString& source, const QString& destination)
{
    const QFileInfo existing(destination);
    // isSymLink is tested too because a dangling link is not reported by exists() yet would still
    // block the copy.
    if (existing.exists() || existing.isSymLink()) {
        if (!removeItem(existing))
            return failure(QStringLiteral("Removing"), destination);
    } else if (auto error = createParent(destination)) {
        return error;
    }
    if (!copyRecursively(source, destination))
        return failure(QStringLiteral("Copying"), source);
    return std::nullopt;
}

void FileOperations::copyItem(const QString& source, const QString& destination, QObject* guard,
    std::function<void(std::optional<Error>)> completion)
{
    runInBackground(
        [source, destination]() -> std::optional<Error> {
            if (auto error = createParent(destination))
                return error;
            // Unlike copyItemReplacingExisting, an existing destination is reported as a copy
            // failure instead of being replaced.
            if (QFileInfo::exists(destination) || !copyRecursively(source, destination))
                return failure(QStringLiteral("Copying"), source);
            return std::nullopt;
        },
        guard,
        [completion = std::move(completion)](std::optional<Error> error) {
            // An empty completion is allowed; the outcome is then dropped.
            if (completion)
                completion(std::move(error));
        });
}

FileOperations::Listing FileOperations::subpathsOfDirectory(
    const QString& path, const QString& lastPathComponent)
{
    return filtered(allSubpaths(path),
        [&](const QStringList& paths) { return pathsMatchingLastPathComponent(paths, lastPathComponent); });
}

FileOperations::Listing FileOperations::subpathsOfDirectoryWithExtension(
    const QString& path, const QString& pathExtension)
{
    return filtered(allSubpaths(path),
        [&](const QStringList& paths) { return pathsMatchingExtension(paths, pathExtension); });
}

FileOperations::Listing FileOperations::contentsOfDirectoryWithExtension(
    const QString& path, const QString& pathExtension)
{
    if (!QFileInfo(path).isDir())
        return failure(QStringLiteral("Listing"), path);
    const QStringList names = QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    return pathsMatchingExtension(names, pathExtension);
}

QStringList FileOperations::pathsMatchingLastPathComponent(const QStringList& paths, const QString& name)
{
    QStringList result;
    for (const QString& path : paths) {
        // SectionSkipEmpty makes "a/b/" match "b" just as "a/b" does.
        if (path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty) == name)
            result << path;
    }
    return result;
}

QStringList FileOperations::pathsMatchingExtension(const QStringList& paths, const QString& extension)
{
    QStringList result;
    for (const QString& path : paths) {
        if (extensionOf(path) == extension)
            result << path;
    }
    return result;
}

} // namespace Moxary
