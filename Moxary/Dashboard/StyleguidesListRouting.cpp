/*
 * Decides which routes the styleguides list answers and carries them out through the callbacks in
 * Seams. canRoute filters by destination and by whether the route's barrel identifier names a
 * barrel that is not a project. route either highlights and finishes the list's own destination,
 * or looks up the styleguide and tries to open it. When opening does not reach the styleguide's
 * pages, the route is kept in m_postponed, and openFromPreview hands it over only if it names the
 * styleguide the preview opened.
 */
#include "StyleguidesListRouting.h"

#include <Quendle/Styleguide.h>

namespace Moxary {

namespace {

using Destination = Route::Destination;

// The destinations that are pages inside one styleguide; the list's own destination, styleguides,
// gives false here and is handled on its own.
bool isStyleguidePage(Destination destination)
{
    switch (destination) {
    case Destination::styleguide:
    case Destination::colors:
    case Destination::textStyles:
    case Destination::spacing:
    case Destination::extensions:
    case Destination::extensionOptions:
    case Destination::components:
        return true;
    default:
        return false;
    }
}

} // namespace

StyleguidesListRouting::StyleguidesListRouting(Seams seams)
    : m_seams(std::move(seams))
{
}

bool StyleguidesListRouting::namesStyleguide(const Route& route)
{
    // A route with no barrel identifier names nothing, and one whose barrel is a project is
    // refused.
    return route.barrelIdentifier && !route.barrelIdentifier->isProject();
}

bool StyleguidesListRouting::canRoute(const Route& route)
{
    // The list itself needs no barrel, so it is accepted even without an identifier.
    if (route.destination() == Destination::styleguides)
        return true;
    return isStyleguidePage(route.destination()) && namesStyleguide(route);
}

void StyleguidesListRouting::route(const std::shared_ptr<Route>& route)
{
    if (!route)
        return;
    if (route->destination() == Destination::styleguides) {
        if (route->highlightedStyleguideIdentifiers && m_seams.highlightStyleguides)
            m_seams.highlightStyleguides(*route->highlightedStyleguideIdentifiers);
        // While a route is kept for a preview, the navigation is not finished here.
        if (!m_postponed && m_seams.finishNavigation)
            m_seams.finishNavigation();
        return;
    }
    if (!canRoute(*route) || !m_seams.barrelWithIdentifier)
        return;
    // canRoute has already checked that barrelIdentifier is set before it is dereferenced here.
    const auto barrel = m_seams.barrelWithIdentifier(route->barrelIdentifier->identifier);
    const auto* styleguide = dynamic_cast<const Quendle::Styleguide*>(barrel.get());
    if (!styleguide)
        return;
    if (m_seams.openStyleguide && m_seams.openStyleguide(*styleguide)) {
        // A newer route reached its page: an older kept one is out of date.
        m_postponed.reset();
        if (m_seams.showOnOpenedStyleguide)
            m_seams.showOnOpenedStyleguide(route);
        return;
    }
    // Opening gave a preview or nothing: keep this route, replacing any older kept one, until
    // openFromPreview opens the same styleguide.
    m_postponed = route;
}

void StyleguidesListRouting::openFromPreview(const std::shared_ptr<Quendle::Barrel>& barrel)
{
    const auto* styleguide = dynamic_cast<const Quendle::Styleguide*>(barrel.get());
    if (!styleguide || !m_seams.openStyleguide)
        return;
    if (!m_seams.openStyleguide(*styleguide))
        return;
    // Compares the kept route's identifier with the styleguide's raw identifier; a route kept for
    // another styleguide stays kept.
    const bool routeNamesIt = m_postponed && m_postponed->barrelIdentifier
        && m_postponed->barrelIdentifier->identifier == QString::fromStdString(styleguide->identifier.rawValue);
    if (!routeNamesIt)
        return;
    // std::exchange clears m_postponed before the seam runs, so the route is handed over once and
    // a later opening cannot replay it.
    const auto route = std::exchange(m_postponed, nullptr);
    if (m_seams.showOnOpenedStyleguide)
        m_seams.showOnOpenedStyleguide(route);
}

} // namespace Moxary
