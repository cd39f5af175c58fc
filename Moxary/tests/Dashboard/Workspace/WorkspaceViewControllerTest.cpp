/*
 * Tests WorkspaceViewController with FakeWorkspaceLoading, whose requests wait under names such as
 * "organizations", "usable:b01", "content:b01" and "personal" until the test answers them one by
 * one or all at once. Names put in failing come back failed. make builds the controller from
 * Services whose callbacks write into fixture fields, so tests read the loading bar, the front
 * state, tab changes and each list's routes, statuses and sources directly. Analytics go to a
 * recording client set on Tracker in SetUp and cleared in TearDown.
 */
#include "FakeWorkspaceLoading.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Common/WorkspaceTitleView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/TabView.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <QLabel>
#include <QShowEvent>

#include <gtest/gtest.h>

using namespace Moxary;
using Status = WorkspaceLoadStatus;

namespace {

BarrelSource organizationSource(const char* identifier)
{
    return BarrelSource::organization(Quendle::Identifier(identifier));
}

// A page the test routes through, accepting only project routes.
class AbovePage final : public Routing
{
public:
    bool canRoute(const Route& route) const override
    {
        return route.destination() == Route::Destination::project;
    }
    void route(const std::shared_ptr<Route>& route) override { routes.push_back(route); }
    std::shared_ptr<Route> currentRoute() const override { return nullptr; }
    std::vector<std::shared_ptr<Route>> routes;
};

// What one list's hooks received: the routes, statuses and sources passed in, and the number of
// creation requests.
struct RecordedList
{
    std::vector<std::shared_ptr<Route>> routes;
    std::vector<Status> statuses;
    std::vector<BarrelSource> sources;
    int creations = 0;
};

struct WorkspaceFixture : ::testing::Test
{
    // Held by shared pointer so a test can swap in a new one before the controller is made, as
    // RemovedWorkspaceFallsBackToPersonalWithAlertOnlyInFront does.
    std::shared_ptr<Testing::FakeWorkspaceLoading> loading
        = std::make_shared<Testing::FakeWorkspaceLoading>();
    Testing::RecordingDialogs dialogs;
    Testing::RecordingPresenter presenter;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics
        = std::make_shared<Testing::RecordingAnalyticsClient>();
    RecordedList projects;
    RecordedList styleguides;
    bool barAnimating = false;
    bool front = true;
    int tabChanges = 0;
    // What lastWorkspaceIdentifier returns. It is none unless a test stores an identifier.
    std::optional<QString> lastWorkspace;
    AbovePage above;
    // When true, routingChildAbove offers above for the routes it accepts, which are project
    // routes only.
    bool hasPageAbove = false;
    // Created on first show, or set directly by a test that needs its own services.
    std::unique_ptr<WorkspaceViewController> workspace;

    void SetUp() override
    {
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
        // Two organizations, b01 "Demo" and b02 "Side", are served unless a test changes this
        // before showing.
        loading->served = { Testing::FakeWorkspaceLoading::organization("b01", "Demo"),
            Testing::FakeWorkspaceLoading::organization("b02", "Side") };
    }
    void TearDown() override
    {
        // The controller is destroyed while Tracker still has its client, and the client is
        // cleared after.
        workspace.reset();
        Tracker::setClient(nullptr);
    }

    // Each list gets a child ViewController constructed with the owner, plus hooks that append
    // into the given RecordedList.
    static WorkspaceViewController::ListFactory recording(RecordedList& list)
    {
        return [&list](WorkspaceViewController& owner) {
            WorkspaceListHooks hooks;
            hooks.controller = new ViewController(&owner);
            hooks.route
                = [&list](const std::shared_ptr<Route>& route) { list.routes.push_back(route); };
            hooks.setStatus = [&list](Status status) { list.statuses.push_back(status); };
            hooks.setSource
                = [&list](const BarrelSource& source) { list.sources.push_back(source); };
            hooks.createNewBarrel = [&list] { ++list.creations; };
            return hooks;
        };
    }

