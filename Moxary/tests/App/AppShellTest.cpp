/*
 * Drives the application shell end to end: the navigation stack and its back button, menu rules
 * that guard keyboard shortcuts, and the route restored at launch for the same user only. It also
 * covers the capped session timer, controller resets after a return from an outage, clicks on
 * desktop notifications, new windows, and signing out. Most tests build an AppDelegate over a
 * fresh UserDefaults and Seams whose lambdas supply the signed-in user, token expiry, reachability
 * and resets. They then drive it through finishLaunching and the main window controllers it makes.
 */
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/DesktopNotifications.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/SessionTimer.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/NavigationBar.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using D = Route::Destination;

namespace {

// A controller whose only content is a title, which is all the navigation bar needs for its back
// button.
class TitledController : public ViewController
{
public:
    explicit TitledController(const QString& title) { setTitle(title); }
};

// Returns the URL of the current route, or an empty string when there is none, so comparisons fail
// readably instead of crashing.
QString shownRoute(MainWindowController& controller)
{
    const auto route = controller.currentRoute();
    return route ? route->url() : QString();
}

} // namespace

TEST(NavigationControllerTest, StackAndBackButton)
{
    NavigationController navigation;
    navigation.view()->resize(600, 400);
    auto* bottom = new TitledController("Projects");
    auto* middle = new TitledController("Dashboard");
    navigation.push(bottom);
    EXPECT_FALSE(navigation.navigationBar()->displaysBackButton());
    navigation.push(middle);
    navigation.push(new TitledController("Screen"));
    EXPECT_TRUE(navigation.navigationBar()->displaysBackButton());
    EXPECT_EQ(navigation.navigationBar()->backButton()->title(), "Dashboard");
    // Pushing with bottom as the second argument drops every controller above bottom first, so
    // four controllers become two.
    navigation.push(new TitledController("Other"), bottom);
    EXPECT_EQ(navigation.viewControllers().size(), 2);
    // Back pops the top controller and leaves bottom alone on the stack.
    navigation.backButtonClicked();
    EXPECT_EQ(navigation.viewControllers(), QList<ViewController*> { bottom });
    // Popping the last controller leaves the stack unchanged, so the root stays.
    navigation.popViewController();
    EXPECT_EQ(navigation.viewControllers().size(), 1);

    // With previous routes, back asks for the route again and leaves the stack alone.
    std::shared_ptr<Route> requested;
    QObject::connect(&navigation, &NavigationController::routeRequested,
        [&](const std::shared_ptr<Route>& route, bool) { requested = route; });
    const auto previous = Route::notifications();
    navigation.appendPreviousRoute({ previous, QString("Notifications") });
    EXPECT_TRUE(navigation.navigationBar()->displaysBackButton());
    EXPECT_EQ(navigation.navigationBar()->backButton()->title(), "Notifications");
    navigation.backButtonClicked();
    EXPECT_EQ(requested, previous);
    EXPECT_TRUE(navigation.previousRoutes().isEmpty());
}

