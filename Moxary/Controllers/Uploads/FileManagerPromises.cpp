#include "FileManagerPromises.h"

#include <Moxary/Foundation/ErrorException.h>

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace Moxary::FileManagerPromises {

namespace {

Error fileError(int code, const QString& description)
{
    return Error(
        ApplicationIdentity::errorDomain(QStringLiteral("fileManager")), code, description);
}

// Runs `work` (returning the value or an error) on the pool and settles the future with it.
template <class T, class Work> QFuture<T> onPool(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        std::variant<T, Error> result = work();
        if (auto* error = std::get_if<Error>(&result))
            promise->setException(std::make_exception_ptr(ErrorException(*error)));
        else
            promise->addResult(std::get<T>(std::move(result)));
        promise->finish();
    });
    return future;
}

bool copyRecursively(const QString& from, const QString& to, QString* reason)
{
    const QFileInfo source(from);
    if (!source.exists()) {
        *reason = QStringLiteral("No such file: ") + from;
        return false;
    }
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
    for (const QString& name : directory.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!copyRecursively(directory.filePath(name), QDir(to).filePath(name), reason))
            return false;
    }
    return true;
}

} // namespace

QFuture<QString> createDirectory(const QString& path, bool withIntermediateDirectories)
{
    return onPool<QString>([path, withIntermediateDirectories]() -> std::variant<QString, Error> {
        const bool exists = QFileInfo(path).isDir();
        if (exists && !withIntermediateDirectories)
            return fileError(-1, QStringLiteral("An item already exists at ") + path);
        const bool made = withIntermediateDirectories ? QDir().mkpath(path) : QDir().mkdir(path);
        if (!made)
            return fileError(-1, QStringLiteral("Creating directory failed: ") + path);
        return path;
    });
}

QFuture<QString> moveItem(const QString& from, const QString& to)
{
    return onPool<QString>([from, to]() -> std::variant<QString, Error> {
        if (!QFileInfo(from).exists() && !QFileInfo(from).isSymLink())
            return fileError(-1, QStringLiteral("No such file: ") + from);
        if (QFileInfo::exists(to))
            return fileError(-1, QStringLiteral("An item already exists at ") + to);
        if (!QDir().rename(from, to))
            return fileError(-1, QStringLiteral("Moving %1 to %2 failed").arg(from, to));
        return to;
    });
}

QFuture<QString> copyItem(const QString& from, const QString& to)
{
    return onPool<QString>([from, to]() -> std::variant<QString, Error> {
        QString reason;
        if (!copyRecursively(from, to, &reason))
            return fileError(-1, reason);
        return to;
    });
}

QFuture<QStringList> files(const QString& directory)
{
    return onPool<QStringList>(
        [directory]() -> std::variant<QStringList, Error> { return filePaths(directory); });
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
        if (info.exists() && !info.isDir())
            paths.append(path);
    }
    if (paths.isEmpty())
        return fileError(-2, QStringLiteral("No files in directory ") + directory);
    return paths;
}

} // namespace Moxary::FileManagerPromises
