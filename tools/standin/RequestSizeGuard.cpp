#include "RequestSizeGuard.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>

namespace Moxary::Standin {

namespace {

// Longer heads are not requests the stand-in serves; the HTTP parser refuses them itself.
constexpr qsizetype maxHeadBytes = 64 * 1024;

// Room for the chunk sizes and line ends of a chunked body.
qsizetype chunkedAllowance(qsizetype maxBodyBytes)
{
    return maxBodyBytes / 8 + 64 * 1024;
}

} // namespace

RequestSizeGuard::RequestSizeGuard(
    QTcpSocket* socket, QObject* httpServer, qsizetype maxBodyBytes, Refused refused)
    : QObject(socket)
    , m_socket(socket)
    , m_httpServer(httpServer)
    , m_maxBodyBytes(maxBodyBytes)
    , m_refused(std::move(refused))
{
    // Connected before the server's own handler, so it runs first on every read.
    connect(socket, &QTcpSocket::readyRead, this, &RequestSizeGuard::inspect);
}

void RequestSizeGuard::requestTaken()
{
    m_head.clear();
    m_headLength = -1;
    m_seen = 0;
    m_bodyReceived = 0;
    m_contentLength.reset();
    m_ignoring = false;
}

void RequestSizeGuard::inspect()
{
    if (m_toDrain) {
        drain();
        return;
    }
    if (m_ignoring)
        return;
    // Only the bytes that arrived since the server last read: it reads everything each time.
    const qsizetype available = m_socket->bytesAvailable();
    if (m_headLength < 0) {
        m_head += m_socket->peek(qMin(available, maxHeadBytes - m_head.size() + 4));
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            m_seen += available;
            m_ignoring = m_head.size() >= maxHeadBytes;
            return;
        }
        m_headLength = end + 4;
        m_bodyReceived = m_seen + available - m_headLength;
        const QList<QByteArray> lines = m_head.left(end).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0
                && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                if (ok && length >= 0)
                    m_contentLength = length;
            }
        }
        if (m_contentLength && *m_contentLength > m_maxBodyBytes) {
            refuse();
            return;
        }
    } else {
        m_bodyReceived += available;
    }
    m_seen += available;
    if (!m_contentLength && m_bodyReceived > m_maxBodyBytes + chunkedAllowance(m_maxBodyBytes))
        refuse();
}

void RequestSizeGuard::refuse()
{
    // The server's handler never sees this request again.
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, m_httpServer, nullptr);

    const QList<QByteArray> lines = m_head.left(qMax<qsizetype>(0, m_headLength - 4)).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    RequestRecord record;
    record.method = requestLine.value(0);
    record.path = target.path();
    record.query = target.query();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            record.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    record.rawBody = m_head.mid(m_headLength);
    record.body = record.rawBody;
    record.truncated = true;
    record.status = 413;
    m_refused(record);

    const QByteArray body = QJsonDocument(
        QJsonObject { { QStringLiteral("title"), QStringLiteral("Payload too large") },
            { QStringLiteral("message"),
                QStringLiteral("Request bodies are limited to %1 bytes.").arg(m_maxBodyBytes) } })
                                .toJson(QJsonDocument::Compact);
    m_socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\n"
                    "Content-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);

    // Whatever the server read of this request so far is given up with it.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    if (m_contentLength) {
        // Reading the announced body to its end lets the client finish sending and read the
        // answer, rather than meet a reset connection.
        m_toDrain = m_headLength + *m_contentLength - m_seen;
        drain();
    } else {
        m_socket->disconnectFromHost();
    }
}

void RequestSizeGuard::drain()
{
    while (*m_toDrain > 0 && m_socket->bytesAvailable() > 0)
        *m_toDrain -= m_socket->skip(qMin<qint64>(*m_toDrain, 1024 * 1024));
    if (*m_toDrain <= 0)
        m_socket->disconnectFromHost();
}

} // namespace Moxary::Standin
