#pragma once

#include "RequestSizeGuard.h"

#include <QTcpServer>

namespace Moxary::Standin {

// The listening socket of the HTTP front: every connection it accepts gets a RequestSizeGuard
// before the HTTP server reads from it.
class StandinTcpServer : public QTcpServer
{
public:
    StandinTcpServer(
        QObject* httpServer, qsizetype maxBodyBytes, RequestSizeGuard::Refused refused);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QObject* m_httpServer;
    qsizetype m_maxBodyBytes;
    RequestSizeGuard::Refused m_refused;
};

} // namespace Moxary::Standin
