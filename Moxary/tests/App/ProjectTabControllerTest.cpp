#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>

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
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    UserDefaults defaults;
    PreferencesController preferences { defaults };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    NavigationController navigation;
    RecordingTab* dashboard = new RecordingTab;
    RecordingTab* flows = new RecordingTab;
    RecordingTab* styleguide = new RecordingTab;
    std::optional<QString> shownFlow;
    ProjectTabController* controller = nullptr;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics
        = std::make_shared<Testing::RecordingAnalyticsClient>();
};

TEST_F(ProjectTabControllerTest, TheFlowsTabIsNewUntilItIsFirstClicked)
{
    navigation.view()->resize(900, 500);
    navigation.push(controller);
    EXPECT_EQ(navigation.navigationBar()->titleView(), controller->navigationTitleView());
    EXPECT_EQ(preferences.recentProjectIdentifiers(), QStringList { "p1" });
    SegmentedControl* segments = controller->segmentedControl();
    ASSERT_EQ(segments->segments().size(), 3u);
    EXPECT_EQ(segments->segments()[1].accessoryTitle, QStringLiteral("NEW"));
    EXPECT_EQ(segments->segments()[1].width, 108);
    EXPECT_EQ(segments->segments()[0].hoverTitle, QStringLiteral("⇧⌘D"));
    // The wider flows segment still leaves the styleguide title its whole segment.
    navigation.view()->show();
    QCoreApplication::processEvents();
    EXPECT_GE(controller->navigationTitleView()->width(),
        segments->buttons().back()->geometry().right() + 1);

    segments->setSelectedIndex(1);
    Q_EMIT segments->segmentClicked(1);
    EXPECT_TRUE(preferences.flowTabClicked());
    EXPECT_EQ(segments->segments()[1].accessoryTitle, std::nullopt);
    EXPECT_EQ(segments->segments()[1].hoverTitle, QStringLiteral("⇧⌘L"));
    EXPECT_EQ(controller->index(), 1);
    EXPECT_EQ(segments->selectedIndex(), 1);
    EXPECT_EQ(analytics->eventNames(), QStringList { "Clicked flows button on dashboard" });
    navigation.view()->grab().save(QDir::temp().filePath("moxary-project-tabs.png"));
}

TEST_F(ProjectTabControllerTest, TheCandidatesDotFollowsTheCandidateLists)
{
    EXPECT_FALSE(controller->candidatesBadgeView()->isShown());
    project->candidateColors = std::vector<std::shared_ptr<Quendle::Color>> {
        std::make_shared<Quendle::Color>(
            Quendle::Identifier("c1"), std::nullopt, "Red", 1, 0, 0, 1),
        std::make_shared<Quendle::Color>(
            Quendle::Identifier("c2"), std::nullopt, "Blue", 0, 0, 1, 1)
    };
    controller->updateCandidatesBadge();
    EXPECT_TRUE(controller->candidatesBadgeView()->isShown());
    project->candidateColors = std::vector<std::shared_ptr<Quendle::Color>> {};
    project->candidateTextStyles = std::vector<Quendle::Barrel::CandidateTextStyle> {};
    controller->updateCandidatesBadge();
    EXPECT_FALSE(controller->candidatesBadgeView()->isShown());
}

TEST_F(ProjectTabControllerTest, RoutesGoToTheTabThatOwnsThem)
{
    controller->view();
    const auto p1 = BarrelIdentifier::project("p1");
    struct Case
    {
        const char* name;
        std::shared_ptr<Route> route;
        bool can;
    };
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
    styleguide->accepts = false;
    EXPECT_FALSE(controller->canRoute(*Route::colors(p1)));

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
    controller->route(Route::colors(p1));
    EXPECT_EQ(controller->index(), 2);
    EXPECT_EQ(controller->segmentedControl()->selectedIndex(), 2);
    EXPECT_EQ(styleguide->routes.size(), 1);
}

TEST_F(ProjectTabControllerTest, TheCurrentRouteIsTheShownTabs)
{
    controller->view();
    EXPECT_EQ(controller->currentRoute()->url(), Route::project("p1")->url());
    controller->setIndex(1);
    EXPECT_EQ(controller->currentRoute(), nullptr);
    shownFlow = "f1";
    EXPECT_EQ(controller->currentRoute()->url(), Route::flow("p1", "f1")->url());
    controller->setIndex(2);
    EXPECT_EQ(controller->currentRoute(), nullptr);
    styleguide->current = Route::colors(BarrelIdentifier::project("p1"));
    EXPECT_EQ(controller->currentRoute(), styleguide->current);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window()));
    CommandAction* flowsCommand = window.command("flow");
    ASSERT_TRUE(flowsCommand);
    EXPECT_FALSE(flowsCommand->ruleAllows());
    // Its menu shows it disabled while open; closed, the shortcut stays live for the rule.
    QMenu* viewMenu = window.menuBar()->actions().at(2)->menu();
    ASSERT_TRUE(viewMenu);
    Q_EMIT viewMenu->aboutToShow();
    EXPECT_FALSE(flowsCommand->isEnabled());
    Q_EMIT viewMenu->aboutToHide();
    EXPECT_TRUE(flowsCommand->isEnabled());

    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    ProjectTabController::Tabs tabs { new RecordingTab, new RecordingTab, new RecordingTab, {},
        {} };
    auto* tab = new ProjectTabController(project, preferences, tabs);
    window.navigationController()->push(tab);
    auto* covering = new RecordingTab;
    window.navigationController()->push(covering);
    window.navigationController()->appendPreviousRoute({ Route::projects(std::nullopt), "Back" });

    // The styleguide keeps the history; the flows tab starts afresh.
    QTest::keyClick(window.window(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab->index(), 2);
    EXPECT_EQ(window.navigationController()->topViewController(), tab);
    EXPECT_EQ(window.navigationController()->previousRoutes().size(), 1);
    QTest::keyClick(window.window(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab->index(), 1);
    EXPECT_TRUE(window.navigationController()->previousRoutes().isEmpty());

    QStringList checked;
    for (const char* name : { "dashboard", "flow", "styleguide" }) {
        window.command(name)->refresh();
        if (window.command(name)->isChecked())
            checked << name;
    }
    EXPECT_EQ(checked, QStringList { "flow" });

    // Once the project is closed the shortcut does nothing.
    window.navigationController()->popViewController();
    QTest::keyClick(window.window(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.navigationController()->viewControllers().size(), 1);
}

TEST(PresentBarrelTest, TheWindowFollowsTheOpenProject)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainWindowController window;
    QList<const void*> announced;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        MainWindowController::presentBarrelDidChangeNotification, nullptr, nullptr,
        [&announced](const Notification& notification) { announced << notification.object; });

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
    EXPECT_EQ(window.presentBarrel(), nullptr);
    EXPECT_EQ(announced, (QList<const void*> { banking.get(), travel.get(), nullptr }));
    NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
} // namespace Moxary
