/*
 * Performs signed PUT uploads of a file or an in-memory byte array to object storage, signing with
 * an HMAC-SHA1 over a fixed text of method, content type, date, optional security token and bucket
 * path. start builds and signs the request once into a shared Upload::State. send issues it,
 * watches it with an inactivity timer and logs each attempt. It then either resends the request or
 * delivers one Outcome through the guarded completion. The Upload handle shares that state with
 * the reply's handlers, which is how cancel reaches an attempt in flight.
 */
#include "StorageUploadSession.h"

#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/TrueNow.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimeZone>
#include <QTimer>

namespace Moxary {

// Shared by the Upload handle and every lambda of an attempt. request holds the signed request,
// reused unchanged on each retry; elapsed is started once, so the logged duration covers all
// attempts so far.
struct StorageUploadSession::Upload::State
{
    QNetworkRequest request;
    std::optional<QString> filePath;
    QByteArray bytes;
    Completion completion;
    QPointer<QNetworkReply> reply;
    NetworkLoggerEventMonitor::LoggedRequest logged;
    QElapsedTimer elapsed;
    int attempts = 0;
    bool cancelled = false;
    bool timedOut = false;
    bool finished = false;
};

namespace {

// A retry is sent while the failed attempt's count is at most 3, so there are up to four attempts
// in all.
constexpr int maximumRetries = 3;

StorageUploadSession::Configuration& sharedConfiguration()
{
    // Read once, when shared() first builds its session.
    static StorageUploadSession::Configuration configuration;
    return configuration;
}

} // namespace

void StorageUploadSession::Upload::cancel()
{
    // Does nothing on an empty handle, after the outcome was delivered, or on a second call. While
    // a reply is in flight, the abort makes the finished handler report a cancellation and skip
    // any retry.
    if (!m_state || m_state->finished || m_state->cancelled)
        return;
    m_state->cancelled = true;
    if (m_state->reply)
        m_state->reply->abort();
}

StorageUploadSession::StorageUploadSession(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_session(new QNetworkAccessManager(this))
    , m_monitor(false, false,
          m_configuration.releaseBuild.value_or(ApplicationIdentity::isReleaseBuild()))
{
    // Redirects are not followed, both here and on each request, so a redirect status reaches the
    // outcome as a failure.
    m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Without a supplied clock, the default one stamps the Date header.
    if (!m_configuration.now)
        m_configuration.now = [] { return TrueNow::now(); };
}

StorageUploadSession::~StorageUploadSession() = default;

StorageUploadSession& StorageUploadSession::shared()
{
    // Created on first use from the shared configuration and never destroyed, so configureShared
    // affects the shared session only if called before the first shared().
    static StorageUploadSession* session = new StorageUploadSession(sharedConfiguration());
    return *session;
}

void StorageUploadSession::configureShared(Configuration configuration)
{
    sharedConfiguration() = std::move(configuration);
}

std::optional<QString> StorageUploadSession::contentType(const QString& extension)
{
    static const QHash<QString, QString> contentTypesByExtension {
        { QStringLiteral("png"), QStringLiteral("image/png") },
        { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("svg"), QStringLiteral("image/svg+xml") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("pdf"), QStringLiteral("application/pdf") },
    };
    // The lookup ignores the extension's case: "PNG" gives image/png, while "jpeg" is not listed
    // and gives nothing.
    const auto found = contentTypesByExtension.constFind(extension.toLower());
    if (found == contentTypesByExtension.constEnd())
        return std::nullopt;
    return *found;
}

// Produces the "Day, dd Mon yyyy HH:mm:ss GMT" text that both the Date header and the signed
// string must carry identically.
QString StorageUploadSession::storageDate(const QDateTime& date)
{
    // English names whatever the user's locale, always in GMT.
    return QLocale::c().toString(
               date.toTimeZone(QTimeZone::utc()), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
        + QStringLiteral(" GMT");
}

QString StorageUploadSession::stringToSign(const QString& contentType, const QString& date,
    const std::optional<QString>& sessionToken, const QString& bucket, const QString& path)
{
    // The lines are the method, an empty line where no content digest is sent, the content type
    // and the date. Then comes the token as a canonical header when present, and finally the
    // bucket and path as the resource. The server rebuilds the same text, so any change in order
    // or spacing breaks the signature.
    QString text = QStringLiteral("PUT\n\n") + contentType + QLatin1Char('\n') + date;
    if (sessionToken)
        text += QStringLiteral("\nx-amz-security-token:") + *sessionToken;
    text += QStringLiteral("\n/") + bucket + path;
    return text;
}

std::optional<QString> StorageUploadSession::signature(
    const QString& stringToSign, const QString& secretAccessKey)
{
    // Any character above 0x7f anywhere in the text makes it unsignable, because the text is
    // hashed as Latin-1 bytes.
    for (const QChar character : stringToSign) {
        if (character.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray digest = QMessageAuthenticationCode::hash(
        stringToSign.toLatin1(), secretAccessKey.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64());
}

QUrl StorageUploadSession::objectURL(const QUrl& storageURL, const QString& key)
{
    QUrl url = storageURL;
    // The decoded path is extended, and the key's leading slashes are dropped so exactly one slash
    // joins them. Path "/b" with key "//x/y.png" gives "/b/x/y.png", and an empty path gives
    // "/x/y.png"; scheme, host and query are kept.
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QString trimmed = key;
    while (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    url.setPath(path + trimmed, QUrl::DecodedMode);
    return url;
}

StorageUploadSession::Upload StorageUploadSession::signedUploadRequest(const QString& filePath,
    const QString& key, const S3Credentials& credentials, QObject* context, Completion completion)
{
    return start(filePath, {}, key, QFileInfo(filePath).suffix(), credentials, context,
        std::move(completion));
}

StorageUploadSession::Upload StorageUploadSession::signedUploadRequest(const QByteArray& bytes,
    const QString& key, const QString& fileExtension, const S3Credentials& credentials,
    QObject* context, Completion completion)
{
    return start(
        std::nullopt, bytes, key, fileExtension, credentials, context, std::move(completion));
}

StorageUploadSession::Upload StorageUploadSession::start(std::optional<QString> filePath,
    QByteArray bytes, const QString& key, const QString& extension,
    const S3Credentials& credentials, QObject* context, Completion completion)
{
    auto state = std::make_shared<Upload::State>();
    state->filePath = std::move(filePath);
    state->bytes = std::move(bytes);
    // Every completion runs on the main thread, where the context is checked.
    state->completion = [caller = GuiThreadGuard(context), completion = std::move(completion)](
                            const Outcome& outcome) {
        // A completion whose context has gone is dropped without notice.
        if (caller.isAlive())
            completion(outcome);
    };
    state->elapsed.start();

    // Without a configured storage address, the base is empty and the request carries only the
    // key's path.
    const QUrl base = m_configuration.storageURL ? m_configuration.storageURL() : QUrl();
    const QUrl url = objectURL(base, key);
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Qt would otherwise pick a Content-Type of its own for a PUT with a body, which the server
    // then signs but we did not: what is sent must be exactly what was signed, so an extension
    // without a type goes out with an explicitly empty one.
    const QString type = contentType(extension).value_or(QString());
    request.setRawHeader("Content-Type", type.toLatin1());
    // Stamped once here, so retries send the same date and signature.
    const QString date = storageDate(m_configuration.now());
    request.setRawHeader("Date", date.toLatin1());
    if (credentials.sessionToken)
        request.setRawHeader("x-amz-security-token", credentials.sessionToken->toUtf8());
    // The signed resource is the decoded path of the final address, which starts with the slash
    // objectURL adds.
    const QString toSign = stringToSign(
        type, date, credentials.sessionToken, m_configuration.bucket, url.path(QUrl::FullyDecoded));
    const auto signed_ = signature(toSign, credentials.secretAccessKey);
    if (signed_)
        request.setRawHeader("Authorization",
            (QStringLiteral("AWS ") + credentials.accessKey + QLatin1Char(':') + *signed_)
                .toUtf8());
    state->request = request;

    // The failure is queued on this object's thread rather than delivered now, so the completion
    // never runs before the caller holds the returned Upload.
    if (!signed_) {
        QPointer<StorageUploadSession> self(this);
        QMetaObject::invokeMethod(
            this,
            [state] {
                state->finished = true;
                Outcome outcome;
                outcome.failure = NetworkFailure::adaptation(
                    QStringLiteral("The object key cannot be signed: it is not ASCII."));
                state->completion(outcome);
            },
            Qt::QueuedConnection);
        return Upload(state);
    }
    send(state);
    return Upload(state);
}

void StorageUploadSession::send(std::shared_ptr<Upload::State> state)
{
    // Counted before anything can fail, so an unreadable file also reports its attempt number.
    ++state->attempts;
    state->timedOut = false;
    QNetworkReply* reply = nullptr;
    // The log entry is rebuilt for each attempt from the stored request; only byte uploads record
    // a body.
    state->logged = { "PUT", state->request.url(), {}, std::nullopt };
    for (const QByteArray& name : state->request.rawHeaderList())
        state->logged.headers.append({ name, state->request.rawHeader(name) });
    if (state->filePath) {
        // A new file is opened on every attempt because the previous reply consumed the last one.
        // Parenting it to the reply deletes it along with the reply.
        auto* file = new QFile(*state->filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            const QString reason = file->errorString();
            delete file;
            // Queued like the signing failure. No reply exists, so there is no timer and no retry.
            QMetaObject::invokeMethod(
                this,
                [state, reason] {
                    state->finished = true;
                    Outcome outcome;
                    outcome.failure
                        = Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")), -1,
                            QStringLiteral("Reading the upload failed: %1").arg(reason));
                    outcome.attempts = state->attempts;
                    state->completion(outcome);
                },
                Qt::QueuedConnection);
            return;
        }
        reply = m_session->put(state->request, file);
        file->setParent(reply);
    } else {
        state->logged.body = state->bytes;
        reply = m_session->put(state->request, state->bytes);
    }
    state->reply = reply;

    // An inactivity timeout rather than a total one, restarted on every upload or download
    // progress. As the reply's child it goes away with the reply.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(m_configuration.requestTimeoutMilliseconds);
    // The flag lets the finished handler tell this abort apart from a cancellation.
    connect(timer, &QTimer::timeout, reply, [state, reply] {
        state->timedOut = true;
        reply->abort();
    });
    auto restart = [timer](qint64, qint64) { timer->start(); };
    connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    timer->start();

    connect(reply, &QNetworkReply::finished, this, [this, state, reply] {
        // deleteLater keeps reply usable for the rest of this handler, and clearing the shared
        // pointer stops cancel from aborting a finished reply.
        reply->deleteLater();
        state->reply = nullptr;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // With no HTTP status, as after an abort or a connection failure, the status reads as 0.
        const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;

        Outcome outcome;
        outcome.attempts = state->attempts;
        // A response and body are kept only for a real HTTP answer that was not aborted, non-2xx
        // ones included.
        if (status > 0 && !state->cancelled && !state->timedOut) {
            HTTPResponse response;
            response.url = reply->url();
            response.statusCode = status;
            for (const auto& pair : reply->rawHeaderPairs())
                response.headers.append(pair);
            outcome.response = response;
            outcome.body = reply->readAll();
        }
        // The first applicable reason wins, in this order: cancellation, time-out, no status, then
        // a status outside 200–299. A 2xx answer leaves failure empty.
        if (state->cancelled)
            outcome.failure = NetworkFailure::cancellation();
        else if (state->timedOut)
            outcome.failure = NetworkFailure::transport(
                NetworkFailure::timedOut, QStringLiteral("The request timed out."));
        else if (status == 0)
            outcome.failure
                = NetworkFailure::transport(NetworkFailure::unknown, reply->errorString());
        else if (status < 200 || status > 299)
            outcome.failure = NetworkFailure::unacceptableStatus(status);

        NetworkLoggerEventMonitor::Completion logged;
        logged.request = state->logged;
        logged.response = outcome.response;
        logged.responseBody = outcome.body;
        logged.error = outcome.failure;
        logged.durationSeconds = state->elapsed.nsecsElapsed() / 1e9;
        // Every attempt is logged, including the ones that are retried.
        m_monitor.logCompletedRequest(logged);

        // Only a gateway time-out or a request time-out is worth another immediate try.
        const bool retriable = !state->cancelled && (status == 504 || state->timedOut);
        // Example: attempts 1 to 3 time out and each one is resent. A fourth time-out has attempts
        // at 4, above maximumRetries, and is delivered as the outcome.
        if (retriable && state->attempts <= maximumRetries) {
            send(state);
            return;
        }
        // Set before the completion runs, so a cancel from inside the completion does nothing.
        state->finished = true;
        state->completion(outcome);
    });
}

} // namespace Moxary
