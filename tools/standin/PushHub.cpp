/*
 * Serves a websocket push protocol to clients. accept checks the path key, the protocol query and
 * any configured refusal code, then gives each connection a socket id and an established message.
 * Each text frame goes to receive, which logs it, parses it and dispatches ping, subscribe and
 * unsubscribe; subscribe checks HMAC signatures for private channels. trigger fans events out to
 * subscribed connections. Connections are owned as unique_ptrs in m_connections, sockets are
 * parented to the hub, and a disconnect erases the entry.
 */
#include "PushHub.h"

#include "ConstantTime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebSocket>

namespace Moxary::Standin {

namespace {

// Close and error codes of the protocol.
constexpr int applicationDoesNotExist = 4001;
constexpr int unsupportedProtocol = 4007;
constexpr int genericClientError = 4200;

// Compact JSON text, used for whole frames and for data fields the protocol sends as text.
QString text(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Each entry counts two bytes per UTF-16 code unit, so an 8192-character frame counts as 16384
// bytes.
BoundedLog<QString> trafficLog(qsizetype maxEntries, qsizetype maxBytes)
{
    return BoundedLog<QString>(
        maxEntries, maxBytes, [](const QString& frame) { return frame.size() * 2; });
}

} // namespace

// Traffic keeps up to 2000 frames within 16 MiB, each cut to 8192 characters; the connection log
// keeps 4000 lines within 1 MiB.
PushHub::PushHub(QByteArray key, QByteArray secret, int activityTimeoutSeconds, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_secret(std::move(secret))
    , m_activityTimeoutSeconds(activityTimeoutSeconds)
    , m_traffic(trafficLog(2000, 16 * 1024 * 1024))
    , m_maxFrameCharacters(8 * 1024)
    , m_connectionLog(trafficLog(4000, 1024 * 1024))
{
    // Log lines are stamped with the time elapsed since the hub was built.
    m_clock.start();
}

void PushHub::setTrafficLimits(
    qsizetype maxEntries, qsizetype maxBytes, qsizetype maxFrameCharacters)
{
    // Replacing the log drops every traffic entry kept so far and restarts its sequence numbers.
    m_traffic = trafficLog(maxEntries, maxBytes);
    m_maxFrameCharacters = maxFrameCharacters;
}

PushHub::~PushHub()
{
    closeAll();
}

// The expected auth for a private channel is the key, a colon and the hex HMAC-SHA256 of
// "socketId:channel" under the secret. Socket 3.4821907 on channel private-a, for example, signs
// "3.4821907:private-a".
QByteArray PushHub::signature(const QString& socketId, const QString& channel) const
{
    const QByteArray message = (socketId + QLatin1Char(':') + channel).toUtf8();
    return m_key + ':'
        + QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256).toHex();
}

// Accepts one to sixteen digits, a dot and one to sixteen digits, the shape of the ids that accept
// makes.
bool PushHub::isValidSocketId(const QString& socketId)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,16}\\.\\d{1,16}$"));
    return pattern.match(socketId).hasMatch();
}

