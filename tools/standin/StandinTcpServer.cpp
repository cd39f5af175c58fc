/*
 * Accepts TCP connections for the HTTP front, wrapping each socket in a RequestSizeGuard before
 * queuing it for the HTTP server.
 */
#include "StandinTcpServer.h"

#include <QTcpSocket>

namespace Moxary::Standin {

StandinTcpServer::StandinTcpServer(
    QObject* httpServer, qsizetype maxBodyBytes, RequestSizeGuard::Refused refused)
    : QTcpServer(httpServer)
    , m_httpServer(httpServer)
    , m_maxBodyBytes(maxBodyBytes)
    , m_refused(std::move(refused))
{ }

void StandinTcpServer::incomingConnection(qintptr socketDescriptor)
{
    // A descriptor that cannot be adopted is dropped with its socket.
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    // The guard is attached before the socket is queued, so it sees every byte first.
    new RequestSizeGuard(socket, m_httpServer, m_maxBodyBytes, m_refused);
    addPendingConnection(socket);
}

} // namespace Moxary::Standin
