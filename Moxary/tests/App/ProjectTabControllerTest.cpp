/*
 * Tests ProjectTabController, which holds a project's dashboard, flows and styleguide tabs behind
 * a segmented control placed in the navigation title. RecordingTab serves as each tab: it records
 * the URLs routed to it and answers canRoute and currentRoute as a test sets, so checks can see
 * which tab a route reaches. Other cases cover the NEW marker on the flows segment and its
 * analytics events, and the candidates badge driven by barrel change notifications. They also
 * cover closing a page whose project is gone and the alert that explains it, the flows hint, and
 * the tab commands and shortcuts in a main window. The last case checks the window title and
 * present barrel following the open project.
 */
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// A tab that takes every route it is given and, for the styleguide, answers as told.
class RecordingTab : public ViewController, public Routing
{
public:
    // canRoute returns accepts for any route, so a test can make a tab refuse. route only records
    // the URL, and currentRoute returns whatever the test stored.
    bool canRoute(const Route&) const override { return accepts; }
    void route(const std::shared_ptr<Route>& route) override { routes << route->url(); }
    std::shared_ptr<Route> currentRoute() const override { return current; }

    bool accepts = true;
    QStringList routes;
    std::shared_ptr<Route> current;
};

class ProjectTabControllerTest : public ::testing::Test
{
protected:
    // Builds the controller over the three recording tabs, with two known flows, f1 and f2, and a
    // shown flow read from shownFlow at call time. Analytics go to a recording client with sending
    // switched on.
    ProjectTabControllerTest()
    {
        project->identifier = Quendle::Identifier("p1");
        project->name = "Banking";
        ProjectTabController::Tabs tabs;
        tabs.dashboard = dashboard;
        tabs.flows = flows;
        tabs.styleguide = styleguide;
        tabs.flowIdentifiers = [] { return QStringList { "f1", "f2" }; };
        tabs.shownFlowIdentifier = [this] { return shownFlow; };
        controller = new ProjectTabController(project, preferences, tabs, &navigation);
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    ~ProjectTabControllerTest() override
    {
        // Undoes the global Tracker settings so the recording client does not stay installed after
        // its test.
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    UserDefaults defaults;
    PreferencesController preferences { defaults };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    NavigationController navigation;
    // Raw pointers are kept so tests can inspect the tabs after handing them to the controller.
    RecordingTab* dashboard = new RecordingTab;
    RecordingTab* flows = new RecordingTab;
    RecordingTab* styleguide = new RecordingTab;
    // Read by the shownFlowIdentifier callback; empty means no flow is shown.
    std::optional<QString> shownFlow;
    ProjectTabController* controller = nullptr;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics
        = std::make_shared<Testing::RecordingAnalyticsClient>();
};

TEST_F(ProjectTabControllerTest, TheFlowsTabIsNewUntilItIsFirstClicked)
{
    navigation.view()->resize(900, 500);
    // Pushing the controller puts its title view in the navigation bar and records p1 as a recent
    // project.
    navigation.push(controller);
    EXPECT_EQ(navigation.navigationBar()->titleView(), controller->navigationTitleView());
    EXPECT_EQ(preferences.recentProjectIdentifiers(), QStringList { "p1" });
    SegmentedControl* segments = controller->segmentedControl();
    ASSERT_EQ(segments->segments().size(), 3u);
    // Until the flows tab is first clicked, its segment carries the NEW accessory and is widened
    // to 108.
    EXPECT_EQ(segments->segments()[1].accessoryTitle, QStringLiteral("NEW"));
    EXPECT_EQ(segments->segments()[1].width, 108);
    // The dashboard segment's hover title is its shortcut.
    EXPECT_EQ(segments->segments()[0].hoverTitle, QStringLiteral("⇧⌘D"));
    // The wider flows segment still leaves the styleguide title its whole segment.
    navigation.view()->show();
    QCoreApplication::processEvents();
    // The title view must reach the right edge of the last segment button. geometry().right() is
    // inclusive, hence the +1.
    EXPECT_GE(controller->navigationTitleView()->width(),
        segments->buttons().back()->geometry().right() + 1);

    // Sets the selection and emits segmentClicked, as a user click would.
    segments->setSelectedIndex(1);
    Q_EMIT segments->segmentClicked(1);
    // The first click is stored in preferences, the NEW accessory goes away, and the flows segment
    // shows its own shortcut instead.
    EXPECT_TRUE(preferences.flowTabClicked());
    EXPECT_EQ(segments->segments()[1].accessoryTitle, std::nullopt);
    EXPECT_EQ(segments->segments()[1].hoverTitle, QStringLiteral("⇧⌘L"));
    EXPECT_EQ(controller->index(), 1);
    EXPECT_EQ(segments->selectedIndex(), 1);
    // Each page shown is a visit: the dashboard as it appeared, the flows tab, the dashboard
    // again while the segments are rebuilt without "NEW".
    QStringList visits;
    // Collects the Location of each Visited app event, in order.
    for (const auto& event : analytics->events) {
        if (event.name == QStringLiteral("Visited app"))
            visits << event.properties.value(QStringLiteral("Location")).toString();
    }
    // Three visits: Project when pushed, Flow on the click, and Project again while the segments
    // rebuild. The last event is the click itself.
    EXPECT_EQ(visits, (QStringList { "Project", "Flow", "Project" }));
    EXPECT_EQ(analytics->eventNames().last(), QStringLiteral("Clicked flows button on dashboard"));
    navigation.view()->grab().save(QDir::temp().filePath("moxary-project-tabs.png"));
}

TEST_F(ProjectTabControllerTest, TheCandidatesDotFollowsTheCandidateLists)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Posts a didChange for this project with the given key paths, then runs events so the
    // controller has reacted before the check.
    const auto changed = [&](const QStringList& keyPaths) {
        ModelChangeNotification::post(
            center, BarrelNotification::didChange, keyPaths, project.get());
        QCoreApplication::processEvents();
    };
    EXPECT_FALSE(controller->candidatesBadgeView()->isShown());
    // Two candidate colours now exist, but the badge changes only on a notification that names a
    // candidate list.
    project->candidateColors = std::vector<std::shared_ptr<Quendle::Color>> {
        std::make_shared<Quendle::Color>(
            Quendle::Identifier("c1"), std::nullopt, "Red", 1, 0, 0, 1),
        std::make_shared<Quendle::Color>(
            Quendle::Identifier("c2"), std::nullopt, "Blue", 0, 0, 1, 1)
    };
    // Only a change of the candidate lists is looked at.
    changed({ BarrelNotification::KeyPath::name });
    EXPECT_FALSE(controller->candidatesBadgeView()->isShown());
    changed({ BarrelNotification::KeyPath::candidateColors });
    EXPECT_TRUE(controller->candidatesBadgeView()->isShown());
    // With both lists empty, a candidateTextStyles change hides the badge again.
    project->candidateColors = std::vector<std::shared_ptr<Quendle::Color>> {};
    project->candidateTextStyles = std::vector<Quendle::Barrel::CandidateTextStyle> {};
    changed({ BarrelNotification::KeyPath::candidateTextStyles });
    EXPECT_FALSE(controller->candidatesBadgeView()->isShown());
}

TEST(ProjectAvailabilityTest, AProjectThatIsGoneClosesAndOnlyOthersChangesAreExplained)
{
    UserDefaults defaults;
    PreferencesController preferences { defaults };
    Testing::RecordingDialogs dialogs;
    const auto me = std::make_shared<Quendle::User>(Quendle::Identifier("me"));
    // Each case sets sign-in, membership, loaded state, archived status and the change's source.
    // It then expects whether the page closes and which informative text, if any, the alert shows.
    struct Case
    {
        const char* name;
        bool signedIn;
        bool member;
        bool loaded;
        bool archived;
        ChangeSource source;
        bool closes;
        QString informative; // empty: no alert
    };
    // Informative text for a project that is not loaded, or that the user is no longer a member
    // of, when the change came by push.
    const QString removed = "It was either deleted or you were removed, please contact the owner.";
    // Cases: a member stays. A push that removed membership closes with the removal text, and so
    // does an unloaded project. An archived project closes with the archive text. A change from
    // the api that removed the user closes without an alert. Nobody signed in keeps the page.
    const Case cases[] = {
        { "still a member", true, true, true, false, ChangeSource::push, false, {} },
        { "removed by somebody", true, false, true, false, ChangeSource::push, true, removed },
        { "deleted", true, true, false, false, ChangeSource::push, true, removed },
        { "archived", true, true, true, true, ChangeSource::push, true,
            "It was probably archived, please contact the owner." },
        { "left by the user", true, false, true, false, ChangeSource::api, true, {} },
        { "nobody signed in", false, false, false, false, ChangeSource::push, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("p1");
        if (c.member)
            project->setMembers({ std::make_shared<Quendle::BarrelMember>(
                me, Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt) });
        if (c.archived)
            project->status = Quendle::Barrel::Status::archived;
        ProjectTabController::Tabs tabs;
        // Plain view controllers are enough for the tabs, since only availability is checked.
        tabs.dashboard = new ViewController;
        tabs.flows = new ViewController;
        tabs.styleguide = new ViewController;
        // The lambdas read the case by reference at call time; the user is me only when the case
        // is signed in.
        tabs.signedInUserIdentifier = [&c]() -> std::optional<QString> {
            return c.signedIn ? std::optional<QString>("me") : std::nullopt;
        };
        // The project counts as loaded only when the case says so and the identifier asked about
        // is p1.
        tabs.isLoaded = [&c](const QString& identifier) { return c.loaded && identifier == "p1"; };
        NavigationController navigation;
        // A page below the project page, so a close leaves exactly one controller.
        navigation.push(new ViewController);
        navigation.push(new ProjectTabController(project, preferences, tabs));
        // Posts membersDidChange with the case's source; events run so the controller reacts
        // before the counts are checked.
        ModelChangeNotification::post(NotificationCenter::defaultCenter(),
            BarrelNotification::membersDidChange, QStringList {}, project.get(), c.source);
        QCoreApplication::processEvents();
        // Two controllers means the page stayed, and one means it closed.
        EXPECT_EQ(navigation.viewControllers().size(), c.closes ? 1 : 2);
        if (c.informative.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].alert.messageText, "Project not available anymore");
            EXPECT_EQ(dialogs.shown[0].alert.informativeText, c.informative);
        }
    }
}

