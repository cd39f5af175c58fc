/*
 * Checks in a fixed order: follow when possible, even while still loading; otherwise keep while
 * loading, else drop.
 */
#include "PostponedRoute.h"

#include <Moxary/Foundation/Routing/Route.h>

namespace Moxary {

PostponedRoute::Decision PostponedRoute::settle(bool isStillLoading, const std::function<bool(const Route&)>& canFollow)
{
    // With no route held, the default Decision (keep, null route) is returned.
    if (!m_route)
        return {};
    if (canFollow && canFollow(*m_route))
        return { Decision::Outcome::follow, std::exchange(m_route, nullptr), false };
    if (isStillLoading)
        return { Decision::Outcome::keep, m_route, false };
    const bool alerts = m_route->isIntrusive();
    return { Decision::Outcome::drop, std::exchange(m_route, nullptr), alerts };
}

} // namespace Moxary
