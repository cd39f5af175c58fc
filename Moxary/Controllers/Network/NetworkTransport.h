#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace Moxary {

// Carries HTTP exchanges on a thread of its own: the bytes of a reply are received, buffered and
// read there, so that a body of any size costs the caller's thread only the hand-over of one
// shared byte array. Two sessions: the API's (redirects are the caller's to follow, hop by hop)
// and the plain one (follows redirects that are no less safe).
class NetworkTransport
{
public:
    using Ticket = quint64;

    struct Exchange
    {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
        bool plainSession = false;
    };

    // What came back. `status` is 0 when no HTTP response arrived; then `error` and
    // `errorString` say why (a QNetworkReply::NetworkError).
    struct Delivery
    {
        int status = 0;
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int error = 0;
        QString errorString;
    };

    NetworkTransport();
    // Stops the thread. Exchanges in flight are dropped: their deliveries never come.
    ~NetworkTransport();

    NetworkTransport(const NetworkTransport&) = delete;
    NetworkTransport& operator=(const NetworkTransport&) = delete;

    // Starts the exchange; `deliver` runs once, later, on `context`'s thread. `context` must
    // outlive the transport. Callable from any thread.
    Ticket send(Exchange exchange, QObject* context, std::function<void(Delivery)> deliver);
    // Aborts the exchange if it is still in flight; its delivery then carries the cancellation.
    void abort(Ticket ticket);

private:
    class Worker;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr;
    std::atomic<Ticket> m_nextTicket { 1 };
};

} // namespace Moxary
