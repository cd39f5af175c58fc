#include "StandinHttpServer.h"

#include "RequestSizeGuard.h"
#include "StandinCore.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace Moxary::Standin {

StandinHttpServer::StandinHttpServer(StandinCore& core)
    : m_core(core)
{ }

bool StandinHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (auto* guard = socket->findChild<RequestSizeGuard*>(QString(), Qt::FindDirectChildrenOnly))
        guard->requestTaken();
    // Qt upgrades a request to a WebSocket only when the handler took it without answering; the
    // push hub then checks the key in the path and refuses wrong ones the protocol's way.
    if (request.value(QByteArrayLiteral("upgrade")).compare("websocket", Qt::CaseInsensitive) == 0
        && request.url().path().startsWith(QLatin1String("/app/")))
        return true;
    m_core.handle(request, makeResponder(request, socket), socket);
    return true;
}

void StandinHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Unreachable: handleRequest takes every request and answers unknown routes itself.
}

} // namespace Moxary::Standin