void PushHub::accept(std::unique_ptr<QWebSocket> owned)
{
    // Ownership passes to the hub as Qt parent, so the socket lives until deleteLater runs or the
    // hub is destroyed.
    QWebSocket* socket = owned.release();
    socket->setParent(this);
    const QUrl url = socket->requestUrl();
    const QStringList segments = url.path().split(QLatin1Char('/'));
    // "/app/{key}" splits into "", "app", key.
    if (segments.size() != 3 || segments[1] != QLatin1String("app")
        || segments[2].toUtf8() != m_key) {
        sendError(
            socket, QStringLiteral("Application key not recognised"), applicationDoesNotExist);
        socket->close(static_cast<QWebSocketProtocol::CloseCode>(applicationDoesNotExist),
            QStringLiteral("Application key not recognised"));
        socket->deleteLater();
        return;
    }
    const QString protocol = QUrlQuery(url).queryItemValue(QStringLiteral("protocol"));
    // An absent protocol is allowed, but any given value below 7 is refused, including text that
    // toInt turns into 0.
    if (!protocol.isEmpty() && protocol.toInt() < 7) {
        sendError(socket, QStringLiteral("Unsupported protocol version"), unsupportedProtocol);
        socket->close(static_cast<QWebSocketProtocol::CloseCode>(unsupportedProtocol),
            QStringLiteral("Unsupported protocol version"));
        socket->deleteLater();
        return;
    }

    // A nonzero refusal code makes every new handshake fail with that code and leaves a line in
    // the connection log.
    if (m_refusedHandshakeCode != 0) {
        m_connectionLog.append(
            QStringLiteral("%1 refused %2").arg(m_clock.elapsed()).arg(m_refusedHandshakeCode));
        sendError(socket, QStringLiteral("Connection refused"), m_refusedHandshakeCode);
        socket->close(static_cast<QWebSocketProtocol::CloseCode>(m_refusedHandshakeCode),
            QStringLiteral("Connection refused"));
        socket->deleteLater();
        return;
    }

    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    // The id is a running counter, a dot and a random number in [1000000, 9999999), such as
    // 0.4821907.
    connection->socketId = QStringLiteral("%1.%2")
                               .arg(m_nextSocketNumber++)
                               .arg(QRandomGenerator::global()->bounded(1000000, 9999999));
    // raw stays valid while its unique_ptr is in m_connections, and only the disconnected handler
    // or a bulk close removes it.
    Connection* raw = connection.get();
    m_connections.push_back(std::move(connection));

    connect(socket, &QWebSocket::textMessageReceived, this,
        [this, raw](const QString& message) { receive(raw, message); });
    // Erasing the entry deletes the Connection, while the socket is only scheduled for deletion
    // because this runs inside its own signal.
    connect(socket, &QWebSocket::disconnected, this, [this, raw] {
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            if (it->get() == raw) {
                raw->socket->deleteLater();
                m_connections.erase(it);
                break;
            }
        }
    });

    m_connectionLog.append(QStringLiteral("%1 accepted %2").arg(m_clock.elapsed()).arg(raw->socketId));
    const QJsonObject established { { QStringLiteral("socket_id"), raw->socketId },
        { QStringLiteral("activity_timeout"), m_activityTimeoutSeconds } };
    // The established data goes out as JSON text, not as a nested object.
    send(socket,
        { { QStringLiteral("event"), QStringLiteral("pusher:connection_established") },
            { QStringLiteral("data"), text(established) } });
}

void PushHub::receive(Connection* connection, const QString& message)
{
    // Every frame is logged before parsing, malformed ones included, prefixed with the socket id
    // and cut to m_maxFrameCharacters.
    m_traffic.append(connection->socketId + QLatin1Char(' ') + message.left(m_maxFrameCharacters));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        sendError(connection->socket, QStringLiteral("Malformed message"), genericClientError);
        return;
    }
    const QJsonObject object = document.object();
    const QString event = object.value(QStringLiteral("event")).toString();
    // The data of protocol events may come as an object or as its JSON text.
    QJsonObject data = object.value(QStringLiteral("data")).toObject();
    // Data given as text is parsed again; text that is not an object leaves data empty.
    if (object.value(QStringLiteral("data")).isString())
        data = QJsonDocument::fromJson(object.value(QStringLiteral("data")).toString().toUtf8())
                   .object();

    if (event == QLatin1String("pusher:ping")) {
        // While pongs are muted, pings get no answer at all.
        if (m_pongsMuted)
            return;
        send(connection->socket,
            { { QStringLiteral("event"), QStringLiteral("pusher:pong") },
                { QStringLiteral("data"), QStringLiteral("{}") } });
    } else if (event == QLatin1String("pusher:pong")) {
        // An answer to a ping; nothing to do.
    } else if (event == QLatin1String("pusher:subscribe")) {
        subscribe(connection, data);
    } else if (event == QLatin1String("pusher:unsubscribe")) {
        // Unsubscribing from a channel never joined is ignored silently.
        connection->channels.remove(data.value(QStringLiteral("channel")).toString());
    } else {
        // Client events are not enabled for this application.
        sendError(connection->socket, QStringLiteral("Unsupported event %1").arg(event),
            genericClientError);
    }
}

