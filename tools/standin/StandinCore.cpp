/*
 * Runs a local HTTP and WebSocket server that imitates the service for tests. start opens the
 * SQLite store, token signer and push hub, binds the listener, installs every route group and
 * loads the seed through reset. handle turns each request into a log record and an HttpCall, may
 * swap in a scripted reply, inflates gzip bodies and hands off to route. route matches a pattern,
 * enforces session or control-key access and runs the handler. Non-control requests are kept in a
 * bounded log whose entries are updated once the reply is known. reset restores the seed and
 * clears tokens, scripts, log, MFA state and push traffic between tests.
 */
#include "StandinCore.h"

#include "ConstantTime.h"
#include "Gzip.h"
#include "PushHub.h"
#include "SessionTokens.h"
#include "StandinHttpServer.h"
#include "StandinStore.h"
#include "StandinTcpServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

namespace Moxary::Standin {

Q_LOGGING_CATEGORY(lcStandin, "moxary.standin")

namespace {

// Turns the request method into the text used for logging, route matching and script keys. Methods
// not listed here become "OTHER", which no route registers.
QByteArray methodName(const QHttpServerRequest& request)
{
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QByteArrayLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QByteArrayLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QByteArrayLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QByteArrayLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QByteArrayLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QByteArrayLiteral("PATCH");
    default:
        return QByteArrayLiteral("OTHER");
    }
}

// Script keys use the decoded path with its leading "/", for example "POST /api/urls".
QString scriptKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

void writeReply(QHttpServerResponder& responder, const HttpReply& reply)
{
    // Content-Length always follows the actual body size, whatever the handler put in its headers.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader(
        QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    // A Content-Type in the explicit headers takes precedence over the reply's contentType field,
    // so the type is never written twice.
    bool hasContentType = false;
    for (const auto& [name, value] : reply.headers) {
        hasContentType = hasContentType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        responder.writeHeader(name, value);
    }
    if (!hasContentType && !reply.contentType.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    responder.writeBody(reply.body);
}

// Estimates the bytes an entry holds, for the log's byte bound. QString lengths are doubled
// because they count two-byte UTF-16 units, while QByteArray lengths already count bytes.
qsizetype recordSize(const RequestRecord& record)
{
    qsizetype size = record.method.size() + record.path.size() * 2 + record.encodedPath.size() * 2
        + record.query.size() * 2
        + record.rawBody.size() + record.body.size();
    for (const auto& [name, value] : record.headers)
        size += name.size() + value.size();
    return size;
}

HttpReply tooLarge(qsizetype limit)
{
    return HttpReply::error(413, QStringLiteral("Payload too large"),
        QStringLiteral("Request bodies are limited to %1 bytes.").arg(limit));
}

} // namespace

// The log is bounded both by entry count and by total size, as measured by recordSize.
StandinCore::StandinCore(StandinSettings settings)
    : m_settings(std::move(settings))
    , m_log(m_settings.logMaxEntries, m_settings.logMaxBytes, recordSize)
{ }

// Caps what the log keeps of a body. With a bound of 1024, a 5000-byte body is cut to 1024 bytes
// in both the raw and decoded copies, and the entry is marked truncated.
RequestRecord StandinCore::logged(RequestRecord record) const
{
    const qsizetype bound = m_settings.loggedBodyMaxBytes;
    if (record.rawBody.size() > bound || record.body.size() > bound) {
        record.truncated = true;
        record.rawBody.truncate(bound);
        record.body.truncate(bound);
    }
    return record;
}

StandinCore::~StandinCore()
{
    stop();
}

// Uses the port actually bound, so a configured port of 0 still yields a usable address once start
// has run.
QString StandinCore::origin() const
{
    return QStringLiteral("http://%1:%2").arg(m_settings.host).arg(m_port);
}

// The order matters: the store must be open before tokens and routes use it. The port must be
// known before reset loads the seed with origin(). Routes must be installed before any request can
// be handled.
bool StandinCore::start(QString* error, quint16* port)
{
    if (m_settings.seedDirectory.isEmpty())
        m_settings.seedDirectory = QStringLiteral(MOXARY_STANDIN_DEMO_SEED);
    QString databasePath = m_settings.databasePath;
    if (databasePath.isEmpty()) {
        // The temporary directory is kept as a member, so the database file lives as long as this
        // object.
        m_temporaryDirectory = std::make_unique<QTemporaryDir>();
        databasePath = m_temporaryDirectory->filePath(QStringLiteral("standin.sqlite"));
    }
    m_store = std::make_unique<StandinStore>();
    if (!m_store->open(databasePath, error))
        return false;
    m_tokens = std::make_unique<SessionTokens>(
        m_settings.tokenSigningKey, m_settings.tokenLifetimeSeconds);
    // The push hub is parented to this object, but stop deletes it explicitly so it is gone before
    // the server is torn down.
    m_push = new PushHub(
        m_settings.pushKey, m_settings.pushSecret, m_settings.activityTimeoutSeconds, this);
    m_push->setTrafficLimits(
        m_settings.logMaxEntries, m_settings.logMaxBytes, m_settings.loggedBodyMaxBytes);

    m_http = std::make_unique<StandinHttpServer>(*this);
    // Drains every pending WebSocket, since one signal may announce several connections.
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (m_http->hasPendingWebSocketConnections())
            m_push->accept(m_http->nextPendingWebSocketConnection());
    });
    // The listener enforces maxBodyBytes and reports each record it produces. Only non-control
    // records are logged, matching handle.
    auto* listener = new StandinTcpServer(
        m_http.get(), m_settings.maxBodyBytes, [this](const RequestRecord& record) {
            if (!record.path.startsWith(QLatin1String("/control/")))
                m_log.append(logged(record));
        });
    if (!listener->listen(QHostAddress(m_settings.host), m_settings.port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(m_settings.host)
                     .arg(m_settings.port)
                     .arg(listener->errorString());
        return false;
    }
    // The HTTP server is bound only after listen succeeds, so a failed start leaves it unbound.
    m_http->bind(listener);
    m_port = listener->serverPort();
    installServiceRoutes();
    installIdentityRoutes();
    installMultiFactorSetupRoutes();
    installFileRoutes();
    installUserContentRoutes();
    installBarrelRoutes();
    installBarrelActionRoutes();
    installOrganizationRoutes();
    installTagRoutes();
    installBarrelStyleRoutes();
    installSectionRoutes();
    installComponentSectionRoutes();
    installComponentUploadRoutes();
    installFlowRoutes();
    installNoteRoutes();
    installStyleRoutes();
    installScreenRoutes();
    installSnapshotRoutes();
    installComponentAnnotationRoutes();
    installScreenFlowPushRoutes();
    installScreenFlowRoutes();
    // This group checks controlApi itself and installs nothing when it is off.
    installWorkspacePushRoutes();
    installBarrelInspectorRoutes();
    installInspectorCardRoutes();
    installIntercomRoutes();
    if (m_settings.controlApi)
        installControlRoutes();
    if (m_settings.controlApi) {
        installUserChannelRoutes();
        installPushRoutes();
    }
    // reset loads the seed, which needs origin(), so it must follow the port assignment above.
    if (!reset(error))
        return false;
    *port = m_port;
    return true;
}

