#include "ProjectPageRoute.h"

#include "ProjectTabController.h"
#include "RoutePlaceholderViewController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <algorithm>

namespace Moxary {

namespace {

std::shared_ptr<Quendle::Project> loadedProject(const QString& identifier)
{
    const auto projects = BarrelController::shared().allProjects();
    if (!projects)
        return nullptr;
    const auto found = std::find_if(projects->cbegin(), projects->cend(), [&](const auto& project) {
        return project && QString::fromStdString(project->identifier.rawValue) == identifier;
    });
    return found == projects->cend() ? nullptr : *found;
}

} // namespace

std::function<ViewController*(const std::shared_ptr<Route>&)> projectPageMaker(
    std::function<PreferencesController*()> preferences,
    std::function<void(const std::shared_ptr<Route>&)> openRoute)
{
    return [preferences = std::move(preferences), openRoute = std::move(openRoute)](
               const std::shared_ptr<Route>& route) -> ViewController* {
        if (!route || route->destination() != Route::Destination::project || !route->barrelIdentifier
            || route->barrelIdentifier->kind != BarrelIdentifier::Kind::project)
            return nullptr;
        auto* prefs = preferences ? preferences() : nullptr;
        const auto project = loadedProject(route->barrelIdentifier->identifier);
        if (!prefs || !project)
            return nullptr;
        DashboardViewController::Services services;
        services.openRoute = openRoute;
        services.makeTagsColumn = [project](QWidget* parent) -> QWidget* {
            const auto& user = UserController::shared().user();
            std::optional<Quendle::Identifier> signedIn;
            if (user)
                signedIn = user->user.identifier;
            auto* column = new DashboardTagsViewController(
                project, BarrelController::shared().sortedMembers(*project), signedIn, parent);
            // The column sends its own tag requests and follows the project's tag changes.
            column->setActionEnvironment(&NetworkClient::shared(), &NotificationCenter::defaultCenter());
            return column;
        };
        auto* dashboard = new DashboardSplitViewController(project, std::move(services));
        ProjectTabController::Tabs tabs;
        tabs.dashboard = dashboard;
        // The flows board and the styleguide tab are not built yet.
        tabs.flows = new RoutePlaceholderViewController;
        tabs.styleguide = new RoutePlaceholderViewController;
        tabs.flowIdentifiers = [] { return QStringList(); };
        tabs.shownFlowIdentifier = [] { return std::optional<QString>(); };
        tabs.signedInUserIdentifier = []() -> std::optional<QString> {
            const auto& user = UserController::shared().user();
            if (!user)
                return std::nullopt;
            return QString::fromStdString(user->user.identifier.rawValue);
        };
        tabs.isLoaded = [](const QString& identifier) { return loadedProject(identifier) != nullptr; };
        auto* page = new ProjectTabController(project, *prefs, std::move(tabs));
        page->route(route);
        return page;
    };
}

} // namespace Moxary
