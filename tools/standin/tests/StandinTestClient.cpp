/*
 * Blocking test helpers over Qt networking. send issues one HTTP request and spins a local event
 * loop until the reply finishes. PushClient wraps a websocket whose text frames are queued as they
 * arrive and handed out one by one by next. Both need the QCoreApplication that ensureApplication
 * creates on first use.
 */
#include "StandinTestClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

#include <tools/standin/HttpHeaders.h>

namespace Moxary::Standin::Testing {

void ensureApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv, so both must outlive it. Statics
    // do, and the application itself is never deleted.
    static int argc = 1;
    static char name[] = "standin_tests";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QByteArray Response::header(const QByteArray& name) const
{
    return headerValue(headers, name).value_or(QByteArray());
}

QJsonObject Response::json() const
{
    return QJsonDocument::fromJson(body).object();
}

Response send(const QByteArray& method, const QString& url, const QByteArray& body,
    const QList<QPair<QByteArray, QByteArray>>& headers)
{
    ensureApplication();
    QNetworkAccessManager manager;
    QNetworkRequest request { QUrl(url) };
    // Every request is labelled JSON. Raw headers are set afterwards, so a caller's own
    // Content-Type, as in the upload test, replaces it.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal was already emitted and exec would never
    // return, so the loop runs only while the reply is pending.
    if (!reply->isFinished())
        loop.exec();
    Response response;
    // A request that got no HTTP reply leaves the status attribute empty, which reads as 0.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return response;
}

PushClient::PushClient(const QString& url)
    : m_socket(std::make_unique<QWebSocket>())
{
    ensureApplication();
    // Connected before open, so the server's greeting is queued even if it arrives before anyone
    // calls next. Using the socket as context ties the lambdas' lifetime to it.
    QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, m_socket.get(),
        [this](const QString& text) { m_pending.append(text); });
    QObject::connect(
        m_socket.get(), &QWebSocket::disconnected, m_socket.get(), [this] { m_closed = true; });
    m_socket->open(QUrl(url));
}

PushClient::~PushClient() = default;

QJsonObject PushClient::next()
{
    // The limit only guards against a hang: a message that never comes reads as none.
    QDeadlineTimer deadline(20'000);
    // Each round runs a short-lived loop that quits on a new frame, on disconnect or when the
    // shared deadline runs out, then checks again.
    while (m_pending.isEmpty() && !m_closed && !deadline.hasExpired()) {
        QEventLoop loop;
        QObject::connect(
            m_socket.get(), &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
        QObject::connect(m_socket.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Frames already queued are returned even after the socket closed; only an empty queue gives
    // the empty object.
    if (m_pending.isEmpty())
        return {};
    return QJsonDocument::fromJson(m_pending.takeFirst().toUtf8()).object();
}

void PushClient::send(const QJsonObject& message)
{
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

int PushClient::closeCode() const
{
    return m_socket->closeCode();
}

bool PushClient::established()
{
    const QJsonObject greeting = next();
    if (greeting.value(QStringLiteral("event")).toString()
        != QLatin1String("pusher:connection_established"))
        return false;
    // The greeting's data field is a JSON string holding another JSON object, so it is parsed a
    // second time to reach socket_id.
    m_socketId = QJsonDocument::fromJson(greeting.value(QStringLiteral("data")).toString().toUtf8())
                     .object()
                     .value(QStringLiteral("socket_id"))
                     .toString();
    return !m_socketId.isEmpty();
}

} // namespace Moxary::Standin::Testing
