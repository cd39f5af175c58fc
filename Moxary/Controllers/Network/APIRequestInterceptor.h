#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkRequest;

namespace Moxary {

class NetworkSessionContext;

// Makes each request of the API session speak for the signed-in user and the push connection,
// and gzips bodies in release builds. The session headers go only to the API's own origin: a
// request to any other host (an absolute URL, or the next hop of a redirect) never carries them.
class APIRequestInterceptor
{
public:
    APIRequestInterceptor(std::shared_ptr<NetworkSessionContext> session,
        std::function<QUrl()> apiBaseURL, bool compressBodies);

    // The request as it is to be sent; `body` is none for a request without one.
    void adapt(QNetworkRequest& request, std::optional<QByteArray>& body) const;

    // Whether `url` is on the API's origin (scheme, host and port of the base address).
    bool isAPIOrigin(const QUrl& url) const;

    static constexpr const char* tokenHeader = "Moxary-Token";
    static constexpr const char* socketHeader = "Moxary-Socket-Id";

private:
    std::shared_ptr<NetworkSessionContext> m_session;
    std::function<QUrl()> m_apiBaseURL;
    bool m_compressBodies;
};

} // namespace Moxary
