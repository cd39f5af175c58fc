#pragma once

#include "NetworkClient.h"

#include <QHash>
#include <QUrl>

#include <functional>
#include <optional>

namespace Moxary {

// Exchanges addresses for short links through the service's "urls" endpoint and remembers both
// directions for the rest of the process. Main thread only.
class ShortLinks
{
public:
    using Completion = std::function<void(std::optional<QUrl>, std::optional<Error>)>;

    // Answers at once (no request, none returned) when the link is known already. The answer is
    // remembered even when `context` is gone before it arrives; only the completion is dropped.
    static std::optional<NetworkClient::Request> shortened(
        const QUrl& original, NetworkClient& client, QObject* context, Completion completion);
    static void finishShortening(
        const NetworkResult<QUrl>& result, const QUrl& original, const Completion& completion);

    static const QHash<QUrl, QUrl>& shortenedURLs(); // original → short
    static const QHash<QUrl, QUrl>& originalURLs(); // short → original

    // The reply {"url": …}; nothing else of it is read.
    static ResponseDecoder<QUrl> responseDecoder();
};

} // namespace Moxary
