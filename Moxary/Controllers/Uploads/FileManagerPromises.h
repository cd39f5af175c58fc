#pragma once

#include <Moxary/Foundation/Error.h>

#include <QFuture>
#include <QStringList>

#include <variant>

namespace Moxary::FileManagerPromises {

// Each runs its one file call on the global thread pool and settles once: fulfilled with the
// value named, or rejected with an ErrorException holding the file call's error.
QFuture<QString> createDirectory(const QString& path, bool withIntermediateDirectories);
QFuture<QString> moveItem(const QString& from, const QString& to); // the destination
QFuture<QString> copyItem(const QString& from, const QString& to); // the destination
QFuture<QStringList> files(const QString& directory);

// Every file below `directory`, at any depth, in listing order; an empty or missing directory
// is the error "No files in directory <path>" (code -2). Runs on the caller's thread.
std::variant<QStringList, Error> filePaths(const QString& directory);

} // namespace Moxary::FileManagerPromises
