#include "ProjectPageRoute.h"

#include "AppConfiguration.h"
#include "NavigationController.h"
#include "PreferencesController.h"
#include "ProjectTabController.h"
#include "RoutePlaceholderViewController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>
#include <Moxary/Controllers/Organizations/Barrel+Extensions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Quendle/APIConfiguration.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Dashboard/FlowAccessViewController.h>
#include <Moxary/Project/Dashboard/SettingsDashboardHints.h>
#include <Moxary/Project/Density/ChangeDensityViewController.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>

#include <Quendle/Organization.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace Moxary {

namespace {

using InspectorHolder = std::shared_ptr<QPointer<BarrelInspectorViewController>>;

// The project's inspector column, owned by the split view that shows it. `made` keeps it for the
// dashboard's onboarding, which points at its Share button and shows its Storybook card.
std::function<QWidget*()> inspectorMaker(const std::shared_ptr<Quendle::Project>& project,
    std::shared_ptr<QPointer<QObject>> owner, std::function<void(const std::shared_ptr<Route>&)> openRoute,
    std::shared_ptr<DashboardHints> hints, InspectorHolder made)
{
    return [project, owner, openRoute = std::move(openRoute), hints, made]() -> QWidget* {
        std::shared_ptr<Quendle::Organization::Section> section;
        if (const auto& organization = project->organization; organization && organization->sections())
            section = workspaceSection(project->identifier, *organization->sections());
        BarrelInspectorViewController::Services services;
        services.shortLinkURL = [](const QString& path) { return AppConfiguration::shortLinkURL(path); };
        services.openRoute = openRoute;
        services.changeDensity = [project](QWidget* window) {
            auto* sheet = new ChangeDensityViewController(project, BarrelController::shared(), window);
            sheet->setWindowFlag(Qt::Sheet);
            sheet->setWindowModality(Qt::WindowModal);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(sheet, &ChangeDensityViewController::dismissRequested, sheet, &QWidget::close);
            sheet->show();
        };
        if (const auto configuration = APIConfigurationController::shared().configuration();
            configuration && configuration->characterCount && configuration->characterCount->projectDescription > 0)
            services.descriptionLimit = int(std::min<std::int64_t>(configuration->characterCount->projectDescription, 1 << 20));
        // The column refreshes the project, its Teams channels and its Jira site when it opens.
        BarrelInspectorViewController::useNetworkFetches(services);
        // The application-wide hints are the dashboard's; closing the Storybook card ends that
        // onboarding step like closing a tip.
        services.shouldShowApplicationHint = [hints](const QString& hint) { return hints->shouldShowHint(hint); };
        services.hideApplicationHint = [hints](const QString& hint) { hints->hideHint(hint); };
        services.dismissStorybookOnboarding = [hints] {
            hints->markStepDismissed(DashboardOnboardingStep::integrateStorybook);
            hints->recordDashboardTooltipSeen();
        };
        auto* inspector = new BarrelInspectorViewController(project, section, std::move(services), owner->data());
        *made = inspector;
        QWidget* view = inspector->view();
        if (auto* share = qobject_cast<QAbstractButton*>(inspector->shareButton())) {
            // Share is the invitation step's action, whether or not an invitation follows.
            QObject::connect(share, &QAbstractButton::clicked, inspector, [] {
                NotificationCenter::defaultCenter().post(FlowAccessViewController::onboardingActionDidHappenNotification(),
                    nullptr, { { QStringLiteral("step"), rawValue(DashboardOnboardingStep::inviteUser) } });
            });
        }
        return view;
    };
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
        const auto project = BarrelController::shared().loadedProject(route->barrelIdentifier->identifier);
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
        auto owner = std::make_shared<QPointer<QObject>>();
        auto inspector = std::make_shared<QPointer<BarrelInspectorViewController>>();
        auto hints = std::make_shared<SettingsDashboardHints>();
        services.hints = hints;
        services.inspectorShareButton = [inspector]() -> QWidget* {
            QWidget* share = *inspector ? (*inspector)->shareButton() : nullptr;
            // A collapsed column has nothing to point at; the next step is offered instead of a
            // tip nobody sees, which would hold every later step back.
            return share && share->isVisible() && !share->visibleRegion().isEmpty() ? share : nullptr;
        };
        services.showStorybookHint = [inspector] {
            if (*inspector)
                (*inspector)->setShouldDisplayStorybookHint(true);
        };
        services.navigationBackButton = [owner, watched = std::make_shared<bool>(false)]() -> QWidget* {
            auto* page = qobject_cast<ViewController*>(owner->data());
            auto* navigation = page ? page->ancestor<NavigationController>() : nullptr;
            QWidget* back = navigation && navigation->navigationBar() ? navigation->navigationBar()->backButton() : nullptr;
            // A tip cannot point at a button the bar does not show (the project at the bottom).
            if (!back || !back->isVisible())
                return nullptr;
            if (auto* button = qobject_cast<QAbstractButton*>(back); button && !*watched) {
                *watched = true;
                // Going back is what the workspace tip asks for; a dashboard whose tip is up
                // takes it as done.
                QObject::connect(button, &QAbstractButton::clicked, page, [] {
                    NotificationCenter::defaultCenter().post(FlowAccessViewController::onboardingActionDidHappenNotification(),
                        nullptr, { { QStringLiteral("step"), rawValue(DashboardOnboardingStep::viewOrganizationWorkspace) } });
                });
            }
            return back;
        };
        // The navigation bar's loading bar runs while the dashboard fetches the project. The page
        // is pushed after it is made, so a start that finds no bar yet tries again on the next turn.
        auto loading = std::make_shared<bool>(false);
        // The bar a start reached: the stop goes there even when the page is already going.
        auto started = std::make_shared<QPointer<LoadingBar>>();
        services.setLoadingIndicatorAnimating = [owner, loading, started](bool animating) {
            *loading = animating;
            auto apply = [owner, loading, started] {
                LoadingBar* bar = *started;
                if (!bar) {
                    auto* page = qobject_cast<ViewController*>(owner->data());
                    auto* navigation = page ? page->ancestor<NavigationController>() : nullptr;
                    bar = navigation && navigation->navigationBar() ? navigation->navigationBar()->loadingBar() : nullptr;
                }
                if (!bar)
                    return false;
                *started = *loading ? bar : nullptr;
                if (*loading)
                    bar->startAnimating(LoadingBar::defaultColors());
                else
                    bar->setAnimating(false);
                return true;
            };
            // The retry holds only shared state and guarded pointers: it may outlive the page.
            if (!apply() && animating)
                QTimer::singleShot(0, [apply] { apply(); });
        };
        auto* dashboard = new DashboardSplitViewController(
            project, std::move(services), inspectorMaker(project, owner, openRoute, hints, inspector));
        *owner = dashboard;
        auto pageHolder = std::make_shared<QPointer<ProjectTabController>>();
        if (auto* grid = dashboard->dashboardViewController()) {
            grid->setClipsScreenThumbnails(prefs->clipScreenThumbnails());
            // The preference can change while the page shows (the View menu).
            NotificationCenter::defaultCenter().addObserver(PreferencesController::clipScreenThumbnailsDidChange,
                nullptr, grid, [grid, prefs](const Notification&) { grid->setClipsScreenThumbnails(prefs->clipScreenThumbnails()); });
            DashboardViewController::FollowUpServices followUps;
            followUps.showFlowsHint = [pageHolder] {
                if (*pageHolder)
                    (*pageHolder)->showFlowsHint();
            };
            followUps.closeFlowsHint = [pageHolder] {
                if (*pageHolder && (*pageHolder)->flowsHint())
                    (*pageHolder)->flowsHint()->close();
            };
            followUps.fetchExtensions = [grid](const std::shared_ptr<Quendle::Project>& barrel,
                                            DashboardViewController::Services::FetchCompletion completion) {
                fetchExtensions(barrel, { NetworkClient::shared(), NotificationCenter::defaultCenter(), grid },
                    std::move(completion));
            };
            followUps.fetchComponentData = [](const std::shared_ptr<Quendle::Project>& barrel) {
                auto& controller = BarrelController::shared();
                const auto ignore = [](const std::optional<Error>&) { };
                controller.fetchComponentSections(barrel, ignore);
                controller.fetchConnectedComponents(barrel, nullptr, false, ignore);
                controller.loadAncestorStyleguides(barrel, [barrel, ignore](const std::optional<Error>& error) {
                    if (!error)
                        BarrelController::shared().fetchAncestorConnectedComponents(barrel, ignore);
                });
            };
            followUps.loadAncestorStyleguides = [](const std::shared_ptr<Quendle::Project>& barrel) {
                BarrelController::shared().loadAncestorStyleguides(barrel, [barrel](const std::optional<Error>& error) {
                    if (!error)
                        BarrelController::shared().fetchAncestorConnectedComponents(barrel, [](const std::optional<Error>&) { });
                });
            };
            followUps.usesLocalConnectedComponents = [prefs] { return prefs->useConnectedComponentsLocalConfiguration(); };
            followUps.fetchLocalConnectedComponents = [](const std::shared_ptr<Quendle::Project>& barrel,
                                                          DashboardViewController::Services::FetchCompletion completion) {
                // Both reads run at once; the answer waits for the second, or comes with the first failure.
                auto pending = std::make_shared<int>(2);
                auto part = [pending, completion = std::move(completion)](const std::optional<Error>& error) {
                    if (*pending <= 0)
                        return;
                    *pending = error ? 0 : *pending - 1;
                    if (error || *pending == 0)
                        completion(error);
                };
                BarrelController::shared().fetchLocalConnectedComponents(barrel, part);
                BarrelController::shared().fetchAncestorLocalConnectedComponents(barrel, part);
            };
            grid->setFollowUpServices(std::move(followUps));
        }
        ProjectTabController::Tabs tabs;
        tabs.dashboard = dashboard;
        // The Flows tab's hint shows once for good.
        tabs.markFlowsHintDismissed = [hints] { hints->hideHint(QStringLiteral("StartFlow")); };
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
        tabs.isLoaded = [](const QString& identifier) { return BarrelController::shared().loadedProject(identifier) != nullptr; };
        auto* page = new ProjectTabController(project, *prefs, std::move(tabs));
        *pageHolder = page;
        page->route(route);
        return page;
    };
}

} // namespace Moxary
