#pragma once

#include "BoundedLog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QJsonObject;
class QWebSocket;

namespace Moxary::Standin {

// The push side of the stand-in: Pusher protocol 7 over WebSocket on "/app/{key}".
// Private channels are admitted only with the signature that the batch authorisation hands
// out: key + ":" + hex HMAC-SHA256(secret, socket id + ":" + channel).
class PushHub : public QObject
{
    Q_OBJECT

public:
    PushHub(
        QByteArray key, QByteArray secret, int activityTimeoutSeconds, QObject* parent = nullptr);
    ~PushHub() override;

    // Takes over an upgraded socket: checks the key in its path and greets it.
    void accept(std::unique_ptr<QWebSocket> socket);

    // The "auth" value for one socket and channel.
    QByteArray signature(const QString& socketId, const QString& channel) const;
    static bool isValidSocketId(const QString& socketId);

    void trigger(const QString& channel, const QString& event, const QByteArray& data,
        const QString& exceptSocketId);
    QStringList subscribers(const QString& channel) const;
    // The frames clients sent, the newest kept within the bounds, each cut to
    // `maxFrameCharacters`.
    QStringList traffic() const { return m_traffic.entries(); }
    void setTrafficLimits(qsizetype maxEntries, qsizetype maxBytes, qsizetype maxFrameCharacters);
    void closeAll();
    void clearTraffic() { m_traffic.clear(); }

    // Controls for tests of reconnection and liveness.
    // Ends every open connection with `code` (a "pusher:error" naming it, then the close frame).
    int dropAll(int code);
    // While set, every new connection is greeted with that error code instead and closed.
    void setRefusedHandshakeCode(int code) { m_refusedHandshakeCode = code; }
    // While set, pings go unanswered.
    void setPongsMuted(bool muted) { m_pongsMuted = muted; }
    // One line per connection attempt, oldest first: "{ms since the hub started} accepted
    // {socket id}" or "{ms} refused {code}".
    QStringList connectionLog() const { return m_connectionLog.entries(); }
    int openConnectionCount() const { return static_cast<int>(m_connections.size()); }
    // Subscriber counts of every channel anyone hears.
    QHash<QString, int> subscriberCounts() const;

private:
    struct Connection
    {
        QWebSocket* socket = nullptr;
        QString socketId;
        QSet<QString> channels;
    };

    void receive(Connection* connection, const QString& text);
    void send(QWebSocket* socket, const QJsonObject& message);
    void sendError(QWebSocket* socket, const QString& message, int code);
    void subscribe(Connection* connection, const QJsonObject& data);

    QByteArray m_key;
    QByteArray m_secret;
    int m_activityTimeoutSeconds;
    quint32 m_nextSocketNumber = 1;
    std::vector<std::unique_ptr<Connection>> m_connections;
    BoundedLog<QString> m_traffic;
    qsizetype m_maxFrameCharacters;
    int m_refusedHandshakeCode = 0;
    bool m_pongsMuted = false;
    BoundedLog<QString> m_connectionLog;
    QElapsedTimer m_clock;
};

} // namespace Moxary::Standin
