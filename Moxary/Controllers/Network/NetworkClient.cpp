/*
 * Sends HTTP requests and turns their replies into outcomes for the callers. The public entry
 * points build a `RequestSpec` from a description and pass it to `send`, which creates a shared
 * `PendingRequest`. `start` encodes the parameters, adapts and logs the request, and hands an
 * exchange to the transport. `finish` gets the delivery, follows redirects by calling `start`
 * again on the same record, and ranks the failure kinds; it also writes download bodies to their
 * file, on a worker thread when they are large. `conclude` runs the handler once, and the flags in
 * `PendingRequest` coordinate cancellation with deliveries that arrive later.
 */
#include "NetworkClient.h"

#include "APIRequestInterceptor.h"
#include "HTTPRedirect.h"
#include "NetworkFailure.h"
#include "NetworkSessionContext.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/PrivateTemporaryFolder.h>
#include <Moxary/Foundation/Background.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>

namespace Moxary {

// State of one request, shared by its `Request` handles, the transport callback and any
// worker-thread continuation. It outlives every redirect hop, because `finish` rewrites its spec
// and calls `start` with the same record.
struct NetworkClient::PendingRequest
{
    // Rewritten at each followed redirect (method, URL, headers, parameters), so it always
    // describes the next hop to send.
    RequestSpec spec;
    // Moved out in `conclude`, which guarantees it runs at most once.
    std::function<void(RawOutcome)> handler;
    // Lets `cancel()` skip the transport once the client is destroyed.
    QPointer<NetworkClient> client;
    // The exchange in flight on the transport, if any.
    std::optional<NetworkTransport::Ticket> ticket;
    // The request as it actually went out, after the query merge and the interceptor's changes. It
    // is what gets logged, and its URL is the base against which a relative `Location` is
    // resolved.
    NetworkLoggerEventMonitor::LoggedRequest sent;
    // Started once in `send`, so the logged duration covers all redirect hops together.
    QElapsedTimer elapsed;
    // Counts the hops followed so far; once it reaches `maximumRedirects`, no further redirect is
    // followed.
    int redirects = 0;
    // Set by `cancel()`. In `finish` it takes precedence over every other outcome.
    bool cancelled = false;
    // Set in `finish` when the transport reports a cancellation that the caller did not request.
    bool timedOut = false;
    // Set by `conclude`; after that, `cancel()` and any later `conclude` do nothing.
    bool finished = false;
};

namespace {

// A redirect answered after 10 followed hops is not followed again; it becomes a
// `tooManyRedirects` failure.
constexpr int maximumRedirects = 10;

// Downloads above this size are written on a worker thread: writing tens of megabytes at once
// would hold the GUI thread for longer than a frame.
constexpr qsizetype largeBodySize = 1024 * 1024;

// Translates a Qt reply error into a failure code. It is used only when no HTTP status arrived,
// and any error not listed here becomes `unknown`.
int urlLoadingCode(int error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return NetworkFailure::cannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
        return NetworkFailure::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
        return NetworkFailure::networkConnectionLost;
    case QNetworkReply::TimeoutError:
        return NetworkFailure::timedOut;
    case QNetworkReply::OperationCanceledError:
        return NetworkFailure::cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return NetworkFailure::secureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return NetworkFailure::notConnectedToInternet;
    case QNetworkReply::ProtocolUnknownError:
        return NetworkFailure::unsupportedURL;
    case QNetworkReply::TooManyRedirectsError:
        return NetworkFailure::tooManyRedirects;
    case QNetworkReply::ProtocolFailure:
        return NetworkFailure::badServerResponse;
    default:
        return NetworkFailure::unknown;
    }
}

// Flattens nested values recursively into bracketed keys. A map under "f" holding {a: 1} gives
// "f%5Ba%5D=1", and a list under "t" holding ["x", "y"] gives "t%5B%5D=x&t%5B%5D=y". Booleans are
// sent as 1 or 0.
void appendQueryPair(QByteArray& query, const QString& key, const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            appendQueryPair(
                query, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        return;
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& element : value.toList())
            appendQueryPair(query, key + QStringLiteral("[]"), element);
        return;
    }
    const QString text = value.typeId() == QMetaType::Bool
        ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
        : value.toString();
    // Puts '&' only between pairs, so the first pair has no leading separator.
    if (!query.isEmpty())
        query += '&';
    query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(text);
}

