#pragma once

#include <QList>

#include <memory>

class QObject;

namespace Moxary {

class Route;

// Adopted by the view controllers that can show routes. The main window hands a route down its
// stack of view controllers; each asks the one above it through `routingChild`.
class Routing
{
public:
    virtual ~Routing() = default;

    virtual bool canRoute(const Route& route) const = 0;
    virtual void route(const std::shared_ptr<Route>& route) = 0;
    virtual std::shared_ptr<Route> currentRoute() const = 0;

    // The current route of the last child (last to first) that routes and has one.
    static std::shared_ptr<Route> currentChildRoute(const QList<QObject*>& children);
    // The child right after `child` when it routes and accepts `route`; nothing otherwise.
    static Routing* routingChild(
        const QList<QObject*>& children, const QObject* child, const Route& route);
};

} // namespace Moxary
