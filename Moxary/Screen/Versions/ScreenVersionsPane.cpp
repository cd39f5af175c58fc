/*
 * Adapts ScreenVersionsViewController to the pane interface. Screen changes go to the controller,
 * and the controller's selection changes go out through the handler. A route naming a version
 * waits until the controller can take it.
 */
#include "ScreenVersionsPane.h"

#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <QWidget>

namespace Moxary {

ScreenVersionsPane::ScreenVersionsPane(ScreenVersionsViewController::Services services)
    : m_controller(std::make_unique<ScreenVersionsViewController>(nullptr, std::move(services)))
{
    // The lambda runs in the controller's context, so the connection goes away with the
    // controller.
    QObject::connect(m_controller.get(), &ScreenVersionsViewController::selectionDidChange,
        m_controller.get(), [this] {
            if (m_handler)
                m_handler(m_controller->selectedVersion());
        });
}

// The controller removes its view, wherever the window put it.
ScreenVersionsPane::~ScreenVersionsPane() = default;

QWidget* ScreenVersionsPane::paneWidget()
{
    return m_controller->view();
}

void ScreenVersionsPane::showScreen(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Version>& version)
{
    // The screen is set again only when it changed.
    if (screen != m_controller->screen())
        m_controller->setScreen(screen);
    // A waiting route wins over the shown version; exchange clears it so it is used only once.
    if (m_pendingRoute && m_controller->canRoute(*m_pendingRoute)) {
        m_controller->route(std::exchange(m_pendingRoute, nullptr));
        return;
    }
    if (version)
        m_controller->selectVersion(*version);
}

void ScreenVersionsPane::showRoute(const std::shared_ptr<Route>& route)
{
    // Routes without a version are ignored.
    if (!route || !route->versionIdentifier)
        return;
    if (m_controller->canRoute(*route)) {
        m_controller->route(route);
        return;
    }
    // Replaces any earlier waiting route.
    m_pendingRoute = route;
}

} // namespace Moxary
