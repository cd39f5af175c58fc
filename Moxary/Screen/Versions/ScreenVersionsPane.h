#pragma once

#include "ScreenVersionsViewController.h"

#include <Moxary/Screen/ScreenPane.h>
#include <Moxary/Screen/Window/ScreenVersionsCompacting.h>

#include <functional>
#include <memory>

namespace Moxary {

// The versions sidebar as the screen window's versions pane. The window tells it the screen and
// version shown; a version the user picks in the list goes back through the selection handler.
// Its compact form is the list's own.
class ScreenVersionsPane : public ScreenPane, public ScreenVersionsCompacting
{
public:
    using VersionSelectionHandler = std::function<void(const std::shared_ptr<Quendle::Version>&)>;

    explicit ScreenVersionsPane(ScreenVersionsViewController::Services services = {});
    ~ScreenVersionsPane() override;

    QWidget* paneWidget() override;
    void showScreen(const std::shared_ptr<Quendle::Screen>& screen,
        const std::shared_ptr<Quendle::Version>& version) override;
    bool isCompact() const override { return m_controller->isCompact(); }
    void setCompact(bool compact) override { m_controller->setCompact(compact); }

    void setVersionSelectionHandler(VersionSelectionHandler handler) { m_handler = std::move(handler); }
    // A route naming a version: shown as soon as the pane shows the route's screen.
    void showRoute(const std::shared_ptr<Route>& route);
    ScreenVersionsViewController* controller() const { return m_controller.get(); }

private:
    std::unique_ptr<ScreenVersionsViewController> m_controller;
    VersionSelectionHandler m_handler;
    std::shared_ptr<Route> m_pendingRoute;
};

} // namespace Moxary
