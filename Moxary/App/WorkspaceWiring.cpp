/*
 * Builds the workspace dashboard at the bottom of each main window's navigation stack and connects
 * it to that window. workspaceMaker returns a factory whose lambdas share two slots. The first,
 * `self`, is filled with the new WorkspaceViewController right after construction. The second,
 * `current`, holds the dashboard's latest title view. Callbacks check `self`, so they do nothing
 * before it is set or after the dashboard is destroyed. The projects and styleguides tabs are made
 * through guardedListHooks, and the chosen workspace is written to and read back from
 * UserDefaults.
 */
#include "WorkspaceWiring.h"

#include "MainWindowController.h"
#include "NavigationController.h"
#include "UserDefaults.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceControllersLoading.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/SettingsDashboardHints.h>
#include <Moxary/Project/Workflow/ManageWorkflowStatusesViewController.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QJsonValue>
#include <QPointer>

namespace Moxary {

namespace {

// Shows the dashboard's own title view while the dashboard is in front; the navigation
// controller's title label waits, hidden, in the navigation view so that it stays owned.
void showTitleView(NavigationController& navigation, QWidget* titleView)
{
    NavigationBar* bar = navigation.navigationBar();
    // Nothing changes without a bar or a view, or when this view is already the title view.
    if (!bar || !titleView || bar->titleView() == titleView)
        return;
    QWidget* previous = bar->titleView();
    bar->setTitleView(titleView);
    // Only the navigation controller's own title label, recognised by its object name, is kept: if
    // setTitleView left it without a parent, it is moved under the bar's parent widget and hidden.
    // Any other previous view is left as setTitleView left it.
    if (previous && !previous->parent()
        && previous->objectName() == QLatin1String("navigationTitle")) {
        previous->setParent(bar->parentWidget());
        previous->hide();
    }
}

// The hooks through which the workspace drives one of its lists, each doing nothing once the list
// is gone: a new source resets the list, a new load status and a reload refill it.
template <class List, class Reload>
WorkspaceListHooks guardedListHooks(
    List* controller, void (List::*afterSource)(), void (List::*afterStatus)(), Reload reload)
{
    // Each hook captures this guarded pointer, so it becomes a no-op once the list is deleted.
    QPointer<List> guard(controller);
    WorkspaceListHooks hooks;
    hooks.controller = controller;
    hooks.setSource = [guard, afterSource](const BarrelSource& source) {
        if (!guard)
            return;
        // The member function given for this step runs right after the new source is set.
        guard->setSource(source);
        (guard.data()->*afterSource)();
    };
    hooks.setStatus = [guard, afterStatus](WorkspaceLoadStatus status) {
        if (!guard)
            return;
        // The status is converted by value, so List::Status must share WorkspaceLoadStatus's
        // underlying values.
        guard->setStatus(static_cast<typename List::Status>(status));
        (guard.data()->*afterStatus)();
    };
    hooks.route = [guard](const std::shared_ptr<Route>& route) {
        if (guard)
            guard->route(route);
    };
    hooks.reload = [guard, reload = std::move(reload)] {
        if (guard)
            reload(*guard);
    };
    return hooks;
}

// The projects list's workflow statuses in their popover; asked again while it is open, it closes.
void showWorkflowStatusPopover(ProjectsViewController::WorkflowStatusRequest request)
{
    // One slot is shared by all windows. While any status popover is open, a call closes it and
    // opens nothing, even for another anchor.
    static QPointer<Popover> open;
    if (open) {
        open->close();
        return;
    }
    if (!request.anchor || !request.organization)
        return;
    ManageWorkflowStatusesViewController::Mode mode;
    // With a barrel the popover assigns a status to it; without one it filters.
    mode.kind = request.barrel ? WorkflowStatusesMode::assign : WorkflowStatusesMode::filter;
    mode.organization = request.organization;
    mode.barrel = request.barrel;
    mode.currentWorkflowStatus = request.currentWorkflowStatus;
    mode.countsByIdentifier = request.countsByIdentifier;
    auto* popover = new Popover(request.anchor->window());
    // Deleting on close clears `open`, so the next call opens a fresh popover.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* statuses = new ManageWorkflowStatusesViewController(mode,
        WorkflowStatusContext { NotificationCenter::defaultCenter(), OrganizationController::shared() });
    popover->setContent(statuses);
    // The popover is the connection's context, so the picked callback is dropped with it.
    QObject::connect(statuses, &ManageWorkflowStatusesViewController::statusSelected, popover,
        [picked = std::move(request.picked)](const std::shared_ptr<Quendle::WorkflowStatus>& status) {
            if (picked)
                picked(status);
        });
    QObject::connect(statuses, &ManageWorkflowStatusesViewController::closeRequested, popover, &QWidget::close);
    open = popover;
    popover->showFor(request.anchor, Qt::BottomEdge);
}

// The workspace's projects tab: the list opens a project by asking the window for its route.
WorkspaceListHooks projectsList(NavigationController* navigation)
{
    QPointer<NavigationController> guardedNavigation(navigation);
    ProjectsViewController::Services list;
    list.openProject = [guardedNavigation](const std::shared_ptr<Quendle::Project>& project,
                           const std::shared_ptr<Quendle::Organization::Section>&, bool,
                           const std::shared_ptr<Route>& route) {
        if (!project || !guardedNavigation)
            return;
        // The list's own route is preferred; otherwise the project's route is built from its
        // identifier.
        Q_EMIT guardedNavigation->routeRequested(
            route ? route : Route::project(QString::fromStdString(project->identifier.rawValue)), false);
    };
    list.openURL = [](const QUrl& url) { LinkPolicy::open(url); };
    list.showWorkflowStatuses = showWorkflowStatusPopover;
    // Both callbacks share the hints object, which lives as long as either of them.
    auto hints = std::make_shared<SettingsDashboardHints>();
    list.shouldShowHint = [hints](const QString& hint) { return hints->shouldShowHint(hint); };
    list.hideHint = [hints](const QString& hint) { hints->hideHint(hint); };
    auto* controller = new ProjectsViewController(std::move(list));
    QPointer<ProjectsViewController> guard(controller);
    // The projects list refreshes the same way after a new source and after a new status.
    WorkspaceListHooks hooks = guardedListHooks(controller, &ProjectsViewController::sourceDidChange,
        &ProjectsViewController::sourceDidChange,
        [](ProjectsViewController& projects) { projects.reloadProjects(false, true); });
    hooks.createNewBarrel = [guard] {
        if (guard)
            guard->createProject();
    };
    return hooks;
}

// The workspace's styleguides tab. The styleguide window and the preview sheet are not part of
// the application yet: opening a styleguide shows nothing, so routes to its pages stay kept.
WorkspaceListHooks styleguidesList(WorkspaceViewController& workspace)
{
    QPointer<WorkspaceViewController> owner(&workspace);
    StyleguidesViewController::Services list;
    list.openURL = [](const QUrl& url) { LinkPolicy::open(url); };
    list.didScroll = [owner](double offset) {
        if (owner)
            owner->updateHeader(offset);
    };
    // Choosing a workspace in the styleguides list sets and applies the dashboard's source
    // directly.
    list.chooseWorkspace = [owner](const Quendle::Identifier& organization) {
        if (!owner)
            return;
        owner->setSource(BarrelSource::organization(organization));
        owner->applySource();
    };
    auto* controller = new StyleguidesViewController(std::move(list));
    QPointer<StyleguidesViewController> guard(controller);
    // Styleguides reset after a new source and reload after a new status.
    WorkspaceListHooks hooks = guardedListHooks(controller, &StyleguidesViewController::resetForSource,
        &StyleguidesViewController::reloadStyleguides,
        [](StyleguidesViewController& styleguides) { styleguides.reloadStyleguides(); });
    hooks.createNewBarrel = [guard] {
        if (guard)
            guard->createStyleguide();
    };
    return hooks;
}

} // namespace