// A function-local static, so `configureShared` can fill it before `shared()` copies it. Later
// changes do not reach a client that already exists.
NetworkClient::Configuration& sharedConfiguration()
{
    static NetworkClient::Configuration configuration;
    return configuration;
}

// Creates any missing folders, then writes the whole body. On failure it returns false and puts a
// message in `*error`, which must not be null.
bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    // Written beside the target and renamed over it, so an existing file is replaced whole.
    QSaveFile file(path);
    // A short write also counts as failure; in that case `commit` is never reached, and the
    // uncommitted `QSaveFile` leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Moves the streamed body of a download over `path`: renamed when both are on one file system, so
// that an existing file is replaced whole, copied otherwise.
bool moveFile(QString& from, const QString& path, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    std::error_code code;
    // The `error_code` overload reports failure instead of throwing. For example, a move across
    // file systems fails here and falls through to the copy.
    std::filesystem::rename(
        QFile::encodeName(from).toStdString(), QFile::encodeName(path).toStdString(), code);
    if (!code) {
        // Clearing `from` records that no file remains at the streamed path.
        from.clear();
        return true;
    }
    // `QFile::copy` refuses to overwrite an existing file, so the old target is removed first.
    QFile::remove(path);
    if (!QFile::copy(from, path)) {
        *error = QStringLiteral("Cannot move the download to %1").arg(path);
        return false;
    }
    return true;
}

// Decodes the outcome's body; a decoder that throws turns the outcome into a decoding failure.
std::optional<std::any> decodeBody(const std::function<std::any(const QByteArray&)>& decode,
    const QString& typeName, NetworkClient::RawOutcome& outcome)
{
    // Requires `outcome.body` to be present; both callers reach this only with a non-empty body.
    try {
        return decode(*outcome.body);
    } catch (const std::exception& exception) {
        outcome.failure = NetworkFailure::decoding(typeName, QString::fromUtf8(exception.what()));
    } catch (...) {
        outcome.failure = NetworkFailure::decoding(typeName, QStringLiteral("unknown error"));
    }
    return std::nullopt;
}

} // namespace

// Does nothing for a default-constructed handle, or for a request that has already finished or
// been cancelled. The flag is set before the abort, so the delivery that follows is reported as a
// cancellation and not as a timeout. With no exchange in flight, for example while a download is
// being written, only the flag is set, and `conclude` acts on it.
void NetworkClient::Request::cancel()
{
    if (!networkRequest || networkRequest->finished || networkRequest->cancelled)
        return;
    networkRequest->cancelled = true;
    if (networkRequest->client && networkRequest->ticket)
        networkRequest->client->m_transport->abort(*networkRequest->ticket);
}

// The error code is the enum's value (0 for `data`, 1 for `object`), and the message depends on
// which kind it is.
Error NetworkClient::clientError(ClientError error)
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("networkClient")),
        static_cast<int>(error),
        error == ClientError::object ? QStringLiteral("The response carried no value.")
                                     : QStringLiteral("The response carried no data."));
}

