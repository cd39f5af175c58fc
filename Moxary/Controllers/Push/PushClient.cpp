/*
 * A WebSocket client for the Pusher protocol. connect opens a socket, and receive parses each
 * frame. The greeting records the socket id, sets the connected state and subscribes every
 * registered channel. Other events go to every bound callback. closed sorts the close code into
 * fatal, reconnect now or reconnect with backoff. An activity timer sends pings, and a pong timer
 * aborts a connection that stays silent. Each dropped socket bumps a generation counter, so
 * authorisation answers and subscription loops from an older connection are ignored.
 */
#include "PushClient.h"

#include <Moxary/Controllers/Logging/Logger.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace Moxary {

namespace {

constexpr int protocolVersion = 7;

enum class CodeClass { fatal, reconnectLater, reconnectNow, other };

// Close codes 4000–4099 stop for good, 4100–4199 wait with backoff and 4200–4299 come back at
// once. Any other code, including a normal 1000, falls under other and also waits with backoff.
CodeClass classify(int code)
{
    if (code >= 4000 && code <= 4099)
        return CodeClass::fatal;
    if (code >= 4100 && code <= 4199)
        return CodeClass::reconnectLater;
    if (code >= 4200 && code <= 4299)
        return CodeClass::reconnectNow;
    return CodeClass::other;
}

// The data of an event as text: the protocol sends it as a JSON string, some servers as the
// object itself.
std::optional<QString> dataText(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A scalar is wrapped in an array so QJsonDocument can serialise it, then the brackets are cut
    // off: 5 becomes "[5]" and then "5".
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

QJsonObject dataObject(const QJsonValue& value)
{
    if (value.isObject())
        return value.toObject();
    // String data is parsed as JSON, and a string that is not a JSON object gives an empty object,
    // so fields such as socket_id then read as empty.
    return QJsonDocument::fromJson(value.toString().toUtf8()).object();
}

} // namespace

QString pushConnectionStateName(PushConnectionState state)
{
    switch (state) {
    case PushConnectionState::connecting:
        return QStringLiteral("connecting");
    case PushConnectionState::connected:
        return QStringLiteral("connected");
    case PushConnectionState::disconnecting:
        return QStringLiteral("disconnecting");
    case PushConnectionState::disconnected:
        return QStringLiteral("disconnected");
    case PushConnectionState::reconnecting:
        return QStringLiteral("reconnecting");
    }
    // Reached only for a value outside the enumerators listed above.
    return QStringLiteral("unknown");
}

// The activity timeout starts from the options and may be shortened later by the server's
// greeting.
PushClient::PushClient(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_activityTimeout(m_options.activityTimeoutMilliseconds)
    , m_random(QRandomGenerator::global()->generate())
{
    m_activityTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    // The ping goes out only after a full timeout with no frame, because receive restarts this
    // timer and stops the pong timer on every accepted frame.
    QObject::connect(&m_activityTimer, &QTimer::timeout, this, [this] {
        sendFrame(QStringLiteral("pusher:ping"), {});
        m_pongTimer.start(m_options.pongTimeoutMilliseconds);
    });
    QObject::connect(&m_pongTimer, &QTimer::timeout, this, [this] {
        Logger::log(Logger::Level::warning, QStringLiteral("Pusher connection did not answer a ping"));
        // A silent connection is as good as lost: start over.
        m_closingCode = 4201;
        if (m_socket)
            m_socket->abort();
    });
    // A coarse timer may fire up to 5 % early, and a reconnection must never come before its wait.
    m_reconnectTimer.setTimerType(Qt::PreciseTimer);
    // The flag is checked again when the timer fires, so a reconnection wait that ends after the
    // client stopped wanting a connection opens nothing.
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_wantsConnection)
            open();
    });
}

PushClient::~PushClient()
{
    // Clearing the wish first means nothing started during teardown reconnects.
    m_wantsConnection = false;
    dropSocket();
}

