#include "StorageUploadPromises.h"

#include <Moxary/Foundation/ErrorException.h>
#include "StorageUploadSession.h"

#include <QPromise>

#include <memory>

namespace Moxary::StorageUploadPromises {

namespace {

StorageUploadSession::Completion settle(
    std::shared_ptr<QPromise<QUrl>> promise, const QUrl& cdnURL, const QString& key)
{
    return [promise, cdnURL, key](const StorageUploadSession::Outcome& outcome) {
        if (outcome.failure)
            promise->setException(std::make_exception_ptr(ErrorException(*outcome.failure)));
        else
            promise->addResult(StorageUploadSession::objectURL(cdnURL, key));
        promise->finish();
    };
}

} // namespace

QFuture<QUrl> signedUpload(StorageUploadSession& session, const QString& filePath,
    const QString& key, const S3Credentials& credentials, const QUrl& cdnURL)
{
    auto promise = std::make_shared<QPromise<QUrl>>();
    promise->start();
    session.signedUploadRequest(filePath, key, credentials, settle(promise, cdnURL, key));
    return promise->future();
}

QFuture<QUrl> signedUpload(StorageUploadSession& session, const QByteArray& bytes,
    const QString& key, const QString& fileExtension, const S3Credentials& credentials,
    const QUrl& cdnURL)
{
    auto promise = std::make_shared<QPromise<QUrl>>();
    promise->start();
    session.signedUploadRequest(
        bytes, key, fileExtension, credentials, settle(promise, cdnURL, key));
    return promise->future();
}

} // namespace Moxary::StorageUploadPromises