// Members initialise in declaration order, so `m_release` is already computed from the
// configuration when the interceptor and the monitor receive it. An explicit `releaseBuild`
// overrides the detected build type.
NetworkClient::NetworkClient(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_release(m_configuration.releaseBuild.value_or(ApplicationIdentity::isReleaseBuild()))
    , m_transport(std::make_unique<NetworkTransport>())
    , m_interceptor(std::make_unique<APIRequestInterceptor>(
          m_configuration.session, m_configuration.apiBaseURL, m_release))
    , m_monitor(false, false, m_release)
{ }

NetworkClient::~NetworkClient() = default;

// Made once and never deleted.
NetworkClient& NetworkClient::shared()
{
    // Lives for the process, like the application object that owns its replies' threads. Its
    // thread stops as the application object goes, so that no exchange starts while Qt tears down
    // what starting one needs.
    static NetworkClient* client = [] {
        auto* made = new NetworkClient(sharedConfiguration());
        // `qAddPostRoutine` runs this when the application object is destroyed; by then the static
        // is initialised, so calling `shared()` here returns the same client.
        qAddPostRoutine([] { NetworkClient::shared().m_transport->stop(); });
        return made;
    }();
    return *client;
}

// Takes effect only if called before the first `shared()`, because the client keeps its own copy.
void NetworkClient::configureShared(Configuration configuration)
{
    sharedConfiguration() = std::move(configuration);
}

QString NetworkClient::urlString(const QString& path) const
{
    const QUrl url(path);
    if (url.isValid() && !url.host().isEmpty())
        return path;
    const QUrl base = m_configuration.apiBaseURL ? m_configuration.apiBaseURL() : QUrl();
    return base.toString(QUrl::FullyEncoded) + QLatin1Char('/') + path;
}

// Percent-encoding already escapes '/', so "a/b" becomes "a%2Fb". An identifier made only of dots,
// such as "..", becomes "%252E%252E". An empty identifier stays empty.
QString NetworkClient::pathSegment(const QString& identifier)
{
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(identifier));
    // "." and ".." are unreserved, yet as whole segments they move up the path, and QUrl turns
    // "%2E" back into "." before sending. Escaping the escape keeps such an identifier one inert
    // segment that names nothing.
    if (!segment.isEmpty() && segment.count(QLatin1Char('.')) == segment.size())
        segment.replace(QLatin1String("."), QLatin1String("%252E"));
    return segment;
}

QString NetworkClient::pathSegment(const std::string& identifier)
{
    return pathSegment(QString::fromStdString(identifier));
}

// Pairs follow the map's iteration order, which is sorted by key.
QByteArray NetworkClient::encodedQuery(const Parameters& parameters)
{
    QByteArray query;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        appendQueryPair(query, it.key(), it.value());
    return query;
}

// Strict parsing is tried first; a URL it rejects is parsed again in tolerant mode. Only the exact
// method "GET" puts parameters in the query, so any other method, HEAD included, sends them as a
// JSON body.
NetworkClient::RequestSpec NetworkClient::requestSpec(const RequestDescription& description) const
{
    RequestSpec spec;
    spec.method = description.method;
    spec.url = QUrl(urlString(description.path), QUrl::StrictMode);
    if (!spec.url.isValid())
        spec.url = QUrl(urlString(description.path));
    spec.parameters = description.parameters;
    spec.encoding
        = spec.method == "GET" ? ParameterEncoding::urlQuery : ParameterEncoding::jsonBody;
    spec.headers = description.headers;
    return spec;
}

// Returns a handle sharing the pending record. The caller may drop that handle; the transport
// callback keeps the record alive.
NetworkClient::Request NetworkClient::send(
    RequestSpec spec, std::function<void(RawOutcome)> handler)
{
    auto pending = std::make_shared<PendingRequest>();
    pending->spec = std::move(spec);
    pending->handler = std::move(handler);
    pending->client = this;
    pending->elapsed.start();
    start(pending);
    return Request(pending);
}

