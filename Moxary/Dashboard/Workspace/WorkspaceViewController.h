#pragma once

#include "WorkspaceListHooks.h"
#include "WorkspaceLoadStatus.h"
#include "WorkspaceLoading.h"

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Dashboard/Common/PostponedRoute.h>
#include <Moxary/Dashboard/Common/VisitLog.h>
#include <Moxary/Dashboard/Common/WorkspaceTitleView.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/HasActiveViewController.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/States/LoadingView.h>

#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Moxary {

class TabController;
class TabView;

// The main window's dashboard: one workspace at a time (the personal one or an organization) with
// its projects and styleguides in two tabs under a header that slides away with the content. It
// loads the shown workspace first and every other one behind it, keeps how far each has loaded,
// and follows routes into any of them, keeping one that must wait for a load.
class WorkspaceViewController : public ViewController,
                                public Routing,
                                public HasActiveViewController
{
    Q_OBJECT
public:
    using Status = WorkspaceLoadStatus;
    enum class Tab { projects = 0, styleguides = 1 };
    using ListFactory = std::function<WorkspaceListHooks(WorkspaceViewController&)>;

    // What the dashboard needs of the window around it. Empty entries do nothing.
    struct Services
    {
        std::shared_ptr<WorkspaceLoading> loading;
        // The two lists; an empty factory gets the plain stand-in list.
        ListFactory makeProjects;
        ListFactory makeStyleguides;
        // The window's loading bar runs while at least one load holds it.
        std::function<void(bool)> setLoadingBarAnimating;
        // What the navigation bar shows in its title area while the dashboard is in front.
        std::function<void(QWidget*)> setNavigationTitleView;
        // Whether the dashboard is the front page of the window's navigation stack.
        std::function<bool()> isFrontViewController;
        // Removes every page stacked above the dashboard.
        std::function<void()> popToWorkspace;
        // The page stacked right above the dashboard when it routes and accepts the route.
        std::function<Routing*(const Route&)> routingChildAbove;
        // The route of the window's front page, asked when the network comes back.
        std::function<std::shared_ptr<Route>()> navigationRoute;
        // The workspace shown when the application last quit (none: the personal one).
        std::function<std::optional<QString>()> lastWorkspaceIdentifier;
        // A whole number from 0 up to the bound, excluded.
        std::function<int(int bound)> randomBelow;
        // After every change of the shown workspace, and after every tab change.
        std::function<void()> sourceDidChange;
        std::function<void()> tabDidChange;
        QString supportEmail = QStringLiteral("support@moxary.app");
    };

    static constexpr int maximumHeaderPushUp = 163;
    static constexpr int elevatorWidth = 262;

    explicit WorkspaceViewController(Services services, QObject* parent = nullptr);
    ~WorkspaceViewController() override;

    const BarrelSource& source() const { return m_source; }
    // Callers set the source, then apply it.
    void setSource(const BarrelSource& source) { m_source = source; }
    void applySource();
    void updateTitleView();
    void applyStatusToLists();
    // The lists report their vertical scroll offset, clamped to their visible height.
    void updateHeader(double scrollOffset);
    void createNewBarrel();
    void selectTab(Tab tab);
    Tab selectedTab() const;

    // The status of a workspace; no entry counts as pending.
    Status status(const BarrelSource& source) const;
    const std::unordered_map<BarrelSource, Status>& statusBySource() const
    {
        return m_statusBySource;
    }

    // The first load, and again when the network comes back.
    void fetchWorkspaces();
    // One workspace on demand (a pick of one not loaded, the Retry button); none is the personal
    // one.
    void loadWorkspace(const std::optional<QString>& organizationIdentifier);

    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;
    const std::shared_ptr<Route>& postponedRoute() const { return m_postponed.route(); }

    ViewController* activeViewController() const override;

    // Parts, for the window and for tests.
    WorkspaceTitleView* titleView() const { return m_titleView; }
    TabView* tabView() const { return m_tabView; }
    QWidget* header() const { return m_header; }
    QLabel* profileLabel() const { return m_profileLabel; }
    LoadingView* loadingView() const { return m_loadingView; }
    QLabel* loadingTitleLabel() const { return m_loadingTitle; }
    const WorkspaceListHooks& projects() const { return m_projects; }
    const WorkspaceListHooks& styleguides() const { return m_styleguides; }
    ViewController* picker() const { return m_picker; }
    double headerPushUp() const { return m_topOffsets[std::size_t(selectedTab())]; }
    bool isLoadingBarHeld() const { return m_activities > 0; }
    // The workspace picker: opens it, or closes it when open.
    void workspaceTitleViewDidClickChevron();
    // A pick in the workspace picker; none is the personal workspace.
    void didPickWorkspace(const std::optional<QString>& organizationIdentifier);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidLayout() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    using Organization = std::shared_ptr<Quendle::Organization>;

    void setStatus(const BarrelSource& source, Status status);
    void tabViewValueChanged(int index);
    void layoutParts();
    void organizationsDidChange();
    void organizationDidChange(const void* object);
    void networkDidComeBack();

    LoadingView* showLoadingView();
    void removeLoadingView();
    QLabel* makeLoadingTitle();
    void showTitleViewInNavigation();
    void beginActivity();
    void endActivity();
    void showFailure(
        const Error& error, const std::optional<QString>& retryWorkspace, bool retriesShown);

    void loadOrganizationWorkspace(const Organization& organization,
        const std::optional<QString>& highlightedSectionIdentifier, std::function<void()> onLoaded,
        WorkspaceLoading::Done done);
    void loadPersonalWorkspace(WorkspaceLoading::Done done);
    void fetchOtherWorkspaces(const WorkspaceLoading::Organizations& organizations,
        const std::optional<QString>& activeIdentifier, std::function<void(bool)> completion);
    void finishResult(const BarrelSource& source, const std::optional<Error>& error);
    void finishWorkspaceLoad();
    // Hands a waiting route to `route` again. Once nothing loads, one that still cannot be followed
    // is dropped. Returns whether one still waits.
    bool replayPostponedRoute();
    bool isAnythingLoading() const;
    void dropPostponedRoute(const std::shared_ptr<Route>& route);
    void flushPushIfIdle();
    void routeToBarrel(const std::shared_ptr<Route>& route);
    void routeToList(const std::shared_ptr<Route>& route);
    void switchSource(const BarrelSource& source);
    void showUnavailableBarrelAlert(const Route& route);

    void logVisit(bool testsFlag);
    VisitLog::Visit visit() const;

    Organization findOrganization(const std::optional<QString>& identifier) const;
    static std::optional<QString> identifierText(const BarrelSource& source);
    static BarrelSource sourceFor(const std::optional<QString>& organizationIdentifier);

    Services m_services;
    BarrelSource m_source;
    std::array<double, 2> m_scrollOffsets { 0, 0 };
    std::array<double, 2> m_topOffsets { 0, 0 };
    std::unordered_map<BarrelSource, Status> m_statusBySource;
    PostponedRoute m_postponed;
    VisitLog m_visitLog;
    int m_activities = 0;

    QWidget* m_header = nullptr;
    QLabel* m_profileLabel = nullptr;
    TabView* m_tabView = nullptr;
    QPointer<WorkspaceTitleView> m_titleView;
    TabController* m_tabController = nullptr;
    WorkspaceListHooks m_projects;
    WorkspaceListHooks m_styleguides;
    QPointer<LoadingView> m_loadingView;
    QPointer<QLabel> m_loadingTitle;
    QPointer<ViewController> m_picker;
};

} // namespace Moxary