    void make()
    {
        WorkspaceViewController::Services services;
        services.loading = loading;
        services.makeProjects = recording(projects);
        services.makeStyleguides = recording(styleguides);
        services.setLoadingBarAnimating = [this](bool animating) { barAnimating = animating; };
        services.isFrontViewController = [this] { return front; };
        services.lastWorkspaceIdentifier = [this] { return lastWorkspace; };
        // randomBelow always returns 2, so any choice made through it is the same on every run.
        services.randomBelow = [](int) { return 2; };
        services.tabDidChange = [this] { ++tabChanges; };
        services.routingChildAbove = [this](const Route& route) -> Routing* {
            return hasPageAbove && above.canRoute(route) ? &above : nullptr;
        };
        workspace = std::make_unique<WorkspaceViewController>(std::move(services));
        workspace->view()->resize(1000, 700);
    }
    // Processing events after show lets the appearance be handled before the test goes on.
    void show()
    {
        if (!workspace)
            make();
        workspace->view()->show();
        Testing::drainEvents();
    }
    // Shows the dashboard and loads every workspace.
    void showLoaded()
    {
        show();
        loading->answerAll();
    }
    // Counts only "Visited app" events among everything the recording client received.
    std::size_t visits() const
    {
        return std::size_t(std::count_if(analytics->events.begin(), analytics->events.end(),
            [](const auto& event) { return event.name == QStringLiteral("Visited app"); }));
    }
    // Rebuilds the route from its URL with the flag true. The tests expect an alert for a gone
    // barrel only in this form, and none in the quiet form below.
    static std::shared_ptr<Route> intrusive(const std::shared_ptr<Route>& route)
    {
        return Route::fromURL(route->url(), true);
    }
    static std::shared_ptr<Route> quiet(const std::shared_ptr<Route>& route)
    {
        return Route::fromURL(route->url(), false);
    }
};

} // namespace

TEST_F(WorkspaceFixture, PersonalWorkspaceAloneLoadsThenEndsLoadingViewAndBar)
{
    // With no organizations served, only the personal workspace loads.
    loading->served.clear();
    show();
    ASSERT_NE(workspace->loadingView(), nullptr);
    EXPECT_TRUE(barAnimating);
    ASSERT_NE(workspace->loadingTitleLabel(), nullptr);
    EXPECT_EQ(workspace->loadingTitleLabel()->text(), QStringLiteral("Chopping the onions…"));
    // Answering only the list leaves the personal workspace fetching.
    loading->answer(QStringLiteral("organizations"));
    EXPECT_EQ(workspace->status(BarrelSource::personal()), Status::fetching);
    EXPECT_EQ(loading->flushes, 0) << "no subscriptions while a workspace still loads";

    loading->answerAll();
    EXPECT_EQ(workspace->status(BarrelSource::personal()), Status::succeeded);
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);
    EXPECT_GE(loading->flushes, 1);
    // Without any workspace listed the title is plain and empty.
    EXPECT_EQ(workspace->titleView()->kind().form, WorkspaceTitleView::Kind::Form::normal);
    EXPECT_FALSE(workspace->titleView()->kind().title.has_value());
    EXPECT_EQ(visits(), 1u);
    // No groups are attached, since no organization is shown.
    EXPECT_TRUE(analytics->events.back().groups.isEmpty());
}