// Runs for the first send and again for each redirect hop, always reading the spec as `finish`
// last left it.
void NetworkClient::start(std::shared_ptr<PendingRequest> pending)
{
    const RequestSpec& spec = pending->spec;
    QUrl url = spec.url;
    std::optional<QByteArray> body;
    if (spec.parameters) {
        if (spec.encoding == ParameterEncoding::urlQuery) {
            // An empty map adds nothing to the URL.
            if (!spec.parameters->isEmpty()) {
                QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
                const QByteArray added = encodedQuery(*spec.parameters);
                // The address's own query is kept and the parameters follow it: "?a=1" with {b: 2}
                // gives "a=1&b=2".
                query = query.isEmpty() ? added : query + '&' + added;
                url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
            }
        } else {
            // Even an empty map is sent, as the body "{}".
            body = QJsonDocument::fromVariant(*spec.parameters).toJson(QJsonDocument::Compact);
        }
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : spec.headers)
        request.setRawHeader(name, value);
    // A Content-Type set by the caller is left as it is.
    if (body && !request.hasRawHeader("Content-Type"))
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Qt's transfer time-out restarts whenever bytes move either way, as ours must; it ends the
    // reply with a cancellation that `finish` tells apart from the caller's own.
    request.setTransferTimeout(m_configuration.requestTimeoutMilliseconds);
    // Redirects are followed here, hop by hop, on either session, so that each hop is adapted
    // for its own host and nothing meant for the first host follows to another.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // The interceptor receives both the request and the body, before anything is recorded.
    if (!spec.plainSession)
        m_interceptor->adapt(request, body);

    // Recorded after the interceptor has run, so the log and the redirect resolution both see what
    // was actually sent.
    pending->sent = { spec.method, url, {}, body };
    for (const QByteArray& name : request.rawHeaderList())
        pending->sent.headers.append({ name, request.rawHeader(name) });
    if (!spec.plainSession)
        m_monitor.logSentRequest(pending->sent);

    NetworkTransport::Exchange exchange;
    exchange.request = request;
    exchange.method = spec.method;
    exchange.body = body;
    exchange.plainSession = spec.plainSession;
    const NetworkTransport::BodyLimits& limits = m_configuration.bodyLimits;
    // A download's reply limit depends on where its body ends up: a folder on disk allows
    // `limits.download`, while a body held in memory gets the smaller `limits.data`.
    if (!spec.downloadPath.isEmpty() || spec.destination) {
        // Streamed beside the file it replaces, or into the private folder until the reply names
        // the file; held in memory, as a body of data, only when neither folder can be had.
        if (!spec.downloadPath.isEmpty()) {
            const QString folder = QFileInfo(spec.downloadPath).absolutePath();
            // If the folder cannot be created, `bodyFolder` stays empty and the body is held in
            // memory.
            if (QDir().mkpath(folder))
                exchange.bodyFolder = folder;
        } else {
            const auto folder = PrivateTemporaryFolder::subfolder(QStringLiteral("downloads"));
            if (const auto* path = std::get_if<QString>(&folder))
                exchange.bodyFolder = *path;
        }
        exchange.bodyLimit = exchange.bodyFolder.isEmpty() ? limits.data : limits.download;
    } else {
        // Ordinary replies are capped as raw data or as model replies, depending on `rawData`.
        exchange.bodyLimit = spec.rawData ? limits.data : limits.modelReply;
    }
    // The ticket is stored so `cancel()` can abort this exchange. The callback holds `pending`,
    // which keeps the record alive until the delivery.
    pending->ticket = m_transport->send(
        std::move(exchange), this, [this, pending](NetworkTransport::Delivery delivery) {
            finish(pending, std::move(delivery));
        });
}

