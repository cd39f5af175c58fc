#pragma once

#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Controllers/Network/HTTPResponse.h>
#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include "S3Credentials.h"

#include <Moxary/Foundation/Error.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Moxary {

// Signed PUT uploads into S3-compatible storage (the "AWS" header signature of S3's signature
// version 2), on a session of their own: no API headers, no compression, a 360-second time-out,
// and up to three immediate retries after a gateway time-out or a request time-out.
class StorageUploadSession : public QObject
{
    Q_OBJECT

public:
    struct Configuration
    {
        std::function<QUrl()> storageURL; // the accelerated storage address
        QString bucket = QStringLiteral("moxary");
        int requestTimeoutMilliseconds = 360'000;
        std::function<QDateTime()> now; // the network-aware clock unless replaced
        std::optional<bool> releaseBuild;
    };

    // What the upload's own response handling receives, on the main thread.
    struct Outcome
    {
        std::optional<HTTPResponse> response;
        QByteArray body;
        std::optional<Error> failure; // validation (200–299) or transport failure
        int attempts = 0;
    };
    using Completion = std::function<void(const Outcome&)>;

    class Upload final : public CancelableTask
    {
    public:
        struct State;
        explicit Upload(std::shared_ptr<State> state = {})
            : m_state(std::move(state))
        { }
        void cancel() override;

    private:
        std::shared_ptr<State> m_state;
    };

    explicit StorageUploadSession(Configuration configuration, QObject* parent = nullptr);
    ~StorageUploadSession() override;

    static StorageUploadSession& shared();
    static void configureShared(Configuration configuration);

    // The completion runs on the main thread, only while `context` lives (a null context: while
    // the session lives). Dropping the returned handle does not cancel the upload; cancel() does,
    // and a view keeps the handle in a ScopedTask to cancel when it goes.
    Upload signedUploadRequest(const QString& filePath, const QString& key,
        const S3Credentials& credentials, QObject* context, Completion completion);
    Upload signedUploadRequest(const QByteArray& bytes, const QString& key,
        const QString& fileExtension, const S3Credentials& credentials, QObject* context,
        Completion completion);

    // The pieces of the signature, public for the callers that show or check them.
    static std::optional<QString> contentType(const QString& extension);
    static QString storageDate(const QDateTime& date);
    static QString stringToSign(const QString& contentType, const QString& date,
        const std::optional<QString>& sessionToken, const QString& bucket, const QString& path);
    // Base64 of HMAC-SHA1; none when the string to sign is not pure ASCII.
    static std::optional<QString> signature(
        const QString& stringToSign, const QString& secretAccessKey);
    // The storage address with the key appended as a path (its "/" kept, the rest escaped).
    static QUrl objectURL(const QUrl& storageURL, const QString& key);

private:
    Upload start(std::optional<QString> filePath, QByteArray bytes, const QString& key,
        const QString& extension, const S3Credentials& credentials, QObject* context,
        Completion completion);
    void send(std::shared_ptr<Upload::State> state);

    Configuration m_configuration;
    QNetworkAccessManager* m_session;
    NetworkLoggerEventMonitor m_monitor;
};

} // namespace Moxary
