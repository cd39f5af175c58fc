#pragma once

#include "ErrorReportSender.h"

#include <memory>

class QNetworkAccessManager;

namespace Moxary {

// Posts error-tracking events with a plain QNetworkAccessManager of its own: no API headers, no
// token, no request logging. The completion runs on the thread the sender lives on.
class NetworkErrorReportSender final : public ErrorReportSender
{
public:
    NetworkErrorReportSender();
    ~NetworkErrorReportSender() override;

    void send(const QUrl& url, const QByteArray& body, const Headers& headers,
        Completion completion) override;

private:
    std::shared_ptr<QNetworkAccessManager> m_network;
};

} // namespace Moxary