void NetworkClient::finish(
    std::shared_ptr<PendingRequest> pending, NetworkTransport::Delivery delivery)
{
    // Cleared first, so a `cancel()` from now on only sets the flag and does not abort an exchange
    // that has ended.
    pending->ticket.reset();
    if (!pending->cancelled
        && (delivery.error == QNetworkReply::OperationCanceledError
            || delivery.error == QNetworkReply::TimeoutError))
        pending->timedOut = true;

    const int status = delivery.status;
    const bool aborted = pending->cancelled || pending->timedOut;

    // The header name is matched case-insensitively; if several Location headers are present, the
    // last one is used.
    QByteArray location;
    for (const auto& [name, value] : delivery.headers)
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            location = value;
    bool refusedRedirect = false;
    // A redirect is followed only if the request was not aborted or over its limit, the status is
    // a redirect, a Location was sent and the hop count is below the maximum.
    if (!aborted && !delivery.overLimit && HTTPRedirect::isRedirectStatus(status)
        && !location.isEmpty() && pending->redirects < maximumRedirects) {
        RequestSpec& spec = pending->spec;
        const QUrl from = pending->sent.url;
        // When the next hop is refused, the code still checks whether it would have gone from
        // https to http, so that case can be reported with its own message.
        if (const auto hop = HTTPRedirect::next(status, spec.method, from, location)) {
            ++pending->redirects;
            // The next address is whole: a GET's parameters are in its query already.
            if (!hop->keepsBody || spec.encoding == ParameterEncoding::urlQuery)
                spec.parameters.reset();
            spec.method = hop->method;
            spec.headers = hop->adaptedHeaders(spec.headers);
            spec.url = hop->url;
            // The handler does not run for this delivery; the next hop's delivery comes back into
            // `finish`.
            start(pending);
            return;
        }
        refusedRedirect
            = HTTPRedirect::isDowngrade(from, from.resolved(QUrl::fromEncoded(location)));
    }

    RawOutcome outcome;
    // A status above zero means an HTTP response arrived, so the response and its body are kept.
    if (status > 0) {
        HTTPResponse response;
        response.url = delivery.url;
        response.statusCode = status;
        response.headers = std::move(delivery.headers);
        outcome.response = std::move(response);
        outcome.body = std::move(delivery.body);
    }

    // The checks are ranked: cancellation, timeout, over-limit body, refused downgrade, transport
    // error, exhausted redirects, then status. A 404 becomes `unacceptableStatus(404)`, and a
    // redirect status received after ten hops becomes `tooManyRedirects`.
    if (pending->cancelled) {
        outcome.failure = NetworkFailure::cancellation();
        outcome.body.reset();
        outcome.response.reset();
    } else if (pending->timedOut) {
        outcome.failure = NetworkFailure::transport(
            NetworkFailure::timedOut, QStringLiteral("The request timed out."));
        outcome.body.reset();
        outcome.response.reset();
    } else if (delivery.overLimit) {
        outcome.failure = NetworkFailure::transport(
            NetworkFailure::dataLengthExceedsMaximum, delivery.errorString);
        outcome.body.reset();
        outcome.response.reset();
    } else if (refusedRedirect) {
        outcome.failure = NetworkFailure::transport(NetworkFailure::unsupportedURL,
            QStringLiteral("The server redirected the request from https to http, which is not "
                           "followed."));
        // The response is kept here, so the error mapping still sees the redirect status.
        outcome.body.reset();
    } else if (status == 0) {
        outcome.failure
            = NetworkFailure::transport(urlLoadingCode(delivery.error), delivery.errorString);
    } else if (status >= 300 && status <= 399 && pending->redirects >= maximumRedirects) {
        outcome.failure = NetworkFailure::transport(
            NetworkFailure::tooManyRedirects, QStringLiteral("Too many HTTP redirects."));
    } else if (status < 200 || status > 299) {
        outcome.failure = NetworkFailure::unacceptableStatus(status);
    }

    if (!pending->spec.plainSession) {
        NetworkLoggerEventMonitor::Completion logged;
        logged.request = pending->sent;
        logged.response = outcome.response;
        // The bodies of downloads are not logged.
        if (pending->spec.downloadPath.isEmpty() && !pending->spec.destination)
            logged.responseBody = outcome.body;
        logged.error = outcome.failure;
        // Nanoseconds are converted to seconds: 1 500 000 000 ns gives 1.5.
        logged.durationSeconds = pending->elapsed.nsecsElapsed() / 1e9;
        m_monitor.logCompletedRequest(logged);
    }

    const bool download = !pending->spec.downloadPath.isEmpty() || pending->spec.destination;
    // Failures, replies without a response and plain requests go straight to `conclude`; only a
    // successful download continues.
    if (outcome.failure || !outcome.response || !download) {
        conclude(pending, std::move(outcome));
        return;
    }

    // The body of a download goes to its file, on a worker thread when it is large (a copy from
    // another file system, or a body that had to be held in memory).
    const QString path = pending->spec.destination ? pending->spec.destination(*outcome.response)
                                                   : pending->spec.downloadPath;
    // Captures only values, so it can run on a worker thread. On success and on failure alike it
    // leaves an empty body, so the file's contents are never kept in memory. A failed save becomes
    // a file error with code -1.
    auto write = [path, bodyFile = delivery.bodyFile](RawOutcome& outcome) {
        QString error;
        const bool written = bodyFile
            ? moveFile(*bodyFile, path, &error)
            : writeFile(path, outcome.body.value_or(QByteArray()), &error);
        if (!written)
            outcome.failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")),
                -1, QStringLiteral("Saving the download failed: %1").arg(error));
        outcome.body = QByteArray();
    };
    // A streamed body is measured on disk; a body held in memory is measured by its size.
    const qint64 size
        = delivery.bodyFile ? QFileInfo(*delivery.bodyFile).size() : outcome.body->size();
    // A body up to 1 MiB is written at once, and `conclude` follows immediately; a 5 MiB body goes
    // to a worker thread.
    if (size <= largeBodySize) {
        write(outcome);
        conclude(pending, std::move(outcome));
        return;
    }
    // The worker writes the file and returns the outcome. The continuation, bound to this client,
    // then passes it to `conclude`.
    runInBackground(
        [write, outcome = std::move(outcome)]() mutable {
            write(outcome);
            return std::move(outcome);
        },
        this,
        [this, pending](
            RawOutcome written) mutable { conclude(std::move(pending), std::move(written)); });
}

