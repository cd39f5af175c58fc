#pragma once

// What the barrel actions share to build their requests: the barrel's own API path and the
// request descriptions they send.

#include "Barrel+Additions.h"

#include <Moxary/Controllers/Network/NetworkClient.h>

#include <Quendle/Barrel.h>

namespace Moxary::BarrelActionRequests {

// "projects/<id>" or "styleguides/<id>", followed by "/" and `tail` when one is given. The
// identifier is one encoded path segment.
inline QString barrelPath(const Quendle::Barrel& barrel, const QString& tail = {})
{
    QString path = classKind(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue);
    if (!tail.isEmpty())
        path += QLatin1Char('/') + tail;
    return path;
}

inline NetworkClient::RequestDescription request(const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> body = std::nullopt)
{
    NetworkClient::RequestDescription description;
    description.method = method;
    description.path = path;
    description.parameters = std::move(body);
    return description;
}

} // namespace Moxary::BarrelActionRequests