// Closes push connections first, then destroys the HTTP server and the hub. A second call finds
// m_push null and only resets an already empty server.
void StandinCore::stop()
{
    if (m_push)
        m_push->closeAll();
    m_http.reset();
    delete m_push;
    m_push = nullptr;
}

bool StandinCore::reset(QString* error)
{
    QString reason;
    // If the seed fails to load, nothing else is cleared and the caller gets the reason.
    if (!m_store->loadSeed(m_settings.seedDirectory, origin(), &reason)) {
        qCWarning(lcStandin) << "Loading the seed failed:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    // Revoked token ids, scripted replies, the log, pending grants, every MFA table and push
    // connections and traffic are all dropped, so each test starts from the seed alone.
    m_tokens->forgetRevocations();
    m_scripts.clear();
    m_log.clear();
    m_pendingGrants.clear();
    m_mfaKeys.clear();
    m_mfaTokens.clear();
    m_mfaRecoveryCodes.clear();
    m_mfaSetupRequired.clear();
    m_mfaPendingKeys.clear();
    m_push->closeAll();
    m_push->clearTraffic();
    return true;
}

// The socket is used only as the context of a delayed reply's timer.
void StandinCore::handle(
    const QHttpServerRequest& request, QHttpServerResponder&& responder, QTcpSocket* socket)
{
    RequestRecord record;
    record.method = methodName(request);
    record.path = request.url().path();
    record.encodedPath = request.url().path(QUrl::FullyEncoded);
    record.query = request.url().query();
    record.headers = request.headers();
    record.rawBody = request.body();
    record.body = record.rawBody;

    HttpCall call;
    call.method = record.method;
    call.path = record.path;
    call.query = QUrlQuery(request.url());
    call.headers = record.headers;
    call.body = record.rawBody;

    // Control requests carry the control key and are not what a test asks the log about.
    const bool control = record.path.startsWith(QLatin1String("/control/"));
    // The entry is appended before routing, so even a refused request appears. The optional index
    // lets the reply's status be filled in later.
    std::optional<qint64> logEntry;
    if (!control)
        logEntry = m_log.append(logged(record));

    // Refused before any script or route: such a body is never kept whole anywhere.
    if (call.body.size() > m_settings.maxBodyBytes) {
        // Checking the size before the script lookup means an oversized request never consumes a
        // scripted reply.
        const HttpReply reply = tooLarge(m_settings.maxBodyBytes);
        if (logEntry)
            m_log.modify(*logEntry, [&](RequestRecord& entry) { entry.status = reply.status; });
        writeReply(responder, reply);
        return;
    }

    std::optional<ScriptedReply> scripted;
    // Scripted replies are consumed first-in first-out per key. With times 2, the first call
    // leaves remaining at 1 and the second removes the entry; times 0 or less is removed after one
    // use.
    auto script = m_scripts.find(scriptKey(record.method, record.path));
    if (script != m_scripts.end() && !script->isEmpty()) {
        scripted = script->front().reply;
        if (--script->front().remaining <= 0)
            script->removeFirst();
    }

    // The call is copied into the lambda so that inflating its body works on a copy, and the
    // lambda can run later from the timer.
    auto answer = [this, call, scripted, logEntry](QHttpServerResponder& out) mutable {
        HttpReply reply;
        bool routed = true;
        // A scripted status of 0 supplies only a delay; the request is still routed normally.
        // Scripted replies leave routed true.
        if (scripted && scripted->status != 0) {
            reply.status = scripted->status;
            reply.body = scripted->body;
            reply.headers = scripted->headers;
        } else {
            const QByteArray encoding = call.header(QByteArrayLiteral("Content-Encoding"));
            if (encoding.compare("gzip", Qt::CaseInsensitive) == 0) {
                bool exceeded = false;
                // Inflation is capped at maxBodyBytes, so a small gzip body that expands past the
                // limit is answered 413 rather than inflated whole.
                if (auto inflated = Gzip::inflate(call.body, m_settings.maxBodyBytes, &exceeded)) {
                    call.body = std::move(*inflated);
                    reply = route(call, routed);
                } else if (exceeded) {
                    call.body.clear();
                    reply = tooLarge(m_settings.maxBodyBytes);
                } else {
                    reply = HttpReply::error(400, QStringLiteral("Bad request"),
                        QStringLiteral("The body is not a valid gzip stream."));
                }
            } else if (!encoding.isEmpty()
                && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
                // Any encoding other than gzip or identity is answered 415 without routing.
                reply = HttpReply::error(415, QStringLiteral("Unsupported encoding"),
                    QStringLiteral("Only gzip request bodies are accepted."));
            } else {
                reply = route(call, routed);
            }
        }
        if (logEntry) {
            // Updates the entry logged before routing with the final status, the routed flag and
            // the decoded body. A gzip request is therefore logged with its inflated body, cut to
            // loggedBodyMaxBytes.
            m_log.modify(*logEntry, [&](RequestRecord& entry) {
                entry.status = reply.status;
                entry.routed = routed;
                // A refused body is never kept whole, so its entry is never complete.
                entry.truncated = entry.truncated || reply.status == 413
                    || call.body.size() > m_settings.loggedBodyMaxBytes;
                entry.body = call.body.left(m_settings.loggedBodyMaxBytes);
            });
        }
        writeReply(out, reply);
    };
    if (scripted && scripted->delayMilliseconds > 0) {
        // The responder writes to the socket; the timer is tied to the socket so that a client
        // that gave up (and closed) never gets written to.
        auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
        // The responder is move-only, so it is held through a shared pointer to make the timer's
        // functor copyable.
        QTimer::singleShot(
            scripted->delayMilliseconds, socket, [pending, answer]() mutable { answer(*pending); });
        return;
    }
    answer(responder);
}

// Sets routed to false only when no pattern matches, so the log can tell unrouted requests from
// handler errors.
HttpReply StandinCore::route(HttpCall& call, bool& routed)
{
    // Patterns are written without the leading "/".
    const QString path = call.path.mid(1);
    // The path without its leading "/", for example "api/urls" for "/api/urls".
    const auto match = m_router.match(call.method, path);
    if (!match) {
        routed = false;
        // If the path matches under other methods, the reply is 405 and the Allow header lists
        // them, for example "GET, PUT". Otherwise it is 404.
        const QList<QByteArray> allowed = m_router.methods(path);
        if (!allowed.isEmpty()) {
            HttpReply reply = HttpReply::error(405, QStringLiteral("Method not allowed"),
                QStringLiteral("%1 takes no %2.").arg(call.path, QString::fromLatin1(call.method)));
            reply.headers.append({ QByteArrayLiteral("Allow"), allowed.join(", ") });
            return reply;
        }
        qCWarning(lcStandin).noquote() << "No route for" << call.method << call.path;
        return HttpReply::error(404, QStringLiteral("Not found"),
            QStringLiteral("No route for %1 %2").arg(QString::fromLatin1(call.method), call.path));
    }
    routed = true;
    call.parameters = match->parameters;

    QByteArray renewed;
    // Session routes need a valid token. Control routes need the control key only when one is
    // configured; with an empty key they are open.
    if (match->access == Router::Access::Session) {
        if (auto refusal = checkSession(call, renewed))
            return *refusal;
    } else if (match->access == Router::Access::Control && !m_settings.controlKey.isEmpty()
        && !equalInConstantTime(
            call.header(QByteArrayLiteral("Moxary-Control-Key")), m_settings.controlKey)) {
        return HttpReply::error(403, QStringLiteral("Forbidden"),
            QStringLiteral("The control API needs the right \"Moxary-Control-Key\"."));
    }
    HttpReply reply;
    // Any std::exception from a handler becomes a 500 reply whose message is the exception text.
    try {
        reply = (*match->handler)(call);
    } catch (const std::exception& exception) {
        // A store failure must not take the whole stand-in down with it.
        qCWarning(lcStandin) << "Handling" << call.method << call.path
                             << "failed:" << exception.what();
        reply = HttpReply::error(
            500, QStringLiteral("Internal error"), QString::fromUtf8(exception.what()));
    }
    // A renewed token is attached to whatever the handler returned, error replies included.
    if (!renewed.isEmpty())
        reply.headers.append({ QByteArrayLiteral("Moxary-Token"), renewed });
    return reply;
}

// Returns a refusal, or fills the call's user and token ids and possibly a renewed token. An empty
// token is answered "Session expired". A token that fails with the invalid rejection, or one that
// verifies but names a missing user, is answered "Invalid token". Any other verification failure
// is answered "Session expired".
std::optional<HttpReply> StandinCore::checkSession(HttpCall& call, QByteArray& renewed) const
{
    const QByteArray token = call.header(QByteArrayLiteral("Moxary-Token"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Starts as invalid; a failed verify that reports a different rejection is answered as
    // expired.
    SessionTokens::Rejection rejection = SessionTokens::Rejection::invalid;
    const auto claims = token.isEmpty() ? std::nullopt : m_tokens->verify(token, now, &rejection);
    // A well-signed token of a user who is gone is no more ours than a forged one.
    const bool forged = claims ? m_store->record(QStringLiteral("user"), claims->userId).isEmpty()
                               : !token.isEmpty() && rejection == SessionTokens::Rejection::invalid;
    if (forged)
        return HttpReply::error(401, QStringLiteral("Invalid token"),
            QStringLiteral("The session token is not valid. Please log in again."));
    if (!claims)
        return HttpReply::error(401, QStringLiteral("Session expired"),
            QStringLiteral("Your session has expired. Please log in again."));
    call.userId = claims->userId;
    call.tokenId = claims->tokenId;
    // With a renewal window of 300 s, a token expiring in 120 s gets a fresh one, while one
    // expiring in 600 s does not.
    if (claims->expiresAt - now < m_settings.tokenRenewalWindowSeconds)
        renewed = m_tokens->issue(claims->userId, now);
    return std::nullopt;
}

// Returns an empty array for an unknown user. Otherwise it issues a token with the given lifetime,
// or the default when none is given.
QByteArray StandinCore::issueToken(
    const QString& userId, std::optional<qint64> lifetimeSeconds) const
{
    if (m_store->record(QStringLiteral("user"), userId).isEmpty())
        return {};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return lifetimeSeconds ? m_tokens->issue(userId, now, *lifetimeSeconds)
                           : m_tokens->issue(userId, now);
}

// Appends to the queue for that method and path, so several scripts for one key are served in
// order.
void StandinCore::scriptReply(
    const QByteArray& method, const QString& path, const ScriptedReply& reply, int times)
{
    m_scripts[scriptKey(method, path)].append({ reply, times });
}

void StandinCore::trigger(const QString& channel, const QString& event, const QByteArray& data,
    const QString& exceptSocketId)
{
    m_push->trigger(channel, event, data, exceptSocketId);
}

QStringList StandinCore::pushTraffic() const
{
    return m_push->traffic();
}

QStringList StandinCore::subscribers(const QString& channel) const
{
    return m_push->subscribers(channel);
}

QByteArray StandinCore::record(const QString& kind, const QString& id) const
{
    return m_store->record(kind, id);
}

// Decides whether a user may subscribe to a private channel. For "private-project@p1", the rest is
// "project@p1", the kind is "project" and the id is "p1", which is checked through the store's
// membership. A user channel matches only its own id. "private-@x" (an empty kind), public
// channels and other kinds are refused.
bool StandinCore::mayHear(const QString& userId, const QString& channel) const
{
    if (!channel.startsWith(QLatin1String("private-")))
        return false;
    // 8 is the length of "private-".
    const QString rest = channel.mid(8);
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return false;
    const QString kind = rest.left(at);
    const QString id = rest.mid(at + 1);
    if (kind == QLatin1String("user"))
        return id == userId;
    if (kind == QLatin1String("project") || kind == QLatin1String("styleguide")
        || kind == QLatin1String("organization"))
        return m_store->isMember(kind, id, userId);
    return false;
}

// Sends a write's event to everyone on the channel. The writer's Moxary-Socket-Id is passed as the
// socket to leave out, and an absent header gives an empty id.
void StandinCore::pushWrite(const HttpCall& call, const QString& channel, const QString& event,
    const QJsonObject& parameters, const QJsonValue& body)
{
    const QJsonObject data { { QStringLiteral("params"), parameters },
        { QStringLiteral("body"), body } };
    m_push->trigger(channel, event, QJsonDocument(data).toJson(QJsonDocument::Compact),
        QString::fromUtf8(call.header(QByteArrayLiteral("Moxary-Socket-Id"))));
}

} // namespace Moxary::Standin
