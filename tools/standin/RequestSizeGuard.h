#pragma once

#include "RequestRecord.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;

namespace Moxary::Standin {

// Watches one connection's incoming bytes before the HTTP server reads them, which buffers a
// request's whole body before handing it over. A request whose "Content-Length" passes the
// limit is answered 413 as soon as its head is in, and the body it still sends is read and
// dropped, never kept; one with a chunked body is cut off once it has sent clearly more than
// the limit. The core checks the exact size again for what gets through.
class RequestSizeGuard : public QObject
{
    Q_OBJECT

public:
    using Refused = std::function<void(const RequestRecord&)>;

    // `httpServer` is the object whose handler reads the socket; it is cut off from a refused
    // request. The guard lives as a child of the socket.
    RequestSizeGuard(
        QTcpSocket* socket, QObject* httpServer, qsizetype maxBodyBytes, Refused refused);

    // Called when the server has taken a whole request, so that the next bytes start a new one.
    void requestTaken();

private:
    void inspect();
    void refuse();
    void drain();

    QTcpSocket* m_socket;
    QObject* m_httpServer;
    qsizetype m_maxBodyBytes;
    Refused m_refused;

    QByteArray m_head; // the request's bytes until its head is complete
    qsizetype m_headLength = -1; // with the blank line; -1 until it has come
    qsizetype m_seen = 0; // bytes of this request that earlier reads handed on
    qsizetype m_bodyReceived = 0;
    std::optional<qint64> m_contentLength;
    bool m_ignoring = false; // a head too long to be a request: the server's parser refuses it
    std::optional<qint64> m_toDrain; // after a refusal: bytes still to drop, if known
};

} // namespace Moxary::Standin
