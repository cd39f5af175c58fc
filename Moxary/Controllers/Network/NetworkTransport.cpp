#include "NetworkTransport.h"

#include <Quendle/JsonDocument.h>

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>

namespace Moxary {

namespace {

// A reply that may be large holds at most this much before it is appended to the body, so that
// Qt's buffer never grows, and is never copied, in megabytes.
constexpr qint64 readBufferSize = 64 * 1024;
// The most reserved up front from a declared length, which the peer may overstate.
constexpr qint64 largestReservation = 256 * 1024 * 1024;

} // namespace

class NetworkTransport::Worker final : public QObject
{
public:
    Worker()
        : m_session(new QNetworkAccessManager(this))
        , m_plainSession(new QNetworkAccessManager(this))
    {
        m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_plainSession->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    ~Worker() override
    {
        // Replies go with their managers; none may report back while they do.
        for (QNetworkReply* reply : std::as_const(m_replies))
            reply->disconnect(this);
    }

    void start(
        Ticket ticket, Exchange exchange, QObject* context, std::function<void(Delivery)> deliver)
    {
        QNetworkAccessManager* session = exchange.plainSession ? m_plainSession : m_session;
        QNetworkReply* reply = exchange.body
            ? session->sendCustomRequest(exchange.request, exchange.method, *exchange.body)
            : session->sendCustomRequest(exchange.request, exchange.method);
        m_replies.insert(ticket, reply);
        // The body grows in one buffer, sized from the declared length when there is one: a
        // growing copy of tens of megabytes would remap memory that every thread of the
        // process shares, stalling the GUI thread too.
        auto body = std::make_shared<QByteArray>();
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply, body] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            const bool encoded = reply->hasRawHeader("Content-Encoding");
            // With room for the JSON parser's padding, so that it can read the body in place.
            if (length.isValid() && !encoded && length.toLongLong() > 0)
                body->reserve(std::min(length.toLongLong(), largestReservation)
                    + qint64(Quendle::JsonDocument::padding));
            if (!length.isValid() || length.toLongLong() > readBufferSize)
                reply->setReadBufferSize(readBufferSize);
        });
        connect(
            reply, &QIODevice::readyRead, this, [reply, body] { body->append(reply->readAll()); });
        connect(reply, &QNetworkReply::finished, this,
            [this, ticket, reply, body, context, deliver = std::move(deliver)]() mutable {
                m_replies.remove(ticket);
                reply->deleteLater();
                Delivery delivery;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                delivery.status = status.isValid() ? status.toInt() : 0;
                delivery.url = reply->url();
                delivery.error = reply->error();
                delivery.errorString = reply->errorString();
                if (delivery.status > 0) {
                    delivery.headers = reply->rawHeaderPairs();
                    body->append(reply->readAll());
                    delivery.body = std::move(*body);
                }
                QMetaObject::invokeMethod(
                    context,
                    [deliver = std::move(deliver), delivery = std::move(delivery)]() mutable {
                        deliver(std::move(delivery));
                    },
                    Qt::QueuedConnection);
            });
    }

    void abort(Ticket ticket)
    {
        if (QNetworkReply* reply = m_replies.value(ticket))
            reply->abort();
    }

private:
    QNetworkAccessManager* m_session;
    QNetworkAccessManager* m_plainSession;
    QHash<Ticket, QNetworkReply*> m_replies;
};

NetworkTransport::NetworkTransport()
    : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("NetworkTransport"));
    m_thread->start();
    m_worker = new Worker;
    m_worker->moveToThread(m_thread.get());
}

NetworkTransport::~NetworkTransport()
{
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

NetworkTransport::Ticket NetworkTransport::send(
    Exchange exchange, QObject* context, std::function<void(Delivery)> deliver)
{
    const Ticket ticket = m_nextTicket++;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, ticket, exchange = std::move(exchange), context,
            deliver = std::move(deliver)]() mutable {
            worker->start(ticket, std::move(exchange), context, std::move(deliver));
        },
        Qt::QueuedConnection);
    return ticket;
}

void NetworkTransport::abort(Ticket ticket)
{
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, ticket] { worker->abort(ticket); }, Qt::QueuedConnection);
}

} // namespace Moxary