QUrl PushClient::url() const
{
    QUrl url;
    url.setScheme(m_options.useTLS ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(m_options.host);
    url.setPort(m_options.port);
    url.setPath(QStringLiteral("/app/") + m_options.key);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("protocol"), QString::number(protocolVersion));
    query.addQueryItem(QStringLiteral("client"), QStringLiteral("moxary-qt"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral(MOXARY_VERSION));
    url.setQuery(query);
    return url;
}

void PushClient::connect()
{
    m_wantsConnection = true;
    // An open socket or a pending reconnection already serves the request; only a fresh start
    // resets the backoff.
    if (m_socket || m_reconnectTimer.isActive())
        return;
    m_failedAttempts = 0;
    m_lastDelay = 0;
    open();
}

void PushClient::disconnect()
{
    m_wantsConnection = false;
    m_reconnectTimer.stop();
    // A client that is already idle emits no state change.
    if (m_state == PushConnectionState::disconnected && !m_socket)
        return;
    setState(PushConnectionState::disconnecting);
    dropSocket();
    setState(PushConnectionState::disconnected);
}

void PushClient::dropSocket()
{
    m_activityTimer.stop();
    m_pongTimer.stop();
    // Bumping the generation makes pending authorisation answers and any resubscription loop of
    // the old connection give up.
    ++m_connectionGeneration;
    m_socketId.reset();
    // Channels stay registered but lose their confirmation, and the next greeting subscribes them
    // again.
    for (const auto& channel : std::as_const(m_channels))
        channel->isSubscribed = false;
    m_pendingAuthorizations = 0;
    if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
        // The socket's signals are detached before the abort so closing it cannot call back into
        // closed, and deleteLater allows this to run inside one of the socket's own signals.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void PushClient::setState(PushConnectionState state)
{
    if (state == m_state)
        return;
    const PushConnectionState previous = std::exchange(m_state, state);
    Q_EMIT connectionStateChanged(previous, state);
}

void PushClient::open()
{
    // Any earlier socket is dropped first, and the remembered closing code is cleared so an old
    // reason cannot steer the new connection.
    dropSocket();
    m_closingCode.reset();
    setState(PushConnectionState::connecting);
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Frames a little over the cap are read and dropped, keeping the connection; the socket's own
    // limit, further up, bounds what is buffered at all (it closes the connection, which then
    // starts over).
    const auto hardLimit = static_cast<quint64>(m_options.maxFrameBytes) * 4;
    // With maxFrameBytes at 1,000,000, the socket accepts messages up to 4,000,000 bytes, and
    // receive drops those over 1,000,000 characters.
    m_socket->setMaxAllowedIncomingMessageSize(hardLimit);
    m_socket->setMaxAllowedIncomingFrameSize(hardLimit);
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, &PushClient::receive);
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this, [] {
        Logger::log(Logger::Level::error, QStringLiteral("Pusher sent a binary frame; dropped"));
    });
    QObject::connect(m_socket, &QWebSocket::disconnected, this, &PushClient::closed);
    // A connection that never opened may report only its error.
    QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket = m_socket] {
        QTimer::singleShot(0, this, [this, socket] {
            if (m_socket == socket && socket->state() == QAbstractSocket::UnconnectedState)
                closed();
        });
    });
    m_socket->open(url());
}

void PushClient::closed()
{
    if (!m_socket)
        return;
    // Both the close code and the socket id are read before dropSocket clears them.
    const int closeCode = m_socket->closeCode();
    const int code = m_closingCode.value_or(closeCode);
    const bool wasConnected = m_socketId.has_value();
    dropSocket();
    // A close that was asked for, or automatic reconnection turned off, ends in disconnected
    // without a retry.
    if (!m_wantsConnection || !m_options.automaticReconnection) {
        setState(PushConnectionState::disconnected);
        return;
    }
    switch (classify(code)) {
    case CodeClass::fatal:
        Logger::log(Logger::Level::error,
            QStringLiteral("Pusher refused the connection for good with code %1").arg(code));
        // After a fatal code the client stays down until connect is called again.
        m_wantsConnection = false;
        setState(PushConnectionState::disconnected);
        return;
    case CodeClass::reconnectNow:
        // Only a connection that worked comes back at once; a refusal at the door waits.
        scheduleReconnect(wasConnected ? 0 : nextBackoff());
        return;
    case CodeClass::reconnectLater:
    case CodeClass::other:
        scheduleReconnect(nextBackoff());
        return;
    }
}

int PushClient::nextBackoff()
{
    // With a base of 1000 ms, attempt 0 waits 1000 ms plus up to 250 ms, and attempt 3 waits 8000
    // ms plus up to 2000 ms. Each wait is then capped, and the exponent stops growing at 16.
    const int exponent = std::min(m_failedAttempts, 16);
    ++m_failedAttempts;
    const qint64 raw = qint64(m_options.reconnectBaseMilliseconds) << exponent;
    const qint64 jitter = std::uniform_int_distribution<qint64>(0, raw / 4)(m_random);
    const int delay = static_cast<int>(
        std::min<qint64>(m_options.reconnectCapMilliseconds, raw + jitter));
    // Keeping the largest delay so far stops the jitter from shortening a wait once the exponent
    // or the cap stops growth, until a greeting or a fresh connect resets it.
    m_lastDelay = std::max(m_lastDelay, delay);
    return m_lastDelay;
}

