#pragma once

#include "DashboardViewController.h"

#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Roles/ScreenRepresenting.h>

#include <QPointer>

#include <functional>
#include <memory>

class QSplitter;

namespace Moxary {

// The Dashboard tab of an open project: the screens dashboard on the left and the project's
// inspector column on the right, which may be collapsed. The divider's place and the collapsed
// state are kept under "Dashboard", shared by every project. The main menu's screen commands act
// on the dashboard's selection through the screen role (a variant group shown as one item stands
// for all of its screens).
class DashboardSplitViewController : public ViewController, public Routing, public ScreenRepresenting
{
    Q_OBJECT

public:
    static constexpr const char* splitterStateKey = "Dashboard";

    // `makeInspector` gives the inspector column; none leaves an empty column.
    DashboardSplitViewController(std::shared_ptr<Quendle::Project> project,
        DashboardViewController::Services services, std::function<QWidget*()> makeInspector = {},
        QObject* parent = nullptr);
    ~DashboardSplitViewController() override;

    DashboardViewController* dashboardViewController() const { return m_dashboard; }
    QSplitter* splitter() const;
    // Keeps the divider's place now (it is also kept when the controller goes).
    void saveSplitterState() const;

    // Routing: the project's own routes and its screens go to the dashboard.
    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;

    // ScreenRepresenting: none until the project's screens are loaded.
    std::optional<std::vector<std::shared_ptr<Quendle::Screen>>> selectedScreens() const override;
    void deleteSelectedScreens() override;
    void renameSelectedScreen(ViewController* presentingFrom) override;
    void setFirstSelectedScreenAsThumbnail() override;
    void manageTags(QWidget* window) override;

protected:
    QWidget* loadView() override;

private:
    DashboardViewController* m_dashboard;
    std::function<QWidget*()> m_makeInspector;
    QPointer<QSplitter> m_splitter;
};

} // namespace Moxary