TEST_F(ProjectTabControllerTest, TheFlowsHintShowsOnceOnScreenAndCountsAsShownEvenWithout)
{
    // Counts calls to the markFlowsHintDismissed callback.
    int marked = 0;
    ProjectTabController::Tabs tabs;
    tabs.dashboard = new ViewController;
    tabs.flows = new ViewController;
    tabs.styleguide = new ViewController;
    tabs.markFlowsHintDismissed = [&marked] { ++marked; };
    auto* hinted = new ProjectTabController(project, preferences, tabs);
    // Before its segments exist there is nothing to point at.
    hinted->showFlowsHint();
    EXPECT_EQ(marked, 0);
    // Not on screen: no popover, but the hint is used up all the same.
    hinted->view();
    // Loading the view builds the segments, but the page is not on screen: no popover is made, yet
    // the hint is marked.
    hinted->showFlowsHint();
    EXPECT_EQ(hinted->flowsHint(), nullptr);
    EXPECT_EQ(marked, 1);

    navigation.view()->resize(900, 500);
    // Once pushed into a shown, sized navigation view, a call makes a visible popover and marks
    // the hint a second time.
    navigation.push(hinted);
    navigation.view()->show();
    QCoreApplication::processEvents();
    hinted->showFlowsHint();
    ASSERT_NE(hinted->flowsHint(), nullptr);
    EXPECT_TRUE(hinted->flowsHint()->isVisible());
    EXPECT_EQ(marked, 2);
}