TEST(MainWindowTest, MenuRulesHoldForShortcuts)
{
    MainWindowController controller;
    controller.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    controller.window()->activateWindow();
    // The clipboard is preset, so an unchanged value proves the shortcut ran nothing.
    QApplication::clipboard()->setText("before");

    // The rule says no (nothing on screen), though the command was left enabled by an earlier
    // look at its menu: the shortcut must not run it.
    CommandAction* copy = controller.command("copyAppURI");
    ASSERT_TRUE(copy);
    copy->setEnabled(true);
    QTest::keyClick(controller.window(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // Refused once, the shortcut works as soon as the rule allows, without opening the menu.
    controller.orderRoute(Route::screen("p", "s"), true);
    QTest::keyClick(controller.window(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "mxr://screen?pid=p&sid=s");

    // The workspace command is checked while the workspace alone is on the stack, and takes the
    // window back to it by its shortcut too.
    CommandAction* workspace = controller.command("workspace");
    // refresh re-evaluates the checked state from the stack.
    workspace->refresh();
    EXPECT_TRUE(workspace->isChecked());
    controller.navigationController()->push(new TitledController("Details"));
    workspace->refresh();
    EXPECT_FALSE(workspace->isChecked());
    // Ctrl+Shift+H pops back to the workspace alone, which checks the command again.
    QTest::keyClick(controller.window(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(controller.navigationController()->viewControllers().size(), 1);
    EXPECT_TRUE(workspace->isChecked());

    // Extension pages have no web link: the rule keeps the command from asking for one.
    controller.orderRoute(Route::extensions(BarrelIdentifier::project("p")), true);
    CommandAction* web = controller.command("copyWebLink");
    web->setEnabled(true);
    QTest::keyClick(controller.window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The clipboard still holds the screen route copied earlier, so copyWebLink did nothing.
    EXPECT_EQ(QApplication::clipboard()->text(), "mxr://screen?pid=p&sid=s");
}

TEST(MainWindowTest, RoutesFromOutsideKeepThePageTheyLeave)
{
    UserDefaults defaults;
    AppDelegate::Seams seams;
    seams.signedInUserIdentifier = [] { return std::optional<QString>("u1"); };
    AppDelegate delegate(defaults, seams);
    // Launching signed in with a screen route shows that screen and keeps the projects page as a
    // previous route marked isPrevious.
    delegate.finishLaunching({ "mxr://screen?pid=p&sid=s" }, "/");
    MainWindowController* controller = delegate.activeMainWindowController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(shownRoute(*controller), "mxr://screen?pid=p&sid=s");
    ASSERT_EQ(controller->navigationController()->previousRoutes().size(), 1);
    EXPECT_EQ(controller->navigationController()->previousRoutes().first().route->destination(),
        D::projects);
    EXPECT_TRUE(controller->navigationController()->previousRoutes().first().route->isPrevious);

    // Back returns to the kept projects page; the File menu holds the recent-barrels submenu.
    controller->command("back")->trigger();
    EXPECT_EQ(shownRoute(*controller), "mxr://projects");
    EXPECT_TRUE(controller->fileMenu()->findChild<QMenu*>("recentBarrelsMenu"));
}

TEST(AppLaunchTest, SignedOutLaunchReachesTheLoginWindow)
{
    UserDefaults defaults;
    AppDelegate delegate(defaults, {});
    // The default Seams give no signed-in user, so launching goes to the login window and opens no
    // main window.
    delegate.finishLaunching({ "mxr://projects" }, "/");
    ASSERT_TRUE(delegate.loginWindow());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate.loginWindow()));
    EXPECT_TRUE(delegate.mainWindowControllers().isEmpty());
    // The first four launch steps run in this order. The network time step runs, and the user
    // profile step is skipped while signed out.
    EXPECT_EQ(delegate.launchSteps().mid(0, 4),
        QStringList({ "crashReporting", "logging", "reachability", "windows" }));
    EXPECT_TRUE(delegate.launchSteps().contains("networkTime"));
    EXPECT_FALSE(delegate.launchSteps().contains("userProfile"));
}

TEST(AppLaunchTest, TheRouteOnScreenComesBackForTheSameUserOnly)
{
    std::optional<QString> user = QString("u1");
    AppDelegate::Seams seams;
    seams.signedInUserIdentifier = [&] { return user; };
    UserDefaults defaults;
    {
        AppDelegate first(defaults, seams);
        // The web address is turned into an app flow route, and willTerminate stores it in the
        // preferences.
        first.finishLaunching({ "https://app.moxary.com/project/p/flow/f" }, "/");
        ASSERT_TRUE(first.activeMainWindowController());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(first.activeMainWindowController()->window()));
        first.willTerminate();
    }
    EXPECT_EQ(PreferencesController(defaults).routeURLString(), "mxr://flow?pid=p&flid=f");
    {
        AppDelegate again(defaults, seams);
        again.finishLaunching({}, "/");
        EXPECT_EQ(shownRoute(*again.activeMainWindowController()), "mxr://flow?pid=p&flid=f");
    }
    // A different user starts on the projects page instead of the stored route.
    user = QString("u2");
    AppDelegate other(defaults, seams);
    other.finishLaunching({}, "/");
    EXPECT_EQ(shownRoute(*other.activeMainWindowController()), "mxr://projects");
}

TEST(SessionTimerTest, ArmsAtMostADayAtATime)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Sixty days ahead is capped at the maximum interval, a past expiry gives 0, and 90 seconds
    // gives 90000.
    EXPECT_EQ(SessionTimer::nextIntervalMs(now, now.addDays(60)), SessionTimer::maximumIntervalMs);
    EXPECT_EQ(SessionTimer::nextIntervalMs(now, now.addSecs(-5)), 0);
    EXPECT_EQ(SessionTimer::nextIntervalMs(now, now.addSecs(90)), 90000);

    // Sixty days ahead would overflow an int of milliseconds; the timer waits a day and re-arms.
    SessionTimer timer;
    QDateTime clock = now;
    // The injected clock holds the current time fixed, so the interval is worked out from a known
    // now.
    timer.setClock([&] { return clock; });
    timer.arm(now.addDays(60));
    EXPECT_TRUE(timer.isArmed());
    EXPECT_EQ(timer.intervalMs(), SessionTimer::maximumIntervalMs);
}

TEST(AppLaunchTest, OnlyAReturnAfterAnOutageResetsTheControllers)
{
    UserDefaults defaults;
    int resets = 0;
    AppDelegate::Seams seams;
    // An empty startReachability keeps the real monitor from starting, so only the calls below
    // change the status.
    seams.startReachability = [] {};
    seams.resetControllers = [&] { ++resets; };
    AppDelegate delegate(defaults, seams);
    using S = ReachabilityGate::Status;
    // Reachable without an earlier outage resets nothing. Only a return after notReachable or
    // unknown resets the controllers: once after notReachable, and once more after unknown.
    delegate.reachabilityStatusDidChange(S::reachable);
    EXPECT_EQ(resets, 0);
    delegate.reachabilityStatusDidChange(S::notReachable);
    delegate.reachabilityStatusDidChange(S::reachable);
    EXPECT_EQ(resets, 1);
    delegate.reachabilityStatusDidChange(S::reachable);
    EXPECT_EQ(resets, 1);
    delegate.reachabilityStatusDidChange(S::unknown);
    delegate.reachabilityStatusDidChange(S::reachable);
    EXPECT_EQ(resets, 2);
}

TEST(AppLaunchTest, TheSessionTimerFollowsTheTokenOfTheSignedInUser)
{
    UserDefaults defaults;
    std::optional<QString> user = QString("u1");
    int expired = 0;
    AppDelegate::Seams seams;
    seams.signedInUserIdentifier = [&] { return user; };
    // A token ninety days ahead arms the timer at the capped interval.
    seams.tokenExpiry
        = [] { return std::optional<QDateTime>(QDateTime::currentDateTimeUtc().addDays(90)); };
    seams.showSessionExpired = [&] { ++expired; };
    AppDelegate delegate(defaults, seams);
    delegate.finishLaunching({}, "/");
    EXPECT_TRUE(delegate.sessionTimer().isArmed());
    EXPECT_EQ(delegate.sessionTimer().intervalMs(), SessionTimer::maximumIntervalMs);
    user.reset();
    // After sign-out, updating the timer disarms it without showing the session-expired message.
    delegate.updateSessionTimer(true);
    EXPECT_FALSE(delegate.sessionTimer().isArmed());
    EXPECT_EQ(expired, 0);
}

TEST(DesktopNotificationsTest, AClickShowsTheNotifiedPageInTheOpenWindowOnly)
{
    uint nextId = 7;
    QStringList sent;
    // The sender records "title: body" and hands out ids from 7, so the first notification gets 7
    // and the second gets 8.
    DesktopNotifications notifications(
        [&](const QString& title, const QString& body) -> std::optional<uint> {
            sent << title + ": " + body;
            return nextId++;
        },
        nullptr);
    UserDefaults defaults;
    AppDelegate::Seams seams;
    seams.signedInUserIdentifier = [] { return std::optional<QString>("u1"); };
    AppDelegate delegate(defaults, seams);
    QObject::connect(&notifications, &DesktopNotifications::activated, &delegate,
        &AppDelegate::notificationActivated);

    // Without a main window nothing is made for the click.
    notifications.deliver(
        "Comment", "On screen s", { { "routeURLString", "mxr://dot?pid=p&did=d&sid=s" } });
    // A click on notification 7 before launch makes no main window.
    notifications.actionInvoked(7, "default");
    EXPECT_TRUE(delegate.mainWindowControllers().isEmpty());

    delegate.finishLaunching({}, "/");
    notifications.deliver("Flow", "Updated", { { "routeURLString", "mxr://flow?pid=p&flid=f" } });
    // An unknown id leaves the page as it was.
    notifications.actionInvoked(99, "default"); // someone else's notification
    EXPECT_EQ(shownRoute(*delegate.activeMainWindowController()), "mxr://projects");
    // A click on id 8 shows the flow route, and the route is not intrusive.
    notifications.actionInvoked(8, "default");
    const auto route = delegate.activeMainWindowController()->currentRoute();
    ASSERT_TRUE(route);
    EXPECT_EQ(route->url(), "mxr://flow?pid=p&flid=f");
    EXPECT_FALSE(route->isIntrusive());
    // Closing notification 8 leaves 7 as the only one counted, while both were sent.
    notifications.notificationClosed(8, 2);
    EXPECT_EQ(notifications.deliveredCount(), 1);
    EXPECT_EQ(sent.size(), 2);
}

TEST(MainWindowsTest, NewWindowsStartWhereTheActiveOneIsAndTheLastOneStays)
{
    UserDefaults defaults;
    std::optional<QString> user = QString("u1");
    AppDelegate::Seams seams;
    seams.signedInUserIdentifier = [&] { return user; };
    AppDelegate delegate(defaults, seams);
    delegate.finishLaunching({ "mxr://flow?pid=p&flid=f" }, "/");
    MainWindowController* first = delegate.activeMainWindowController();
    ASSERT_TRUE(first);
    first->window()->setGeometry(100, 100, 900, 700);

    // A new window copies the active window's route but not its previous routes, and opens 20
    // points down and right of the active window.
    MainWindowController* second = delegate.newMainWindow();
    EXPECT_EQ(delegate.mainWindowControllers().size(), 2);
    EXPECT_EQ(shownRoute(*second), "mxr://flow?pid=p&flid=f");
    EXPECT_TRUE(second->navigationController()->previousRoutes().isEmpty());
    EXPECT_EQ(second->window()->geometry(), QRect(120, 120, 900, 700));

    second->window()->close();
    EXPECT_EQ(delegate.mainWindowControllers(), QList<MainWindowController*> { first });
    // Closing the last main window keeps its controller listed.
    first->window()->close();
    EXPECT_EQ(delegate.mainWindowControllers(), QList<MainWindowController*> { first });

    // Signing out closes every main window and shows the login window.
    user.reset();
    // With the user cleared, showWindows with no route closes every main window and shows the
    // login window.
    delegate.showWindows(std::nullopt);
    EXPECT_TRUE(delegate.mainWindowControllers().isEmpty());
    EXPECT_TRUE(delegate.loginWindow() && delegate.loginWindow()->isVisible());
}
