/*
 * Wraps directory creation, moving, recursive copying and recursive file listing as futures whose
 * work runs through runInBackgroundAsFuture. Each lambda returns either its result or an Error in
 * the file-manager domain. The lambdas capture their paths by value, so they don't depend on the
 * caller's strings once started. Code -1 marks the failures of the single operations and -2 an
 * empty listing.
 */
#include "FileManagerPromises.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/ErrorException.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

#include <memory>

namespace Moxary::FileManagerPromises {

namespace {

Error fileError(int code, const QString& description)
{
    return Error(
        ApplicationIdentity::errorDomain(QStringLiteral("fileManager")), code, description);
}

// Reports its first failure through reason and stops there; items already copied stay in place.
// The destination must not exist, and since mkdir does not create parents, its parent must.
bool copyRecursively(const QString& from, const QString& to, QString* reason)
{
    const QFileInfo source(from);
    if (!source.exists()) {
        *reason = QStringLiteral("No such file: ") + from;
        return false;
    }
    // Checked at every level of the recursion, not only for the top item.
    if (QFileInfo::exists(to)) {
        *reason = QStringLiteral("An item already exists at ") + to;
        return false;
    }
    if (!source.isDir()) {
        QFile file(from);
        if (!file.copy(to)) {
            *reason = file.errorString();
            return false;
        }
        return true;
    }
    if (!QDir().mkdir(to)) {
        *reason = QStringLiteral("Cannot create ") + to;
        return false;
    }
    const QDir directory(from);
    // Hidden and system entries are included; . and .. are left out so the recursion does not
    // revisit the same directories.
    for (const QString& name : directory.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!copyRecursively(directory.filePath(name), QDir(to).filePath(name), reason))
            return false;
    }
    return true;
}

} // namespace

QFuture<QString> createDirectory(
    QObject* context, const QString& path, bool withIntermediateDirectories)
{
    return runInBackgroundAsFuture<QString>(
        [path, withIntermediateDirectories]() -> std::variant<QString, Error> {
            const bool exists = QFileInfo(path).isDir();
            // Without intermediate directories, an existing directory is reported as existing
            // before mkdir is tried; with them, it goes on to mkpath.
            if (exists && !withIntermediateDirectories)
                return fileError(-1, QStringLiteral("An item already exists at ") + path);
            const bool made
                = withIntermediateDirectories ? QDir().mkpath(path) : QDir().mkdir(path);
            if (!made)
                return fileError(-1, QStringLiteral("Creating directory failed: ") + path);
            return path;
        },
        context);
}

QFuture<QString> moveItem(QObject* context, const QString& from, const QString& to)
{
    return runInBackgroundAsFuture<QString>(
        [from, to]() -> std::variant<QString, Error> {
            // QFileInfo follows links, so a broken symbolic link does not exist by its reckoning;
            // the isSymLink test still lets such a link be moved.
            if (!QFileInfo(from).exists() && !QFileInfo(from).isSymLink())
                return fileError(-1, QStringLiteral("No such file: ") + from);
            if (QFileInfo::exists(to))
                return fileError(-1, QStringLiteral("An item already exists at ") + to);
            if (!QDir().rename(from, to))
                return fileError(-1, QStringLiteral("Moving %1 to %2 failed").arg(from, to));
            return to;
        },
        context);
}

QFuture<QString> copyItem(QObject* context, const QString& from, const QString& to)
{
    return runInBackgroundAsFuture<QString>(
        [from, to]() -> std::variant<QString, Error> {
            QString reason;
            if (!copyRecursively(from, to, &reason))
                return fileError(-1, reason);
            return to;
        },
        context);
}

QFuture<QStringList> files(QObject* context, const QString& directory)
{
    return runInBackgroundAsFuture<QStringList>(
        [directory]() -> std::variant<QStringList, Error> { return filePaths(directory); },
        context);
}

std::variant<QStringList, Error> filePaths(const QString& directory)
{
    QStringList paths;
    QDirIterator iterator(directory,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (iterator.hasNext()) {
        const QString path = iterator.next();
        const QFileInfo info(path);
        // Directories are dropped, and so are entries that do not exist once followed, such as
        // broken links.
        if (info.exists() && !info.isDir())
            paths.append(path);
    }
    // An empty listing becomes an error, so a successful result holds at least one path.
    if (paths.isEmpty())
        return fileError(-2, QStringLiteral("No files in directory ") + directory);
    return paths;
}

} // namespace Moxary::FileManagerPromises
