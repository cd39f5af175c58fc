#pragma once

#include <functional>
#include <memory>

namespace Moxary {

class Route;

// The one route a view controller keeps while the content it leads to is still loading; a newer
// route replaces it. Once loading settles it is followed or, when its place still does not exist,
// dropped, so that nothing waits on it for ever.
class PostponedRoute
{
public:
    void postpone(std::shared_ptr<Route> route) { m_route = std::move(route); }
    const std::shared_ptr<Route>& route() const { return m_route; }
    void clear() { m_route.reset(); }

    struct Decision
    {
        enum class Outcome { keep, follow, drop };
        Outcome outcome = Outcome::keep;
        std::shared_ptr<Route> route;
        // A dropped route the user asked for (an intrusive one) is explained with an alert.
        bool alerts = false;
    };
    // `canFollow` answers whether the route's place is there now. A route handed on to be followed
    // or dropped is cleared; one kept waits for the next load.
    Decision settle(bool isStillLoading, const std::function<bool(const Route&)>& canFollow);

private:
    std::shared_ptr<Route> m_route;
};

} // namespace Moxary
