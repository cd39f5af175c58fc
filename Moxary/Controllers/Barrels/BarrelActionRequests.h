#pragma once

// What the barrel actions share to build their requests: the barrel's own API path, the request
// descriptions they send and the decoding of answers that are value records rather than model
// objects.

#include "Barrel+Additions.h"
#include "BarrelController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>

#include <Quendle/Barrel.h>
#include <Quendle/JsonDocument.h>

#include <algorithm>
#include <string_view>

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

namespace Moxary {

// segment + "/" + identifier + tail, the identifier as one path segment.
inline QString barrelActionPath(const Quendle::Barrel& barrel, const QString& tail)
{
    return BarrelActionRequests::barrelPath(barrel) + tail;
}

// Whether the source's pinned list holds an item for a barrel of this identifier.
inline bool holdsFocusItem(
    const BarrelController& controller, const Quendle::Barrel& barrel, const BarrelSource& source)
{
    const auto lists = controller.focusBarrelItemsBySource();
    const auto list = lists.find(source);
    return list != lists.end()
        && std::any_of(list->second.begin(), list->second.end(), [&](const auto& item) {
               return item.barrel && item.barrel->identifier == barrel.identifier;
           });
}

// What an analytics event about a barrel names as its group.
Tracker::GroupSource analyticsGroup(const Quendle::Barrel& barrel);


} // namespace Moxary