void NetworkClient::conclude(std::shared_ptr<PendingRequest> pending, RawOutcome outcome)
{
    // A second arrival is ignored.
    if (pending->finished)
        return;
    // Cancelled while a download was being written: the caller asked for nothing more.
    if (pending->cancelled && !outcome.failure) {
        outcome.failure = NetworkFailure::cancellation();
        outcome.body.reset();
        outcome.response.reset();
    }
    pending->finished = true;
    // Deliveries always arrive in an event of their own, so this never runs inside cancel().
    auto handler = std::move(pending->handler);
    // The handler may lead to this client's destruction, so the signal is emitted only if the
    // client still exists afterwards.
    QPointer<NetworkClient> self(this);
    handler(std::move(outcome));
    if (self)
        Q_EMIT requestFinished();
}

// The type-erased typed request. `complete` maps the outcome first, whether or not anyone is
// waiting, and logs any decoding failure. Only then does it check the caller. It reports the error
// if there is one, otherwise the value, and otherwise `ClientError::object`.
NetworkClient::Request NetworkClient::sendDecodableErased(RequestSpec spec,
    const RequestDescription& description, QObject* context, QString typeName, AnyDecoder decode,
    std::optional<std::any> emptyValue,
    std::function<void(std::variant<std::any, Error>)> completion)
{
    QPointer<NetworkClient> self(this);
    const GuiThreadGuard caller(context);
    auto complete = [self, caller, completion = std::move(completion),
                        loggerInfo = description.loggerInfo,
                        typeName](const RawOutcome& outcome, std::optional<std::any> value) {
        if (!self)
            return;
        // Mapped even when nobody waits any more: the reply may renew the token or sign out.
        const auto error = self->mapError(outcome.body, outcome.response, outcome.failure);
        if (error) {
            if (const auto decodingError = NetworkFailure::decodingError(*error))
                Logger::logDecodingFailure(typeName, decodingError->description(), loggerInfo);
        }
        if (!caller.isAlive())
            return;
        if (error)
            completion(*error);
        else if (value)
            completion(std::move(*value));
        else
            completion(clientError(ClientError::object));
    };
    // Copied before `spec` is moved into `send`.
    const QByteArray method = spec.method;
    return send(std::move(spec),
        [self, caller, complete, emptyResponseCodes = description.emptyResponseCodes, typeName,
            decode = std::move(decode), emptyValue = std::move(emptyValue),
            method](RawOutcome outcome) {
            if (outcome.failure) {
                complete(outcome, std::nullopt);
                return;
            }
            // An empty body is acceptable for status 204 or 205, for a HEAD request, or for a code
            // the description lists. A 200 with an empty body and no listed code gives
            // `emptyResponse(true)`. A 204 for a type that declares no empty value gives
            // `emptyResponse(false)`.
            if (outcome.body.value_or(QByteArray()).isEmpty()) {
                const int status = outcome.response ? outcome.response->statusCode : 0;
                const bool emptyAllowed = status == 204 || status == 205 || method == "HEAD"
                    || emptyResponseCodes.contains(status);
                if (emptyAllowed && emptyValue) {
                    complete(outcome, emptyValue);
                } else {
                    outcome.failure = NetworkFailure::emptyResponse(!emptyAllowed);
                    complete(outcome, std::nullopt);
                }
                return;
            }
            // Nobody reads the value: the reply is only mapped, never decoded.
            if (!caller.isAlive()) {
                complete(outcome, std::nullopt);
                return;
            }
            // Small replies decode at once: a round trip through the pool costs more than they
            // do. Large replies decode on a worker thread; the GUI thread only hands them on.
            constexpr qsizetype inlineDecodingLimit = 64 * 1024;
            // A 10 KiB body decodes here, while a 200 KiB body goes to the worker thread.
            if (outcome.body->size() <= inlineDecodingLimit) {
                std::optional<std::any> value = decodeBody(decode, typeName, outcome);
                complete(outcome, std::move(value));
                return;
            }
            // Carries the possibly failed outcome and the value back together from the worker.
            struct Decoded
            {
                RawOutcome outcome;
                std::optional<std::any> value;
            };
            runInBackground(
                [decode, typeName, outcome = std::move(outcome)]() mutable {
                    std::optional<std::any> value = decodeBody(decode, typeName, outcome);
                    // A decoded body is not needed again; it is freed here rather than on the
                    // GUI thread, where returning tens of megabytes to the system takes a while.
                    if (!outcome.failure)
                        outcome.body.reset();
                    return Decoded { std::move(outcome), std::move(value) };
                },
                self.data(),
                [complete](Decoded decoded) { complete(decoded.outcome, decoded.value); });
        });
}