TEST_F(WorkspaceFixture, ShownOrganizationIsUsableBeforeItsProjectsAndOthersWaitForIt)
{
    lastWorkspace = QStringLiteral("b01");
    show();
    // With b01 stored as the last workspace, only its usable step is requested after the list, and
    // personal has to wait.
    loading->answer(QStringLiteral("organizations"));
    ASSERT_TRUE(loading->isWaiting(QStringLiteral("usable:b01")));
    EXPECT_FALSE(loading->isWaiting(QStringLiteral("personal")));

    // The usable step alone lets b01 show, with its title and profile label. Personal and b02 are
    // still not requested.
    loading->answer(QStringLiteral("usable:b01"));
    EXPECT_EQ(workspace->source(), organizationSource("b01"));
    EXPECT_EQ(workspace->status(organizationSource("b01")), Status::succeeded);
    EXPECT_EQ(workspace->loadingView(), nullptr) << "members and sections are enough to show it";
    EXPECT_EQ(workspace->titleView()->kind().title, QStringLiteral("Demo’s Workspace"));
    EXPECT_TRUE(workspace->profileLabel()->isVisible());
    EXPECT_FALSE(loading->isWaiting(QStringLiteral("personal")));
    EXPECT_FALSE(loading->isWaiting(QStringLiteral("usable:b02")));

    // Personal and b02 start only after b01's content arrives, and flushes stay at 0 until every
    // load has ended.
    loading->answer(QStringLiteral("content:b01"));
    EXPECT_TRUE(loading->isWaiting(QStringLiteral("personal")));
    EXPECT_TRUE(loading->isWaiting(QStringLiteral("usable:b02")));
    EXPECT_EQ(loading->flushes, 0);
    loading->answerAll();
    for (const auto& source :
        { BarrelSource::personal(), organizationSource("b01"), organizationSource("b02") })
        EXPECT_EQ(workspace->status(source), Status::succeeded);
    EXPECT_GE(loading->flushes, 1);
    EXPECT_EQ(projects.statuses.back(), Status::succeeded);
    ASSERT_EQ(visits(), 1u);
    // The one visit is grouped under the shown workspace's identifier.
    EXPECT_EQ(analytics->events.back().groups.value(QStringLiteral("workspace_id")),
        QStringLiteral("b01"));
    Testing::grabForALook(*workspace->view(), "workspace-organization");
}

TEST_F(WorkspaceFixture, StoredWorkspaceTheUserLeftShowsThePersonalOne)
{
    // A stored identifier that is no longer listed falls back to the personal workspace, gets no
    // status entry and still lets loading end.
    lastWorkspace = QStringLiteral("gone");
    showLoaded();
    EXPECT_TRUE(workspace->source().isPersonal());
    EXPECT_FALSE(workspace->statusBySource().count(organizationSource("gone")));
    EXPECT_EQ(workspace->titleView()->kind().title, QStringLiteral("Personal Workspace"));
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);
    EXPECT_GE(loading->flushes, 1) << "no entry is left fetching for ever";
}

TEST_F(WorkspaceFixture, HeaderSlidesAwayPerTabAndNeverInThePersonalWorkspace)
{
    lastWorkspace = QStringLiteral("b01");
    showLoaded();
    // Each offset is applied in order, so a step's push-up can depend on the one before it.
    // Offsets 500 and 200 both give the full 163, and the last step, 90, is left in place for the
    // tab checks.
    const struct
    {
        double offset;
        double pushUp;
    } steps[] = { { 0, 0 }, { 500, 163 }, { 200, 163 }, { 100, 63 }, { 0, 0 }, { 90, 90 } };
    for (const auto& step : steps) {
        workspace->updateHeader(step.offset);
        EXPECT_EQ(workspace->headerPushUp(), step.pushUp) << "offset " << step.offset;
        EXPECT_EQ(workspace->header()->y(), -int(step.pushUp));
    }
    // Each tab keeps its own push-up. The styleguides tab sits at 0, and going back to projects
    // restores its 90.
    workspace->selectTab(WorkspaceViewController::Tab::styleguides);
    EXPECT_EQ(workspace->headerPushUp(), 0);
    EXPECT_EQ(workspace->header()->y(), 0);
    workspace->selectTab(WorkspaceViewController::Tab::projects);
    EXPECT_EQ(workspace->header()->y(), -90);

    // In the personal workspace the push-up stays 0 for every offset tried.
    workspace->setSource(BarrelSource::personal());
    workspace->applySource();
    for (double offset : { 0.0, 500.0, 100.0 }) {
        workspace->updateHeader(offset);
        EXPECT_EQ(workspace->headerPushUp(), 0);
    }
}

