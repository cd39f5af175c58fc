#pragma once

#include "S3Credentials.h"

#include <QFuture>
#include <QUrl>

#include <functional>

class QObject;

namespace Moxary {

class StorageUploadSession;

// A signed upload as a promise of the uploaded object's public address: the content-delivery
// address with the key appended, never the storage address it went to. Rejected with an
// ErrorException holding the upload's own failure, unchanged. Settles on the main thread while
// `context` lives, and is cancelled once it is gone (the upload still goes to its end).
namespace StorageUploadPromises {

QFuture<QUrl> signedUpload(StorageUploadSession& session, QObject* context, const QString& filePath,
    const QString& key, const S3Credentials& credentials, const QUrl& cdnURL);
QFuture<QUrl> signedUpload(StorageUploadSession& session, QObject* context, const QByteArray& bytes,
    const QString& key, const QString& fileExtension, const S3Credentials& credentials,
    const QUrl& cdnURL);

} // namespace StorageUploadPromises

} // namespace Moxary
