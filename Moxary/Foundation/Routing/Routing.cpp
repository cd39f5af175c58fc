/*
 * Static helpers that let a view controller find routing children among its Qt child objects,
 * relying on the child list's order.
 */
#include "Routing.h"

#include "Route.h"

#include <QObject>

namespace Moxary {

std::shared_ptr<Route> Routing::currentChildRoute(const QList<QObject*>& children)
{
    // Last child first, so the latest routing child with a route wins.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (const auto* routing = dynamic_cast<const Routing*>(*it)) {
            if (auto route = routing->currentRoute())
                return route;
        }
    }
    return nullptr;
}

Routing* Routing::routingChild(
    const QList<QObject*>& children, const QObject* child, const Route& route)
{
    const qsizetype index = children.indexOf(const_cast<QObject*>(child));
    // A missing `child`, or one with nothing after it, gives null.
    if (index < 0 || index + 1 >= children.size())
        return nullptr;
    auto* routing = dynamic_cast<Routing*>(children.at(index + 1));
    if (!routing || !routing->canRoute(route))
        return nullptr;
    return routing;
}

} // namespace Moxary
