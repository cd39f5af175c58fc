/*
 * Sends an error-tracking event as an HTTP POST with the given raw headers and reports the outcome
 * to a one-shot completion. The post is queued onto the GUI thread, where the request is made on
 * the sender's shared network manager. The reply's finished signal then sorts the outcome into a
 * transport error, an unacceptable status or a body that cannot be decoded.
 */
#include "NetworkErrorReportSender.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/Error.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Moxary {

NetworkErrorReportSender::NetworkErrorReportSender()
    : m_network(std::make_shared<QNetworkAccessManager>())
{ }

NetworkErrorReportSender::~NetworkErrorReportSender() = default;

void NetworkErrorReportSender::send(
    const QUrl& url, const QByteArray& body, const Headers& headers, Completion completion)
{
    // The manager, not the sender, goes with the report: a sender destroyed meanwhile leaves the
    // post to finish on its own.
    auto post = [network = m_network, url, body, headers, completion = std::move(completion)] {
        QNetworkRequest request(url);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply = network->post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            // Deferred deletion keeps the reply readable for the status and body reads below.
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray data = reply->readAll();
            std::optional<Error> failure;
            // Only a transport failure with no HTTP status at all reports the network error code.
            // A 404 still carries a status, so it falls to the next branch and reports 404.
            if (reply->error() != QNetworkReply::NoError && status == 0) {
                failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("api")),
                    reply->error(), reply->errorString());
            } else if (status < 200 || status > 299) {
                failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("api")), status,
                    QStringLiteral("Response status code was unacceptable: %1.").arg(status));
            } else if (data.isEmpty() ? (status != 204 && status != 205)
                                      : QJsonDocument::fromJson(data).isNull()) {
                // Reached for a 2xx reply whose body does not fit: a 200 with an empty body lands
                // here, a 204 or 205 with an empty body passes, and a non-empty body passes only
                // when it parses as JSON.
                failure = Error(ApplicationIdentity::errorDomain(QStringLiteral("api")), -1,
                    QStringLiteral("Response could not be decoded."));
            }
            completion(failure ? &*failure : nullptr);
        });
    };
    // Reports come from any thread; the manager lives on the main thread.
    GuiThreadGuard().post(std::move(post));
}

} // namespace Moxary
