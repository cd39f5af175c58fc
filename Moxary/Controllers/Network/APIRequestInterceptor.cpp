/*
 * Applies the interceptor to each outgoing request. Requests on the API's origin get the session
 * token and push-socket headers, and every other host gets them emptied. Then the body is gzipped
 * when compression is enabled.
 */
#include "APIRequestInterceptor.h"

#include <Moxary/Foundation/Gzip.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include "NetworkSessionContext.h"

#include <QNetworkRequest>

namespace Moxary {

APIRequestInterceptor::APIRequestInterceptor(std::shared_ptr<NetworkSessionContext> session,
    std::function<QUrl()> apiBaseURL, bool compressBodies)
    : m_session(std::move(session))
    , m_apiBaseURL(std::move(apiBaseURL))
    , m_compressBodies(compressBodies)
{ }

bool APIRequestInterceptor::isAPIOrigin(const QUrl& url) const
{
    if (!m_apiBaseURL)
        return false;
    const QUrl base = m_apiBaseURL();
    return base.isValid() && !base.host().isEmpty()
        && url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(base.host(), Qt::CaseInsensitive) == 0
        && url.port(base.scheme() == QLatin1String("https") ? 443 : 80)
        == base.port(base.scheme() == QLatin1String("https") ? 443 : 80);
}

void APIRequestInterceptor::adapt(QNetworkRequest& request, std::optional<QByteArray>& body) const
{
    if (isAPIOrigin(request.url())) {
        if (m_session) {
            // A header is set only when the session has a value; none leaves any existing header
            // as it is.
            if (const auto token = m_session->sessionToken())
                request.setRawHeader(tokenHeader, token->toUtf8());
            if (const auto socket = m_session->pushSocketIdentifier())
                request.setRawHeader(socketHeader, socket->toUtf8());
        }
    } else {
        // A caller's own session header never leaves for another host either.
        request.setRawHeader(tokenHeader, QByteArray());
        request.setRawHeader(socketHeader, QByteArray());
    }

    if (m_compressBodies && body) {
        QString error;
        // If compression fails, the error is logged and the body goes out uncompressed, without
        // Content-Encoding.
        if (auto compressed = Gzip::compress(*body, &error)) {
            body = std::move(*compressed);
            request.setRawHeader("Content-Encoding", "gzip");
        } else {
            Logger::log(Logger::Level::error,
                QStringLiteral("Compressing request body with gzip failed"), error);
        }
    }
}

} // namespace Moxary