TEST_F(ProjectTabControllerTest, RoutesGoToTheTabThatOwnsThem)
{
    // Loads the view so the tabs are set up before routing.
    controller->view();
    const auto p1 = BarrelIdentifier::project("p1");
    struct Case
    {
        const char* name;
        std::shared_ptr<Route> route;
        bool can;
    };
    // Routes of project p1 and its screens are accepted. Other projects, the projects list and
    // notifications are not. A flow route is accepted only when its identifier is f1 or f2.
    const QList<Case> cases {
        { "own project", Route::project("p1"), true },
        { "another project", Route::project("p2"), false },
        { "screen", Route::screen("p1", "s1"), true },
        { "extensions of another project", Route::extensions(BarrelIdentifier::project("p2")),
            false },
        { "projects", Route::projects(std::nullopt), false },
        { "notifications", Route::notifications(), false },
        { "a flow of the project", Route::flow("p1", "f2"), true },
        { "an unknown flow", Route::flow("p1", "f9"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controller->canRoute(*c.route), c.can);
    }
    // A colours route is accepted only if the styleguide tab accepts it.
    styleguide->accepts = false;
    EXPECT_FALSE(controller->canRoute(*Route::colors(p1)));

    // A known flow route selects the flows tab, index 1, and is passed to that tab.
    controller->route(Route::flow("p1", "f2"));
    EXPECT_EQ(controller->index(), 1);
    EXPECT_EQ(flows->routes.size(), 1);
    // An extensions route while the flows tab is shown changes nothing.
    controller->route(Route::extensions(p1));
    EXPECT_EQ(controller->index(), 1);
    EXPECT_TRUE(dashboard->routes.isEmpty());
    EXPECT_TRUE(styleguide->routes.isEmpty());
    // A screen of a flow selects the flows tab and still goes to the dashboard.
    auto flowScreen = Route::screen("p1", "s1");
    flowScreen->flowIdentifier = "f2";
    controller->route(flowScreen);
    EXPECT_EQ(controller->index(), 1);
    EXPECT_EQ(dashboard->routes.size(), 1);
    // A colours route selects index 2 in both the controller and the segmented control, and
    // reaches the styleguide tab.
    controller->route(Route::colors(p1));
    EXPECT_EQ(controller->index(), 2);
    EXPECT_EQ(controller->segmentedControl()->selectedIndex(), 2);
    EXPECT_EQ(styleguide->routes.size(), 1);
}

TEST_F(ProjectTabControllerTest, TheCurrentRouteIsTheShownTabs)
{
    controller->view();
    // On the dashboard tab the current route is the project's own route.
    EXPECT_EQ(controller->currentRoute()->url(), Route::project("p1")->url());
    // On the flows tab the current route follows shownFlow: none gives null, and f1 gives the flow
    // route for p1 and f1.
    controller->setIndex(1);
    EXPECT_EQ(controller->currentRoute(), nullptr);
    shownFlow = "f1";
    EXPECT_EQ(controller->currentRoute()->url(), Route::flow("p1", "f1")->url());
    // On the styleguide tab the current route is whatever that tab reports: null at first, then
    // the stored colours route.
    controller->setIndex(2);
    EXPECT_EQ(controller->currentRoute(), nullptr);
    styleguide->current = Route::colors(BarrelIdentifier::project("p1"));
    EXPECT_EQ(controller->currentRoute(), styleguide->current);
    // find picks the ProjectTabController out of a list of controllers, or gives null when the
    // list has none.
    EXPECT_EQ(ProjectTabController::find({ dashboard, controller }), controller);
    EXPECT_EQ(ProjectTabController::find({ dashboard }), nullptr);
}

TEST(ProjectTabCommandsTest, TabCommandsNeedAnOpenProjectAlsoByShortcut)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainWindowController window;
    window.window()->resize(1000, 600);
    window.showWindow();
    // Key clicks need an active window, so the test waits for one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    CommandAction* flowsCommand = window.command("flow");
    ASSERT_TRUE(flowsCommand);
    // With no project open, the flows command's rule does not allow it.
    EXPECT_FALSE(flowsCommand->ruleAllows());
    // Its menu shows it disabled while open; closed, the shortcut stays live for the rule.
    QMenu* viewMenu = window.menuBar()->actions().at(2)->menu();
    ASSERT_TRUE(viewMenu);
    // Emitting aboutToShow refreshes the commands as when the menu opens, and aboutToHide restores
    // them to enabled.
    Q_EMIT viewMenu->aboutToShow();
    EXPECT_FALSE(flowsCommand->isEnabled());
    Q_EMIT viewMenu->aboutToHide();
    EXPECT_TRUE(flowsCommand->isEnabled());

    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    // Tabs in order dashboard, flows, styleguide, followed by two empty members.
    ProjectTabController::Tabs tabs { new RecordingTab, new RecordingTab, new RecordingTab, {},
        {} };
    auto* tab = new ProjectTabController(project, preferences, tabs);
    window.navigationController()->push(tab);
    // A page pushed over the project page, plus one recorded previous route, so the shortcuts must
    // reach the covered project page.
    auto* covering = new RecordingTab;
    window.navigationController()->push(covering);
    window.navigationController()->appendPreviousRoute({ Route::projects(std::nullopt), "Back" });

    // The styleguide keeps the history; the flows tab starts afresh.
    QTest::keyClick(window.window(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+G selected the styleguide, brought the project page back to the top and kept the
    // one previous route. Ctrl+Shift+L then selects flows and empties the previous routes.
    EXPECT_EQ(tab->index(), 2);
    EXPECT_EQ(window.navigationController()->topViewController(), tab);
    EXPECT_EQ(window.navigationController()->previousRoutes().size(), 1);
    QTest::keyClick(window.window(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab->index(), 1);
    EXPECT_TRUE(window.navigationController()->previousRoutes().isEmpty());

    // After a refresh only the command of the shown tab is checked.
    QStringList checked;
    for (const char* name : { "dashboard", "flow", "styleguide" }) {
        window.command(name)->refresh();
        if (window.command(name)->isChecked())
            checked << name;
    }
    EXPECT_EQ(checked, QStringList { "flow" });

    // Once the project is closed the shortcut does nothing.
    window.navigationController()->popViewController();
    // With the project page popped, Ctrl+Shift+D leaves the stack at its one controller.
    QTest::keyClick(window.window(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.navigationController()->viewControllers().size(), 1);
}

TEST(PresentBarrelTest, TheWindowFollowsTheOpenProject)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainWindowController window;
    QList<const void*> announced;
    // Records the object of each presentBarrelDidChange notification: a project pointer, or null.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        MainWindowController::presentBarrelDidChangeNotification, nullptr, nullptr,
        [&announced](const Notification& notification) { announced << notification.object; });

    // Opens a new project page with the given name as both identifier and display name, and
    // returns its project.
    auto open = [&](const char* name) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier(name);
        project->name = name;
        ProjectTabController::Tabs tabs { new RecordingTab, new RecordingTab, new RecordingTab, {},
            {} };
        auto* tab = new ProjectTabController(project, preferences, tabs);
        window.navigationController()->push(
            tab, window.navigationController()->viewControllers().first());
        return project;
    };
    const auto banking = open("Banking");
    EXPECT_EQ(window.presentBarrel(), banking);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Banking"));
    // A page over the same project announces nothing.
    window.navigationController()->push(new RecordingTab);
    const auto travel = open("Travel");
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Travel"));
    window.navigationController()->popToViewController(
        window.navigationController()->viewControllers().first());
    // Back at the first controller, no project is present.
    EXPECT_EQ(window.presentBarrel(), nullptr);
    // Three announcements, Banking, Travel and null; the page pushed over Banking added none.
    EXPECT_EQ(announced, (QList<const void*> { banking.get(), travel.get(), nullptr }));
    // Removes the observer, whose lambda captures a local list.
    NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
} // namespace Moxary
