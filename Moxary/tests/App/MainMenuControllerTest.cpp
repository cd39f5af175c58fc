/*
 * Tests that the main menu's command items mirror stored preferences, write preferences back when
 * triggered, toggle network log collection, and are shared by each main window with working
 * shortcuts. Each test builds its own UserDefaults and PreferencesController, and the menu reads
 * values through that controller. So changing the defaults between calls shows up after a refresh,
 * without building a new menu. checkedItems is the common probe: it refreshes each command and
 * collects the names of those that report checked.
 */
#include <Moxary/App/AppDelegate.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainMenuController.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// Returns the object names of the checked commands in the order menu.commands() lists them, which
// is why the expected lists below are compared as whole ordered lists.
QStringList checkedItems(MainMenuController& menu)
{
    QStringList checked;
    for (CommandAction* command : menu.commands()) {
        // Refreshing first makes isChecked reflect what is stored now; the tests change defaults
        // after the menu exists and rely on this to see the change.
        command->refresh();
        if (command->isChecked())
            checked << command->objectName();
    }
    return checked;
}

TEST(MainMenuControllerTest, UnsetPreferencesShowTheirFallbacks)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainMenuController menu(preferences, {});
    // With nothing stored, exactly these six items are checked; any extra or missing name, or a
    // different order, fails the comparison.
    EXPECT_EQ(checkedItems(menu),
        QStringList({ "sketchKeepGroupedLayerNames", "sketchKeepGroupedSymbolNames",
            "sketchJPGQuality90Percent", "photoshopIntegrationInstallPluginAutomatically",
            "playDownloadSoundEffect", "systemAppearance" }));

    // An appearance out of range, or of another type, checks the system appearance.
    for (const QJsonValue& stored : { QJsonValue(7), QJsonValue("dark") }) {
        // Writes go into the same defaults object the menu reads through, so the next checkedItems
        // call sees them.
        defaults.setValue("Appearance", stored);
        EXPECT_TRUE(checkedItems(menu).contains("systemAppearance"));
    }
    // A quality that is none of the six checks no quality item.
    defaults.setValue("SketchJPGQuality", 0.85);
    // 0.85 falls between items such as 60 and 90 percent, so no quality name may appear among the
    // checked ones.
    for (const QString& name : checkedItems(menu))
        EXPECT_FALSE(name.startsWith("sketchJPGQuality"));
}

TEST(MainMenuControllerTest, TogglesWriteTheOppositeOfWhatIsStored)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainMenuController menu(preferences, {});
    int clipNotifications = 0;
    // Counts clipScreenThumbnailsDidChange posts on the shared default center; the lambda captures
    // a local by reference, and the observer is removed at the end of the test.
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        PreferencesController::clipScreenThumbnailsDidChange, nullptr, nullptr,
        [&clipNotifications](const Notification&) { ++clipNotifications; });

    // Nothing is stored yet, so the first trigger writes true, and the item reads checked right
    // after without a refresh; the second trigger writes false.
    menu.command("clipScreenThumbnails")->trigger();
    EXPECT_TRUE(preferences.clipScreenThumbnails());
    EXPECT_TRUE(menu.command("clipScreenThumbnails")->isChecked());
    menu.command("clipScreenThumbnails")->trigger();
    EXPECT_FALSE(preferences.clipScreenThumbnails());
    // One notification per write: two triggers, two posts.
    EXPECT_EQ(clipNotifications, 2);

    menu.command("sketchUseSymbolInstanceNames")->trigger();
    EXPECT_TRUE(preferences.sketchUseSymbolInstanceNames());
    menu.command("sketchJPGQuality60Percent")->trigger();
    EXPECT_DOUBLE_EQ(preferences.sketchJPGQuality(), 0.6);
    EXPECT_TRUE(menu.command("sketchJPGQuality60Percent")->isChecked());
    menu.command("darkAppearance")->trigger();
    EXPECT_EQ(preferences.appearance(), 2);
    NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST(MainMenuControllerTest, NetworkLogCollectionStopsWhenChosenAgain)
{
    UserDefaults defaults;
    PreferencesController preferences(defaults);
    MainMenuController menu(preferences, {});
    // The collection start date is static state of NetworkLoggerEventMonitor, so it is cleared
    // first to make the first trigger start collecting, whatever earlier tests left.
    NetworkLoggerEventMonitor::setCollectAllNetworkLogsStartDate(std::nullopt);
    menu.command("collectAllNetworkLogs")->trigger();
    EXPECT_TRUE(NetworkLoggerEventMonitor::isCollectingAllNetworkLogs());
    EXPECT_TRUE(menu.command("collectAllNetworkLogs")->isChecked());
    menu.command("collectAllNetworkLogs")->trigger();
    EXPECT_FALSE(NetworkLoggerEventMonitor::isCollectingAllNetworkLogs());
}

TEST(MainMenuControllerTest, EveryMainWindowShowsTheCommandsAndTakesTheirShortcuts)
{
    UserDefaults defaults;
    AppDelegate::Seams seams;
    // The seams supply a signed-in user identifier and count calls to requestLogout, which is how
    // the shortcut's effect is observed below.
    seams.signedInUserIdentifier = [] { return std::optional<QString>("u1"); };
    int logouts = 0;
    seams.requestLogout = [&logouts] { ++logouts; };
    AppDelegate delegate(defaults, seams);
    // Launching opens the first main window, which activeMainWindowController then returns; the
    // second window comes from newMainWindow.
    delegate.finishLaunching({}, "/");
    MainWindowController* first = delegate.activeMainWindowController();
    ASSERT_TRUE(first);
    MainWindowController* second = delegate.newMainWindow();

    CommandAction* logOut = delegate.mainMenu().command("logOut");
    // The shortcut is set on the one logOut command after both windows exist; the loop then checks
    // that this same action object sits in each window's action list and file menu.
    logOut->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    for (MainWindowController* controller : { first, second }) {
        auto* settings = controller->menuBar()->findChild<QMenu*>("settingsMenu");
        ASSERT_TRUE(settings);
        EXPECT_TRUE(controller->window()->actions().contains(logOut));
        EXPECT_TRUE(controller->fileMenu()->actions().contains(logOut));
    }
    // A shortcut fires without opening its menu.
    QWidget* window = second->window();
    window->activateWindow();
    // Key clicks reach a window's shortcuts only while it is active, so the test waits for
    // activation before sending Ctrl+Alt+Q.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    // One key click logs out once, even though the action is attached to two windows.
    EXPECT_EQ(logouts, 1);
}

} // namespace
} // namespace Moxary