TEST_F(WorkspaceFixture, RouteWaitsForItsWorkspaceAndTheNewestOneWins)
{
    lastWorkspace = QStringLiteral("b01");
    // p2 and s2 resolve to b02, which has not loaded when the routes arrive.
    loading->barrels[QStringLiteral("p2")] = organizationSource("b02");
    loading->barrels[QStringLiteral("s2")] = organizationSource("b02");
    show();
    loading->answer(QStringLiteral("organizations"));
    loading->answer(QStringLiteral("usable:b01"));
    workspace->route(Route::project(QStringLiteral("p2")));
    // The later styleguide route replaces the postponed project route.
    workspace->route(Route::styleguide(QStringLiteral("s2")));
    ASSERT_NE(workspace->postponedRoute(), nullptr);
    EXPECT_EQ(workspace->postponedRoute()->destination(), Route::Destination::styleguide);

    // Once b02 has loaded, only the styleguide route is followed, switching to b02 and its
    // styleguides tab.
    loading->answerAll();
    EXPECT_EQ(workspace->postponedRoute(), nullptr);
    EXPECT_TRUE(projects.routes.empty());
    ASSERT_EQ(styleguides.routes.size(), 1u);
    EXPECT_EQ(workspace->source(), organizationSource("b02"));
    EXPECT_EQ(workspace->selectedTab(), WorkspaceViewController::Tab::styleguides);
    EXPECT_EQ(workspace->title(), QStringLiteral("Styleguides"));
}

TEST_F(WorkspaceFixture, RoutesForThePageAboveAndForGoneBarrels)
{
    showLoaded();
    hasPageAbove = true;
    loading->barrels[QStringLiteral("p1")] = organizationSource("b01");
    // The page above takes the project route, so no list gets it and the source does not change.
    workspace->route(Route::project(QStringLiteral("p1")));
    EXPECT_EQ(above.routes.size(), 1u);
    EXPECT_TRUE(projects.routes.empty());
    EXPECT_TRUE(workspace->source().isPersonal()) << "the page above took it";

    hasPageAbove = false;
    // A barrel nobody has is refused. An alert comes only with the intrusive form, and nothing
    // stays postponed.
    workspace->route(quiet(Route::styleguide(QStringLiteral("deleted"))));
    EXPECT_TRUE(dialogs.shown.empty()) << "only a route the user asked for is explained";
    workspace->route(intrusive(Route::styleguide(QStringLiteral("deleted"))));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown.back().alert.messageText, QStringLiteral("Styleguide not available anymore"));
    EXPECT_EQ(workspace->postponedRoute(), nullptr);

    // A list route to a workspace the user is not in opens the personal one's list.
    workspace->route(Route::styleguides(QStringLiteral("elsewhere")));
    EXPECT_TRUE(workspace->source().isPersonal());
    EXPECT_EQ(styleguides.routes.size(), 1u);
    // Routing to the already shown styleguides list does not call tabDidChange.
    const int changes = tabChanges;
    workspace->route(Route::styleguides(std::nullopt));
    EXPECT_EQ(tabChanges, changes) << "the shown tab is not chosen again";
}

TEST_F(WorkspaceFixture, RouteThatCanNeverBeFollowedEndsTheLoading)
{
    lastWorkspace = QStringLiteral("b01");
    loading->barrels[QStringLiteral("p2")] = organizationSource("b02");
    // b02's content fails, so the postponed route to p2 can never be followed. Loading ends with
    // an alert and no route.
    loading->failing << QStringLiteral("content:b02");
    show();
    workspace->route(intrusive(Route::project(QStringLiteral("p2"))));
    loading->answerAll();
    EXPECT_EQ(workspace->status(organizationSource("b02")), Status::failed);
    EXPECT_EQ(workspace->postponedRoute(), nullptr);
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown.back().alert.messageText, QStringLiteral("Project not available anymore"));
    EXPECT_TRUE(projects.routes.empty());
}