void PushClient::scheduleReconnect(int delayMilliseconds)
{
    // The state stays reconnecting while the timer waits, and the timer's handler then calls open.
    setState(PushConnectionState::reconnecting);
    m_reconnectTimer.start(delayMilliseconds);
}

void PushClient::handleErrorCode(int code)
{
    // The server closes the socket after the error; remember why, for the reconnection.
    if (code >= 4000 && code <= 4299)
        m_closingCode = code;
}

void PushClient::receive(const QString& text)
{
    // Sizes are counted in UTF-16 characters, and an oversized frame returns before the activity
    // timer restarts, so it does not count as activity.
    if (text.size() > m_options.maxFrameBytes) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Pusher frame of %1 characters is over the limit; dropped").arg(text.size()));
        return;
    }
    // Any frame within the limit counts as activity, even one that then fails to parse, and it
    // cancels a pending pong wait.
    m_activityTimer.start(m_activityTimeout);
    m_pongTimer.stop();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        Logger::log(Logger::Level::error, QStringLiteral("Pusher sent a frame that is not a JSON object; dropped"),
            parseError.errorString());
        return;
    }
    const QJsonObject frame = document.object();
    const QJsonValue name = frame.value(QStringLiteral("event"));
    if (!name.isString()) {
        Logger::log(Logger::Level::error, QStringLiteral("Pusher sent a frame without an event name; dropped"));
        return;
    }
    PushClientEvent event;
    event.name = name.toString();
    if (frame.value(QStringLiteral("channel")).isString())
        event.channelName = frame.value(QStringLiteral("channel")).toString();
    event.data = dataText(frame.value(QStringLiteral("data")));

    if (event.name == QLatin1String("pusher:connection_established")) {
        const QJsonObject data = dataObject(frame.value(QStringLiteral("data")));
        const QString socketId = data.value(QStringLiteral("socket_id")).toString();
        if (socketId.isEmpty()) {
            Logger::log(Logger::Level::error, QStringLiteral("Pusher greeting without a socket id; dropped"));
            return;
        }
        // The server announces seconds and the option is in milliseconds, and the shorter of the
        // two wins. An announced 120 with a 60000 option gives 60000, 30 gives 30000, and a
        // missing or 0 value keeps the option.
        const int announced = data.value(QStringLiteral("activity_timeout")).toInt(0) * 1000;
        m_activityTimeout = announced > 0 ? std::min(announced, m_options.activityTimeoutMilliseconds)
                                          : m_options.activityTimeoutMilliseconds;
        m_activityTimer.start(m_activityTimeout);
        m_socketId = socketId;
        // A completed greeting counts as success and resets the backoff.
        m_failedAttempts = 0;
        m_lastDelay = 0;
        // The state change comes first: its observer may renew authorisations that the
        // subscriptions below wait for.
        setState(PushConnectionState::connected);
        const quint64 generation = m_connectionGeneration;
        // The loop walks a copy because subscribing can change the map. It stops when the
        // connection changes and skips channels removed or replaced meanwhile.
        const auto channels = m_channels.values();
        for (const auto& channel : channels) {
            if (generation != m_connectionGeneration)
                break;
            if (m_channels.value(channel->name) == channel)
                subscribeOnWire(channel);
        }
        // The greeting itself is not delivered to bound callbacks, and neither are errors, pings
        // or pongs.
        return;
    }
    if (event.name == QLatin1String("pusher:error")) {
        const QJsonObject data = dataObject(frame.value(QStringLiteral("data")));
        const QJsonValue code = data.value(QStringLiteral("code"));
        Logger::log(Logger::Level::error,
            QStringLiteral("Pusher error %1: %2")
                .arg(code.isDouble() ? QString::number(code.toInt()) : QStringLiteral("without code"),
                    Logger::sanitizedText(data.value(QStringLiteral("message")).toString())));
        if (code.isDouble())
            handleErrorCode(code.toInt());
        return;
    }
    if (event.name == QLatin1String("pusher:ping")) {
        sendFrame(QStringLiteral("pusher:pong"), {});
        return;
    }
    if (event.name == QLatin1String("pusher:pong"))
        return;
    if (event.name == QLatin1String("pusher_internal:subscription_succeeded")) {
        if (event.channelName) {
            if (const auto channel = m_channels.value(*event.channelName))
                channel->isSubscribed = true;
        }
        // The channel is marked confirmed and the internal event is delivered under its public
        // name. A subscription error is reported for known channels and then also delivered.
        event.name = QStringLiteral("pusher:subscription_succeeded");
    } else if (event.name == QLatin1String("pusher:subscription_error")) {
        if (event.channelName && m_channels.contains(*event.channelName))
            Q_EMIT subscriptionFailed(*event.channelName, event.data, QStringLiteral("The service refused the channel"));
    }
    deliver(event);
}

