#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QWebSocket;

namespace Moxary::Standin::Testing {

// Creates the QCoreApplication the stand-in needs, once per test program.
void ensureApplication();

struct Response
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
    QJsonObject json() const;
};

// Plain blocking HTTP over loopback; the stand-in answers from its own thread.
Response send(const QByteArray& method, const QString& url, const QByteArray& body = {},
    const QList<QPair<QByteArray, QByteArray>>& headers = {});

// A push client speaking the protocol by hand, for the frames the tests check.
class PushClient
{
public:
    explicit PushClient(const QString& url);
    ~PushClient();

    // The next text frame as a JSON object (waits for it); empty when the socket closed.
    QJsonObject next();
    void send(const QJsonObject& message);
    QString socketId() const { return m_socketId; }
    int closeCode() const;
    // Reads the greeting; false when the server refused the connection instead.
    bool established();

private:
    std::unique_ptr<QWebSocket> m_socket;
    QStringList m_pending;
    QString m_socketId;
    bool m_closed = false;
};

} // namespace Moxary::Standin::Testing
