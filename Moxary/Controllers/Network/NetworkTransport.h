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
// shared byte array, or a successful download is streamed to a file. Two sessions, the API's and
// the plain one; neither follows redirects: the caller does, hop by hop, deciding for each hop
// what may go along.
class NetworkTransport
{
public:
    using Ticket = quint64;

    // The most a reply body may hold, by what is asked for; a larger one fails the exchange.
    struct BodyLimits
    {
        qint64 modelReply = 256 * 1024 * 1024;
        qint64 data = 64 * 1024 * 1024; // raw bodies, such as images
        qint64 download = qint64(4) * 1024 * 1024 * 1024;
    };

    struct Exchange
    {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
        bool plainSession = false;
        qint64 bodyLimit = 0; // none when 0
        // When set, a successful reply's body goes to a new file in this folder, not to memory;
        // an unsuccessful one (an error body) stays in memory, up to a megabyte.
        QString bodyFolder;
    };

    // What came back. `status` is 0 when no HTTP response arrived; then `error` and
    // `errorString` say why (a QNetworkReply::NetworkError).
    struct Delivery
    {
        int status = 0;
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The file that holds the body of a streamed download. It is removed when the last copy
        // of the pointer goes, unless the string is cleared first (after moving the file).
        std::shared_ptr<QString> bodyFile;
        // The body passed the exchange's limit, and the exchange was stopped.
        bool overLimit = false;
        int error = 0;
        QString errorString;
    };

    NetworkTransport();
    // Stops the thread. Exchanges in flight are dropped: their deliveries never come.
    ~NetworkTransport();
    // The same, ahead of destruction: for a transport that lives as long as the process, whose
    // thread must not start an exchange while the application object is being torn down. Later
    // exchanges are dropped.
    void stop();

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
    std::atomic<Worker*> m_worker = nullptr;
    std::atomic<Ticket> m_nextTicket { 1 };
};

} // namespace Moxary
