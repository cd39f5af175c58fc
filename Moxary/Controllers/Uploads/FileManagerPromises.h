#pragma once

#include <Moxary/Foundation/Error.h>

#include <QFuture>
#include <QStringList>

#include <variant>

class QObject;

namespace Moxary::FileManagerPromises {

// Each runs its one file call on the global thread pool and settles once, on the main thread:
// fulfilled with the value named, or rejected with an ErrorException holding the file call's
// error, while `context` lives; cancelled once it is gone (the file call itself still happens).
// Chain on the future with whenSettled(), which allows the context to go first.
QFuture<QString> createDirectory(
    QObject* context, const QString& path, bool withIntermediateDirectories);
QFuture<QString> moveItem(QObject* context, const QString& from, const QString& to); // destination
QFuture<QString> copyItem(QObject* context, const QString& from, const QString& to); // destination
QFuture<QStringList> files(QObject* context, const QString& directory);

// Every file below `directory`, at any depth, in listing order; an empty or missing directory
// is the error "No files in directory <path>" (code -2). Runs on the caller's thread.
std::variant<QStringList, Error> filePaths(const QString& directory);

} // namespace Moxary::FileManagerPromises