std::function<WindowServices::Workspace(MainWindowController&)> WorkspaceWiring::workspaceMaker(
    std::shared_ptr<WorkspaceLoading> loading)
{
    return [loading](MainWindowController& window) {
        NavigationController* navigation = window.navigationController();
        auto current = std::make_shared<QPointer<QWidget>>();
        auto self = std::make_shared<QPointer<WorkspaceViewController>>();
        QPointer<MainWindowController> windowGuard(&window);

        WorkspaceViewController::Services services;
        // A null loading makes a fresh WorkspaceControllersLoading from the shared controllers for
        // each window; a given loading is shared by all windows.
        services.loading = loading
            ? loading
            : std::make_shared<WorkspaceControllersLoading>(OrganizationController::shared(),
                BarrelController::shared(), &PusherController::shared());
        services.setLoadingBarAnimating = [navigation](bool animating) {
            LoadingBar* bar
                = navigation->navigationBar() ? navigation->navigationBar()->loadingBar() : nullptr;
            if (!bar)
                return;
            // Starting uses the bar's default colours; stopping only turns the animation off.
            if (animating)
                bar->startAnimating(LoadingBar::defaultColors());
            else
                bar->setAnimating(false);
        };
        // The view is always remembered in `current`, so it appears once the dashboard comes to
        // the front. It is applied now only if the dashboard is already on top.
        services.setNavigationTitleView = [navigation, current, self](QWidget* view) {
            *current = view;
            if (*self && navigation->topViewController() == self->data())
                showTitleView(*navigation, view);
        };
        services.isFrontViewController = [navigation, self] {
            return *self && navigation->topViewController() == self->data();
        };
        services.popToWorkspace = [navigation, self] {
            if (*self)
                navigation->popToViewController(self->data());
        };
        // Only the controller directly above the dashboard, at index 1, is considered, and only
        // when it can take the route.
        services.routingChildAbove = [navigation](const Route& route) -> Routing* {
            const auto stack = navigation->viewControllers();
            if (stack.size() < 2)
                return nullptr;
            auto* above = dynamic_cast<Routing*>(stack.at(1));
            return above && above->canRoute(route) ? above : nullptr;
        };
        services.navigationRoute = [windowGuard]() -> std::shared_ptr<Route> {
            return windowGuard ? windowGuard->currentRoute() : nullptr;
        };
        services.lastWorkspaceIdentifier = []() -> std::optional<QString> {
            const QJsonValue stored
                = UserDefaults::standard().value(QLatin1String(lastWorkspaceIdentifierKey));
            // A non-string or empty stored value counts as no remembered workspace.
            if (!stored.isString() || stored.toString().isEmpty())
                return std::nullopt;
            return stored.toString();
        };
        services.sourceDidChange = [self, windowGuard] {
            if (!*self)
                return;
            const auto& identifier = (*self)->source().organizationIdentifier();
            const QString key = QLatin1String(lastWorkspaceIdentifierKey);
            // The personal space has no identifier, so it removes the key instead of storing a
            // value.
            if (identifier)
                UserDefaults::standard().setValue(
                    key, QString::fromStdString(identifier->rawValue));
            else
                UserDefaults::standard().remove(key);
            // The badge depends on the workspace, so it is refreshed after each source change.
            if (windowGuard)
                windowGuard->updateNotificationBadge();
        };

        services.makeProjects = [navigation](WorkspaceViewController&) { return projectsList(navigation); };
        services.makeStyleguides = [](WorkspaceViewController& workspace) { return styleguidesList(workspace); };
        auto* workspace = new WorkspaceViewController(std::move(services));
        *self = workspace;
        // The workspace is the connection's context, so the lambda's raw workspace pointer is used
        // only while the workspace exists.
        QObject::connect(navigation, &NavigationController::topViewControllerChanged, workspace,
            [navigation, current, workspace](ViewController* top) {
                if (top == workspace && *current)
                    showTitleView(*navigation, *current);
            });

        WindowServices::Workspace made;
        made.controller = workspace;
        // Gives the workspace identifier as a string: none for the personal space, and none once
        // the dashboard is gone.
        made.source = [self]() -> std::optional<QString> {
            if (!*self || !(*self)->source().organizationIdentifier())
                return std::nullopt;
            return QString::fromStdString((*self)->source().organizationIdentifier()->rawValue);
        };
        made.createNewBarrel = [self] {
            if (*self)
                (*self)->createNewBarrel();
        };
        return made;
    };
}

WorkspaceViewController* WorkspaceWiring::workspace(const MainWindowController& window)
{
    const auto stack = window.navigationController()->viewControllers();
    // An empty stack, or a bottom controller of another class, gives null.
    return stack.isEmpty() ? nullptr : qobject_cast<WorkspaceViewController*>(stack.first());
}

} // namespace Moxary