TEST_F(WorkspaceFixture, FailuresShowTheirViewAndRetryLoadsTheShownWorkspace)
{
    // A failed list leaves the loading view in its error state. Retry restarts the bar, and once
    // answered the view goes away.
    loading->failing << QStringLiteral("organizations");
    show();
    loading->answerAll();
    ASSERT_NE(workspace->loadingView(), nullptr);
    const auto* failed
        = std::get_if<LoadingView::FailedWithError>(&workspace->loadingView()->status());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->title, QStringLiteral("Fetching projects failed"));
    EXPECT_EQ(workspace->status(BarrelSource::personal()), Status::failed);
    EXPECT_FALSE(barAnimating);

    loading->failing.clear();
    workspace->loadingView()->retryButtonClicked();
    EXPECT_TRUE(barAnimating);
    loading->answerAll();
    EXPECT_EQ(workspace->status(BarrelSource::personal()), Status::succeeded);
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);

    // A reply that could not be decoded asks the user to write, with no retry.
    loading->failing << QStringLiteral("organizations");
    // A decoding failure uses the description form of the failed state, with a contact line at the
    // end, instead of the error form.
    loading->failure
        = NetworkFailure::decoding(QStringLiteral("Organizations"), QStringLiteral("bad"));
    workspace->loadWorkspace(std::nullopt);
    loading->answerAll();
    ASSERT_NE(workspace->loadingView(), nullptr);
    const auto* decoding
        = std::get_if<LoadingView::FailedWithDescription>(&workspace->loadingView()->status());
    ASSERT_NE(decoding, nullptr);
    EXPECT_EQ(decoding->title, QStringLiteral("Decoding projects failed"));
    EXPECT_TRUE(decoding->description->endsWith(QStringLiteral("support@moxary.app.")));
    EXPECT_FALSE(barAnimating);
}

TEST_F(WorkspaceFixture, RemovedWorkspaceFallsBackToPersonalWithAlertOnlyInFront)
{
    for (bool inFront : { true, false }) {
        SCOPED_TRACE(inFront);
        dialogs.shown.clear();
        // Each round starts from a new controller and loading, with only b01 served and stored.
        workspace.reset();
        loading = std::make_shared<Testing::FakeWorkspaceLoading>();
        loading->served = { Testing::FakeWorkspaceLoading::organization("b01", "Demo") };
        lastWorkspace = QStringLiteral("b01");
        front = inFront;
        showLoaded();
        ASSERT_EQ(workspace->source(), organizationSource("b01"));
        // An empty list makes the change notification drop b01. The alert shows only while the
        // dashboard is the front view controller.
        loading->listed = Testing::FakeWorkspaceLoading::Organizations {};
        NotificationCenter::defaultCenter().post(
            OrganizationController::organizationsDidChangeNotification);
        EXPECT_TRUE(workspace->source().isPersonal());
        EXPECT_EQ(dialogs.shown.size(), inFront ? 1u : 0u);
        if (inFront) {
            EXPECT_EQ(dialogs.shown.back().alert.messageText,
                QStringLiteral("Workspace not available anymore"));
        }
    }
}

TEST_F(WorkspaceFixture, CreateAndPickAct)
{
    show();
    // Nothing may be created while loading. Once loading has ended the projects list gets the
    // request, even with b02 failed.
    workspace->createNewBarrel();
    EXPECT_EQ(projects.creations, 0) << "nothing to create into while loading";
    loading->failing << QStringLiteral("content:b02");
    loading->answerAll();
    workspace->createNewBarrel();
    EXPECT_EQ(projects.creations, 1);

    // A workspace that failed behind the shown one is loaded again once picked.
    ASSERT_EQ(workspace->status(organizationSource("b02")), Status::failed);
    // The chevron opens the picker. Picking b02 closes it, shows b02 and loads it again because it
    // had failed.
    workspace->workspaceTitleViewDidClickChevron();
    EXPECT_NE(workspace->picker(), nullptr);
    loading->failing.clear();
    workspace->didPickWorkspace(QStringLiteral("b02"));
    EXPECT_EQ(workspace->picker(), nullptr);
    EXPECT_EQ(workspace->source(), organizationSource("b02"));
    loading->answerAll();
    EXPECT_EQ(workspace->status(organizationSource("b02")), Status::succeeded);
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);
}

