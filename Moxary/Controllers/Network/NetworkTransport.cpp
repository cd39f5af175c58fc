#include "NetworkTransport.h"

#include <Quendle/JsonDocument.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace Moxary {

namespace {

// A reply that may be large holds at most this much before it is appended to the body, so that
// Qt's buffer never grows, and is never copied, in megabytes.
constexpr qint64 readBufferSize = 64 * 1024;
// The most reserved up front from a declared length, which the peer may overstate.
constexpr qint64 largestReservation = 256 * 1024 * 1024;
// An error body of a download is read, not saved; it is a few hundred bytes when it is the
// service's.
constexpr qint64 largestUnsavedBody = 1024 * 1024;

// The body of one reply as it arrives: in memory, or in a file of its own.
struct Receipt
{
    qint64 limit = 0;
    qint64 received = 0;
    QByteArray body;
    std::unique_ptr<QFile> file;
    std::shared_ptr<QString> filePath;
    bool overLimit = false;
    QString fileError;

    bool failed() const { return overLimit || !fileError.isEmpty(); }

    bool openFile(const QString& folder)
    {
        if (file)
            return true;
        const QString path = QDir(folder).filePath(
            QStringLiteral(".download-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        // Removed with the last holder of the path, unless it was moved into place first.
        filePath = std::shared_ptr<QString>(new QString(path), [](QString* path) {
            if (!path->isEmpty())
                QFile::remove(*path);
            delete path;
        });
        file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            fileError = QStringLiteral("Cannot create the download's file in %1: %2")
                            .arg(folder, file->errorString());
            file.reset();
            filePath.reset();
            return false;
        }
        return true;
    }

    // False when the bytes cannot be kept, and the exchange is to stop.
    bool take(const QByteArray& bytes)
    {
        if (bytes.isEmpty() || failed())
            return !failed();
        received += bytes.size();
        if (limit > 0 && received > limit) {
            overLimit = true;
            body = QByteArray();
            return false;
        }
        if (!file) {
            body.append(bytes);
        } else if (file->write(bytes) != bytes.size()) {
            fileError = QStringLiteral("Writing the download failed: ") + file->errorString();
            return false;
        }
        return true;
    }
};

} // namespace

class NetworkTransport::Worker final : public QObject
{
public:
    Worker()
        : m_session(new QNetworkAccessManager(this))
        , m_plainSession(new QNetworkAccessManager(this))
    {
        m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_plainSession->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
        auto receipt = std::make_shared<Receipt>();
        receipt->limit = exchange.bodyLimit;
        connect(reply, &QNetworkReply::metaDataChanged, this,
            [reply, receipt, folder = exchange.bodyFolder] {
                const int status
                    = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (!folder.isEmpty()) {
                    if (status >= 200 && status <= 299) {
                        if (!receipt->openFile(folder)) {
                            reply->abort();
                            return;
                        }
                    } else if (receipt->limit == 0 || receipt->limit > largestUnsavedBody) {
                        receipt->limit = largestUnsavedBody;
                    }
                }
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                const bool encoded = reply->hasRawHeader("Content-Encoding");
                const qint64 declared = length.isValid() ? length.toLongLong() : -1;
                // A declared length past the limit fails at once; an undeclared or understated
                // one fails when the bytes pass it.
                if (!encoded && receipt->limit > 0 && declared > receipt->limit) {
                    receipt->overLimit = true;
                    reply->abort();
                    return;
                }
                // The body grows in one buffer, sized from the declared length when there is
                // one: a growing copy of tens of megabytes would remap memory that every thread
                // of the process shares, stalling the GUI thread too. With room for the JSON
                // parser's padding, so that it can read the body in place.
                if (!receipt->file && !encoded && declared > 0)
                    receipt->body.reserve(std::min(declared, largestReservation)
                        + qint64(Quendle::JsonDocument::padding));
                if (declared < 0 || declared > readBufferSize)
                    reply->setReadBufferSize(readBufferSize);
            });
        connect(reply, &QIODevice::readyRead, this, [reply, receipt] {
            if (!receipt->take(reply->readAll()))
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this,
            [this, ticket, reply, receipt, context, deliver = std::move(deliver)]() mutable {
                // A reply can announce its end twice (an abort racing a failed connection): the
                // caller hears once, and the second announcement finds its handler spent.
                if (!deliver)
                    return;
                m_replies.remove(ticket);
                reply->deleteLater();
                Delivery delivery;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                delivery.status = status.isValid() ? status.toInt() : 0;
                delivery.url = reply->url();
                delivery.error = reply->error();
                delivery.errorString = reply->errorString();
                if (delivery.status > 0 && !receipt->failed())
                    receipt->take(reply->readAll());
                if (receipt->overLimit) {
                    // Not the caller's cancellation, which the same abort would otherwise say.
                    delivery.overLimit = true;
                    delivery.error = QNetworkReply::UnknownContentError;
                    delivery.errorString = QStringLiteral("The reply is larger than the %1 bytes "
                                                          "allowed for it.")
                                               .arg(receipt->limit);
                } else if (!receipt->fileError.isEmpty()) {
                    delivery.status = 0;
                    delivery.error = QNetworkReply::UnknownContentError;
                    delivery.errorString = receipt->fileError;
                } else if (delivery.status > 0) {
                    delivery.headers = reply->rawHeaderPairs();
                    delivery.body = std::move(receipt->body);
                    if (receipt->file && receipt->file->flush()) {
                        delivery.bodyFile = receipt->filePath;
                    } else if (receipt->file) {
                        delivery.status = 0;
                        delivery.error = QNetworkReply::UnknownContentError;
                        delivery.errorString = QStringLiteral("Writing the download failed: ")
                            + receipt->file->errorString();
                    }
                }
                // A file that is not delivered goes now, not when Qt deletes the reply and, with
                // it, this handler.
                receipt->file.reset();
                receipt->filePath.reset();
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
    auto* worker = new Worker;
    worker->moveToThread(m_thread.get());
    m_worker = worker;
}

NetworkTransport::~NetworkTransport()
{
    stop();
}

void NetworkTransport::stop()
{
    Worker* worker = m_worker.exchange(nullptr);
    if (!worker)
        return;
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
    if (!worker)
        return ticket;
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
    if (!worker)
        return;
    QMetaObject::invokeMethod(
        worker, [worker, ticket] { worker->abort(ticket); }, Qt::QueuedConnection);
}

} // namespace Moxary