void PushClient::deliver(const PushClientEvent& event)
{
    // A callback may unbind the others; walk a copy of the ids.
    std::vector<int> ids;
    // The ids are copied first: callbacks unbound during the walk are skipped, and callbacks bound
    // during it do not see this event.
    for (const auto& [id, callback] : m_callbacks)
        ids.push_back(id);
    for (const int id : ids) {
        const auto found = m_callbacks.find(id);
        if (found != m_callbacks.end())
            found->second(event);
    }
}

std::shared_ptr<PushClientChannel> PushClient::subscribe(const QString& channelName)
{
    // A second subscribe to the same name returns the existing channel and sends no second frame.
    if (const auto existing = m_channels.value(channelName))
        return existing;
    auto channel = std::make_shared<PushClientChannel>(PushClientChannel { channelName, false });
    m_channels.insert(channelName, channel);
    // Without a connection, the channel waits for the next greeting, which subscribes every
    // registered channel.
    if (m_state == PushConnectionState::connected && m_socketId)
        subscribeOnWire(channel);
    return channel;
}

void PushClient::subscribeOnWire(const std::shared_ptr<PushClientChannel>& channel)
{
    const QString name = channel->name;
    // Only names starting with "private-" or "presence-" need authorisation; any other channel is
    // subscribed directly.
    if (!name.startsWith(QLatin1String("private-")) && !name.startsWith(QLatin1String("presence-"))) {
        sendFrame(QStringLiteral("pusher:subscribe"), { { QStringLiteral("channel"), name } });
        return;
    }
    if (!m_authorizer) {
        Q_EMIT subscriptionFailed(name, std::nullopt, QStringLiteral("No authorisation for a private channel"));
        return;
    }
    // The generation and socket id are captured so the answer is used only on the same connection.
    // The QPointer guards against a destroyed client, and the weak pointer together with the name
    // check ignores channels that were unsubscribed or replaced.
    const quint64 generation = m_connectionGeneration;
    const QString socketId = *m_socketId;
    ++m_pendingAuthorizations;
    std::weak_ptr<PushClientChannel> weak = channel;
    QPointer<PushClient> self(this);
    m_authorizer(socketId, name, [self, generation, weak, name](std::optional<QString> auth) {
        if (!self || generation != self->m_connectionGeneration)
            return;
        --self->m_pendingAuthorizations;
        const auto channel = weak.lock();
        if (!channel || self->m_channels.value(name) != channel)
            return;
        if (!auth) {
            Q_EMIT self->subscriptionFailed(name, std::nullopt, QStringLiteral("Authorising the channel gave nothing"));
            return;
        }
        self->sendFrame(QStringLiteral("pusher:subscribe"),
            { { QStringLiteral("channel"), name }, { QStringLiteral("auth"), *auth } });
    });
}

qsizetype PushClient::confirmedChannelCount() const
{
    // Counts only channels that the server confirmed on the current connection.
    return std::count_if(m_channels.cbegin(), m_channels.cend(), [](const auto& channel) { return channel->isSubscribed; });
}

void PushClient::unsubscribe(const QString& channelName)
{
    // An unknown name sends nothing, and while disconnected, removing the channel is enough
    // because a reconnection subscribes only registered channels.
    if (!m_channels.remove(channelName))
        return;
    if (m_state == PushConnectionState::connected)
        sendFrame(QStringLiteral("pusher:unsubscribe"), { { QStringLiteral("channel"), channelName } });
}

void PushClient::unsubscribeAll()
{
    // The names are copied first because unsubscribe removes entries from the map.
    const auto names = m_channels.keys();
    for (const QString& name : names)
        unsubscribe(name);
}

int PushClient::bind(EventCallback callback)
{
    // Ids only grow, so an id handed out earlier is not given to another callback.
    const int id = m_nextCallbackId++;
    m_callbacks.emplace(id, std::move(callback));
    return id;
}

void PushClient::unbindAll()
{
    // If a delivery is in progress, it skips the remaining callbacks because their ids are no
    // longer found.
    m_callbacks.clear();
}

void PushClient::sendFrame(const QString& event, const QJsonObject& data)
{
    // Without a socket the frame is dropped without notice; a frame is always an event name with
    // an object as its data.
    if (!m_socket)
        return;
    const QJsonObject frame { { QStringLiteral("event"), event }, { QStringLiteral("data"), data } };
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

} // namespace Moxary
