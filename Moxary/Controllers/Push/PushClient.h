#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

class QWebSocket;

namespace Moxary {

// The five states of a push connection.
enum class PushConnectionState { connecting, connected, disconnecting, disconnected, reconnecting };
QString pushConnectionStateName(PushConnectionState state);

// One channel the client was asked to hear; `isSubscribed` once the service admitted it on the
// current connection.
struct PushClientChannel
{
    QString name;
    bool isSubscribed = false;
};

// One event as the connection delivered it. "pusher:" events of the protocol come too.
struct PushClientEvent
{
    QString name;
    std::optional<QString> channelName;
    std::optional<QString> data;
};

// A Pusher protocol 7 client on a WebSocket. It greets, keeps the connection alive (ping when
// idle for the activity time-out, reconnect when no pong follows), reconnects after a drop by the
// close or error code's class (4000-4099 never, 4100-4199 after a growing, jittered, capped
// delay, 4200-4299 at once), and subscribes every channel it was given again after each new
// connection, asking the authorisation callback for each private channel's signature. Frames over
// the cap are dropped with one log line. Nothing it logs carries an authorisation value.
class PushClient : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString key;
        QString host;
        int port = 443;
        bool useTLS = true;
        // The idle time before a ping; the server's announced value is used when shorter.
        int activityTimeoutMilliseconds = 120'000;
        int pongTimeoutMilliseconds = 30'000;
        // Reconnection after a refused or lost connection: the first delay, doubled per attempt
        // up to the cap, with up to a quarter more at random so that clients spread out; a
        // later delay is never shorter than an earlier one until a connection succeeds.
        int reconnectBaseMilliseconds = 1'000;
        int reconnectCapMilliseconds = 30'000;
        qint64 maxFrameBytes = 4 * 1024 * 1024;
        bool automaticReconnection = true;
    };

    // Answers with the channel's "auth" value, or nothing when the channel is refused. May
    // answer later; an answer for a connection that has gone since is dropped.
    using Completion = std::function<void(std::optional<QString> auth)>;
    using Authorizer
        = std::function<void(const QString& socketId, const QString& channelName, Completion)>;
    using EventCallback = std::function<void(const PushClientEvent&)>;

    explicit PushClient(Options options, QObject* parent = nullptr);
    ~PushClient() override;

    void setAuthorizer(Authorizer authorizer) { m_authorizer = std::move(authorizer); }

    // Opens the connection; nothing when one is open or being opened.
    void connect();
    // Closes it for good (until the next connect()); channels stay wanted.
    void disconnect();

    std::shared_ptr<PushClientChannel> subscribe(const QString& channelName);
    void unsubscribe(const QString& channelName);
    void unsubscribeAll();

    int bind(EventCallback callback);
    void unbindAll();
    qsizetype boundCallbackCount() const { return static_cast<qsizetype>(m_callbacks.size()); }

    std::optional<QString> socketId() const { return m_socketId; }
    PushConnectionState state() const { return m_state; }
    QUrl url() const;
    const Options& options() const { return m_options; }
    // Channels asked for whose authorisation has not answered yet.
    qsizetype pendingAuthorizationCount() const { return m_pendingAuthorizations; }
    qsizetype channelCount() const { return m_channels.size(); }
    // Channels the service admitted on the current connection.
    qsizetype confirmedChannelCount() const;

Q_SIGNALS:
    void connectionStateChanged(Moxary::PushConnectionState previous, Moxary::PushConnectionState current);
    // The service refused a channel, or its authorisation gave nothing. `error` says why.
    void subscriptionFailed(const QString& channelName, const std::optional<QString>& data, const QString& error);

private:
    void setState(PushConnectionState state);
    void open();
    void receive(const QString& text);
    void closed();
    void scheduleReconnect(int delayMilliseconds);
    int nextBackoff();
    void subscribeOnWire(const std::shared_ptr<PushClientChannel>& channel);
    void sendFrame(const QString& event, const QJsonObject& data);
    void deliver(const PushClientEvent& event);
    void dropSocket();
    void handleErrorCode(int code);

    Options m_options;
    Authorizer m_authorizer;
    QWebSocket* m_socket = nullptr;
    PushConnectionState m_state = PushConnectionState::disconnected;
    std::optional<QString> m_socketId;
    QHash<QString, std::shared_ptr<PushClientChannel>> m_channels;
    std::map<int, EventCallback> m_callbacks;
    int m_nextCallbackId = 1;
    quint64 m_connectionGeneration = 0;
    qsizetype m_pendingAuthorizations = 0;
    QTimer m_activityTimer;
    QTimer m_pongTimer;
    QTimer m_reconnectTimer;
    int m_activityTimeout;
    int m_failedAttempts = 0;
    int m_lastDelay = 0;
    // The code that ended the last connection, read when the socket reports it closed.
    std::optional<int> m_closingCode;
    bool m_wantsConnection = false;
    std::minstd_rand m_random;
};

} // namespace Moxary
