#include "StandinHttpServer.h"

#include "StandinCore.h"

#include <QHttpServerResponder>

namespace Moxary::Standin {

StandinHttpServer::StandinHttpServer(StandinCore& core)
    : m_core(core)
{ }

bool StandinHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    m_core.handle(request, makeResponder(request, socket), socket);
    return true;
}

void StandinHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Unreachable: handleRequest takes every request and answers unknown routes itself.
}

} // namespace Moxary::Standin
