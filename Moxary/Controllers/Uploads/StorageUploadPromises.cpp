/*
 * Turns the callback-based signed uploads of StorageUploadSession into QFutures of the uploaded
 * object's address. The promise is started before the request goes out and stays alive inside the
 * completion built by settle, which carries its own main-thread guard for context while the
 * session gets a null context. The Upload handle the session returns is dropped, so nothing here
 * can cancel the upload.
 */
#include "StorageUploadPromises.h"

#include "StorageUploadSession.h"

#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/ErrorException.h>

#include <QPromise>

#include <memory>

namespace Moxary::StorageUploadPromises {

namespace {

StorageUploadSession::Completion settle(QObject* context, std::shared_ptr<QPromise<QUrl>> promise,
    const QUrl& cdnURL, const QString& key)
{
    // The key is joined to cdnURL with objectURL, so a CDN path "/assets" and the key "/a.png"
    // give "/assets/a.png".
    return [caller = GuiThreadGuard(context), promise, cdnURL, key](
               const StorageUploadSession::Outcome& outcome) {
        if (outcome.failure)
            settleOnGuiThread<QUrl>(caller, promise, *outcome.failure);
        else
            settleOnGuiThread<QUrl>(caller, promise, StorageUploadSession::objectURL(cdnURL, key));
    };
}

} // namespace

QFuture<QUrl> signedUpload(StorageUploadSession& session, QObject* context, const QString& filePath,
    const QString& key, const S3Credentials& credentials, const QUrl& cdnURL)
{
    auto promise = std::make_shared<QPromise<QUrl>>();
    // Started before the request is issued, so the returned future is already running.
    promise->start();
    // The upload itself is not bound to the context: once it has begun, it goes to its end.
    session.signedUploadRequest(
        filePath, key, credentials, nullptr, settle(context, promise, cdnURL, key));
    return promise->future();
}

QFuture<QUrl> signedUpload(StorageUploadSession& session, QObject* context, const QByteArray& bytes,
    const QString& key, const QString& fileExtension, const S3Credentials& credentials,
    const QUrl& cdnURL)
{
    auto promise = std::make_shared<QPromise<QUrl>>();
    promise->start();
    session.signedUploadRequest(
        bytes, key, fileExtension, credentials, nullptr, settle(context, promise, cdnURL, key));
    return promise->future();
}

} // namespace Moxary::StorageUploadPromises
