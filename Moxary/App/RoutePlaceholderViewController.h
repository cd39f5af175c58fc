#pragma once

#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/ViewController.h>

class QLabel;

namespace Moxary {

// Stands in for the workspace until the workspace views arrive: takes every route and shows the
// page's title and app URI, so that navigation, the back stack and the menus can be used.
class RoutePlaceholderViewController : public ViewController, public Routing
{
    Q_OBJECT
public:
    explicit RoutePlaceholderViewController(QObject* parent = nullptr);

    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override { return m_route; }

protected:
    QWidget* loadView() override;

private:
    void update();

    std::shared_ptr<Route> m_route;
    QLabel* m_label = nullptr;
};

} // namespace Moxary