TEST_F(WorkspaceFixture, ReturnsAfterLongAbsencesLogOnceAndTheNetworkComingBackReloads)
{
    lastWorkspace = QStringLiteral("b01");
    showLoaded();
    ASSERT_EQ(visits(), 1u);
    // Posts the tracker's notification carrying the long-absence flag, then sends a show event to
    // the view.
    const auto windowReturns = [this](bool longAbsence) {
        NotificationCenter::defaultCenter().post(
            QLatin1String(Tracker::shouldLogVisitedAppEventNotification), workspace.get(),
            { { QLatin1String(Tracker::logsVisitedAppEventNowKey), longAbsence } });
        // The window's return makes the dashboard appear again.
        QShowEvent appeared;
        QCoreApplication::sendEvent(workspace->view(), &appeared);
    };
    windowReturns(true);
    EXPECT_EQ(visits(), 2u) << "logged at once, and not again by the appearance it causes";
    // Without a long absence, neither the notification nor the show event logs a visit.
    windowReturns(false);
    EXPECT_EQ(visits(), 2u);
    workspace->view()->hide();
    workspace->view()->show();
    EXPECT_EQ(visits(), 3u) << "a plain appearance logs again";

    // Network back reloads the shown workspace, which fetches again with the bar animating until
    // answered.
    NotificationCenter::defaultCenter().post(
        QStringLiteral("AppDelegateReachabilityDidRestoreNotification"));
    EXPECT_EQ(workspace->status(organizationSource("b01")), Status::fetching);
    EXPECT_TRUE(barAnimating);
    loading->answerAll();
    EXPECT_EQ(workspace->status(organizationSource("b01")), Status::succeeded);
    EXPECT_EQ(workspace->loadingView(), nullptr);
    EXPECT_FALSE(barAnimating);
}

TEST_F(WorkspaceFixture, NetworkBackReopensThePageShownOnlyWhenAListCanOpenIt)
{
    int pops = 0;
    std::shared_ptr<Route> shown;
    // Own services so navigationRoute and popToWorkspace can be observed. The other callbacks are
    // left unset.
    WorkspaceViewController::Services services;
    services.loading = loading;
    services.makeProjects = recording(projects);
    services.navigationRoute = [&shown] { return shown; };
    services.popToWorkspace = [&pops] { ++pops; };
    workspace = std::make_unique<WorkspaceViewController>(std::move(services));
    showLoaded();
    loading->barrels[QStringLiteral("p1")] = organizationSource("b01");
    loading->barrels[QStringLiteral("s1")] = organizationSource("b01");
    // Posts the reachability notification and answers every load, after which the controller
    // decides about the shown page.
    const auto networkBack = [&] {
        NotificationCenter::defaultCenter().post(
            QStringLiteral("AppDelegateReachabilityDidRestoreNotification"));
        loading->answerAll();
    };

    // The styleguides list here cannot open a styleguide: its page is kept.
    shown = Route::styleguide(QStringLiteral("s1"));
    networkBack();
    EXPECT_EQ(pops, 0);

    // The projects list can open a project, so the controller pops to the workspace and routes p1
    // to that list.
    shown = Route::project(QStringLiteral("p1"));
    networkBack();
    EXPECT_GE(pops, 1);
    ASSERT_FALSE(projects.routes.empty());
    EXPECT_EQ(projects.routes.back()->barrelIdentifier->identifier, QStringLiteral("p1"));
}