void PushHub::subscribe(Connection* connection, const QJsonObject& data)
{
    const QString channel = data.value(QStringLiteral("channel")).toString();
    // Refusals go out as subscription error events with an AuthError detail, and the connection
    // stays open.
    auto refuse = [&](const QString& reason, int status) {
        const QJsonObject detail { { QStringLiteral("type"), QStringLiteral("AuthError") },
            { QStringLiteral("error"), reason }, { QStringLiteral("status"), status } };
        send(connection->socket,
            { { QStringLiteral("event"), QStringLiteral("pusher:subscription_error") },
                { QStringLiteral("channel"), channel }, { QStringLiteral("data"), text(detail) } });
    };
    // A missing or non-string channel reads as empty and gets a generic client error.
    if (channel.isEmpty()) {
        sendError(connection->socket, QStringLiteral("Subscription without a channel"),
            genericClientError);
        return;
    }
    if (channel.startsWith(QLatin1String("presence-"))) {
        refuse(QStringLiteral("Presence channels are not offered"), 403);
        return;
    }
    if (channel.startsWith(QLatin1String("private-"))) {
        const QByteArray auth = data.value(QStringLiteral("auth")).toString().toUtf8();
        // The constant-time comparison keeps the reply time from showing how much of the signature
        // matched.
        if (!equalInConstantTime(auth, signature(connection->socketId, channel))) {
            refuse(QStringLiteral("Invalid signature for channel %1").arg(channel), 401);
            return;
        }
    }
    // Public channels need no auth, and subscribing again still answers with success.
    connection->channels.insert(channel);
    send(connection->socket,
        { { QStringLiteral("event"), QStringLiteral("pusher_internal:subscription_succeeded") },
            { QStringLiteral("channel"), channel },
            { QStringLiteral("data"), QStringLiteral("{}") } });
}

// The data is delivered as text. Only connections subscribed to the channel receive it, and
// exceptSocketId skips one of them.
void PushHub::trigger(const QString& channel, const QString& event, const QByteArray& data,
    const QString& exceptSocketId)
{
    const QJsonObject message { { QStringLiteral("event"), event },
        { QStringLiteral("channel"), channel },
        { QStringLiteral("data"), QString::fromUtf8(data) } };
    for (const auto& connection : m_connections) {
        if (connection->channels.contains(channel) && connection->socketId != exceptSocketId)
            send(connection->socket, message);
    }
}

QStringList PushHub::subscribers(const QString& channel) const
{
    QStringList result;
    for (const auto& connection : m_connections) {
        if (connection->channels.contains(channel))
            result.append(connection->socketId);
    }
    return result;
}

// Signals are detached first, so the disconnected handler cannot erase entries while this loop
// walks m_connections; the list is cleared once afterwards. Returns how many connections were
// dropped.
int PushHub::dropAll(int code)
{
    const int dropped = static_cast<int>(m_connections.size());
    for (const auto& connection : m_connections) {
        connection->socket->disconnect(this);
        sendError(connection->socket, QStringLiteral("Connection dropped"), code);
        connection->socket->close(static_cast<QWebSocketProtocol::CloseCode>(code),
            QStringLiteral("Connection dropped"));
        connection->socket->deleteLater();
    }
    m_connections.clear();
    return dropped;
}

// Counts the connections subscribed to each channel; channels with no subscribers are absent.
QHash<QString, int> PushHub::subscriberCounts() const
{
    QHash<QString, int> counts;
    for (const auto& connection : m_connections) {
        for (const QString& channel : connection->channels)
            ++counts[channel];
    }
    return counts;
}

// Same as dropAll but without an error frame, closing with the default code.
void PushHub::closeAll()
{
    for (const auto& connection : m_connections) {
        connection->socket->disconnect(this);
        connection->socket->close();
        connection->socket->deleteLater();
    }
    m_connections.clear();
}

void PushHub::send(QWebSocket* socket, const QJsonObject& message)
{
    socket->sendTextMessage(text(message));
}

// Error data is a nested object here, unlike the text data that other events carry.
void PushHub::sendError(QWebSocket* socket, const QString& message, int code)
{
    const QJsonObject data { { QStringLiteral("message"), message },
        { QStringLiteral("code"), code } };
    send(socket,
        { { QStringLiteral("event"), QStringLiteral("pusher:error") },
            { QStringLiteral("data"), data } });
}

} // namespace Moxary::Standin