// The reply body is never read. If the client still exists, the mapping always runs; the
// completion runs only if its context is still alive, and it receives no error on success.
NetworkClient::Request NetworkClient::sendExpectingNoValue(
    RequestSpec spec, QObject* context, VoidCompletion completion)
{
    QPointer<NetworkClient> self(this);
    const GuiThreadGuard caller(context);
    return send(
        std::move(spec), [self, caller, completion = std::move(completion)](RawOutcome outcome) {
            if (!self)
                return;
            const auto error = self->mapError(outcome.body, outcome.response, outcome.failure);
            if (caller.isAlive())
                completion(error);
        });
}

// The public entry for requests whose answer is not read: it only converts the description into a
// spec.
NetworkClient::Request NetworkClient::send(
    const RequestDescription& description, QObject* context, VoidCompletion completion)
{
    return sendExpectingNoValue(requestSpec(description), context, std::move(completion));
}

// Any status other than 204 or 205 with an empty body is turned into `emptyResponse(true)` before
// mapping. On success the body is handed over, which is empty for a 204.
NetworkClient::Request NetworkClient::sendForData(const RequestDescription& description,
    QObject* context, std::function<void(NetworkResult<QByteArray>)> completion)
{
    QPointer<NetworkClient> self(this);
    const GuiThreadGuard caller(context);
    RequestSpec spec = requestSpec(description);
    // Raw data has a cap of its own, below that of model replies.
    spec.rawData = true;
    return send(std::move(spec),
        [self, caller, completion = std::move(completion)](RawOutcome outcome) {
            if (!self)
                return;
            const int status = outcome.response ? outcome.response->statusCode : 0;
            if (!outcome.failure && outcome.body.value_or(QByteArray()).isEmpty() && status != 204
                && status != 205)
                outcome.failure = NetworkFailure::emptyResponse(true);
            auto error = self->mapError(outcome.body, outcome.response, outcome.failure);
            if (!caller.isAlive())
                return;
            if (error)
                completion(NetworkResult<QByteArray>(std::in_place_index<1>, std::move(*error)));
            else
                completion(NetworkResult<QByteArray>(
                    std::in_place_index<0>, outcome.body.value_or(QByteArray())));
        });
}

// Sent on the API session, so it is adapted and logged. The file path is decided in `finish` from
// the final response, and the body is streamed into the private downloads folder until then.
NetworkClient::Request NetworkClient::download(const RequestDescription& description,
    DestinationRule destination, QObject* context, VoidCompletion completion)
{
    RequestSpec spec = requestSpec(description);
    spec.destination = std::move(destination);
    return sendExpectingNoValue(std::move(spec), context, std::move(completion));
}

// Sent on the plain session, so there is no interceptor and no logging. The body is streamed into
// the target's own folder whenever that folder can be created.
NetworkClient::Request NetworkClient::download(const QUrl& url, const Headers& headers,
    const QString& filePath, QObject* context, VoidCompletion completion)
{
    RequestSpec spec;
    spec.method = "GET";
    spec.url = url;
    spec.headers = headers;
    spec.plainSession = true;
    spec.downloadPath = filePath;
    return sendExpectingNoValue(std::move(spec), context, std::move(completion));
}

} // namespace Moxary
