#pragma once

#include <Moxary/Foundation/Routing/Route.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Quendle {
class Barrel;
class Styleguide;
} // namespace Quendle

namespace Moxary {

// The routes the workspace's styleguides list takes, kept apart from its views: which routes it
// answers, what it opens or highlights for them, and the one route it keeps for a styleguide whose
// page cannot be shown yet (the user is not a member and sees its preview instead).
//
// The kept route is only ever handed to the styleguide it names, and then forgotten, so that
// opening some other styleguide from a preview never shows a page of the first one, and an old
// route never comes back on a later opening.
class StyleguidesListRouting
{
public:
    struct Seams
    {
        // The loaded barrel with this identifier, or none.
        std::function<std::shared_ptr<Quendle::Barrel>(const QString&)> barrelWithIdentifier;
        // Opens the styleguide as the list does for a double click; true when its own pages are
        // now shown (so a route can be handed to them), false for a preview or nothing.
        std::function<bool(const Quendle::Styleguide&)> openStyleguide;
        // Hands the route to the styleguide just opened, which shows the page it names.
        std::function<void(const std::shared_ptr<Route>&)> showOnOpenedStyleguide;
        std::function<void(const QStringList&)> highlightStyleguides;
        // Ends the navigation the route started (the performance monitor's transaction).
        std::function<void()> finishNavigation;
    };

    explicit StyleguidesListRouting(Seams seams);

    // Styleguide pages only when the route's barrel is a styleguide; never a project's places.
    static bool canRoute(const Route& route);
    void route(const std::shared_ptr<Route>& route);

    // The preview sheet asks to open its barrel (the user joined it there).
    void openFromPreview(const std::shared_ptr<Quendle::Barrel>& barrel);

    const std::shared_ptr<Route>& postponedRoute() const { return m_postponed; }

private:
    static bool namesStyleguide(const Route& route);

    Seams m_seams;
    std::shared_ptr<Route> m_postponed;
};

} // namespace Moxary
