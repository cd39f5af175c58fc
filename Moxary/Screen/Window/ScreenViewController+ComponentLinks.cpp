/*
 * Links the screen view to components: it opens a component's page with a way back to the screen,
 * copies a component's link, opens component links from comments as variant panels, and reacts to
 * component changes. Each step starts from the shown screen's barrel as a project and does nothing
 * when there is no screen or its barrel is not a project. componentBarrels gives the shared list,
 * the project and then its ancestor styleguides, which openComponentLink searches and
 * componentsOfBarrelDidChange uses to filter notifications.
 */
#include "ScreenViewController.h"

#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Toast.h>

#include <Quendle/Component.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>

#include <QClipboard>
#include <QGuiApplication>

namespace Moxary {

namespace {

// One route serves both navigation and the copied link: the project's barrel with a single
// highlighted component.
std::shared_ptr<Route> componentsRoute(const Quendle::Project& project, const Quendle::Component& component)
{
    return Route::components(BarrelIdentifier::project(QString::fromStdString(project.identifier.rawValue)),
        QStringList { QString::fromStdString(component.identifier().rawValue) });
}

} // namespace

void ScreenViewController::navigateToComponent(
    const std::shared_ptr<Quendle::Component>& component, const QString& source)
{
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen ? m_screen->barrel() : nullptr);
    if (!component || !project)
        return;
    auto route = componentsRoute(*project, *component);
    const auto back = Route::screen(QString::fromStdString(project->identifier.rawValue),
        QString::fromStdString(m_screen->identifier().rawValue));
    // The screen's route and name go under previousRouteKey so the components page can lead back
    // to this screen.
    route->userInfo = QHash<QString, std::any> { { Route::previousRouteKey,
        Route::PreviousRoute { back, QString::fromStdString(m_screen->name()) } } };
    Q_EMIT routeRequested(route);
    Tracker::track(QStringLiteral("Navigated to component from screen"), { { QStringLiteral("source"), source } },
        analyticsGroup(*project));
}

QString ScreenViewController::copyComponentVariantLink(const std::shared_ptr<Quendle::Component>& component)
{
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen ? m_screen->barrel() : nullptr);
    if (!component || !project)
        return {};
    // The copied link is also returned; an empty string means nothing was copied.
    const QString link = componentsRoute(*project, *component)->url();
    QGuiApplication::clipboard()->setText(link);
    // The toast appears only while the view is loaded and visible; the clipboard and tracking do
    // not depend on it.
    if (QWidget* view = viewIfLoaded(); view && view->isVisible())
        Toast::showFrom(*this, tr("Copied to clipboard"), view);
    TrackerEvents::trackCopiedLink(true, TrackerValues::CopiedLinkTarget::component,
        TrackerValues::CopiedLinkSource::variantPopUp, {}, analyticsGroup(*project));
    Tracker::track(QStringLiteral("Copied component variant link"), {}, analyticsGroup(*project));
    return link;
}

bool ScreenViewController::openComponentLink(const QUrl& url)
{
    // A short link this application made stands for the address it was made from.
    const QUrl full = ShortLinks::originalURLs().value(url, url);
    // The application's own URL form is tried first, then the web address form.
    auto route = Route::fromURL(full.toString(QUrl::FullyEncoded), false);
    if (!route)
        route = Route::fromWebURL(full, false);
    // Only a components route with a barrel and exactly one highlighted component qualifies; a
    // link highlighting two components returns false.
    if (!route || !route->barrelIdentifier || route->destination() != Route::Destination::components
        || !route->highlightedComponentIdentifiers || route->highlightedComponentIdentifiers->size() != 1)
        return false;
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen ? m_screen->barrel() : nullptr);
    if (!project)
        return false;
    const auto barrels = componentBarrels();
    const QString& named = route->barrelIdentifier->identifier;
    // The named barrel must be the project or one of its ancestor styleguides, so a link into an
    // unrelated styleguide is refused before any search.
    const bool isRelated = std::any_of(barrels.begin(), barrels.end(),
        [&](const auto& barrel) { return barrel && QString::fromStdString(barrel->identifier.rawValue) == named; });
    if (!isRelated)
        return false;
    const std::string wanted = route->highlightedComponentIdentifiers->front().toStdString();
    // The first match in barrel order wins, so a component of the project is found before one of a
    // styleguide.
    for (const auto& barrel : barrels) {
        if (!barrel)
            continue;
        for (const auto& component : allComponents(*barrel)) {
            if (!component || component->identifier().rawValue != wanted)
                continue;
            // A found component without variant properties has no variant panel to show, so the
            // link counts as not handled.
            if (!component->variant() || component->variant()->properties().empty())
                return false;
            Q_EMIT componentVariantPanelRequested(component, QStringLiteral("Comment"));
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<Quendle::Barrel>> ScreenViewController::componentBarrels() const
{
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen ? m_screen->barrel() : nullptr);
    if (!project)
        return {};
    // The project first, then the styleguides it inherits from.
    std::vector<std::shared_ptr<Quendle::Barrel>> barrels { project };
    // When the service is given, it replaces the barrel controller's lookup of ancestor
    // styleguides.
    if (m_services.ancestorStyleguides) {
        for (auto& each : m_services.ancestorStyleguides())
            barrels.push_back(std::move(each));
    } else {
        for (const auto& each : BarrelController::shared().ancestorStyleguides(*project))
            barrels.push_back(each);
    }
    return barrels;
}

void ScreenViewController::componentsOfBarrelDidChange(const Quendle::Barrel* barrel)
{
    if (!barrel || !m_canvas)
        return;
    const auto barrels = componentBarrels();
    // Changes in barrels outside the list, such as an unrelated styleguide, leave the canvas
    // untouched.
    if (std::none_of(barrels.begin(), barrels.end(), [barrel](const auto& each) { return each.get() == barrel; }))
        return;
    // Renamed, added or removed components change the instances' headers and kinds.
    updateComponents();
    // After the components are updated, the canvas's static layers are invalidated so they are
    // drawn again with the new headers.
    m_canvas->invalidateStaticLayers();
}

} // namespace Moxary
