#pragma once

#include <QAbstractHttpServer>

namespace Moxary::Standin {

class StandinCore;

// The HTTP front: hands every request to the core, which may answer later (stalls).
class StandinHttpServer : public QAbstractHttpServer
{
public:
    explicit StandinHttpServer(StandinCore& core);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    StandinCore& m_core;
};

} // namespace Moxary::Standin
