/*
 * Tests that the main window's screen commands are enabled and act only while a screen window is
 * the top page of its navigation controller. The fixture builds a one-screen project from an
 * inline snapshot, and a helper pushes a screen window for that screen. Each command is refreshed
 * before it is read, so its enabled state and title reflect the current top page and its canvas.
 */
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// One shape layer on a 400 by 300 snapshot, decoded in SetUp into the only version of the home
// screen.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

// The View menu's screen commands act on the screen window on top of their own main window.
class ScreenWindowMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links home and project both ways: the screen names the project as its barrel, and the
        // project's map holds the screen by identifier. The map is filled through ->, so it is
        // engaged with emplace() first.
        project->identifier = Quendle::Identifier("project");
        auto version = Quendle::Version::make(
            Quendle::Identifier("v-home"), ScreenTesting::decodeSnapshot(snapshotJson), {});
        home = Quendle::Screen::make(Quendle::Identifier("home"), "Home", "", version, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        home->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        map->emplace(home->identifier(), home);
        project->setScreensByIdentifier(std::move(map));
    }

    // Returns null for an unknown name. refresh recomputes the enabled state and title from the
    // current top page, so callers read state only after this call.
    CommandAction* open(const QString& name)
    {
        CommandAction* command = controller.command(name);
        if (command)
            command->refresh();
        return command;
    }

    ScreenSplitViewController* pushScreenWindow()
    {
        // Builds a window on a one-screen list with a fresh screen stack and default services;
        // pushing it makes it the top page the commands follow.
        auto* window = new ScreenSplitViewController(project, ScreenList { home }, home->identifier(),
            std::make_shared<ScreenStack>(), ScreenSplitViewController::Services {});
        controller.navigationController()->push(window);
        return window;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> home;
    WindowServices services;
    // Declared after services, so services is already constructed when the controller is given it.
    MainWindowController controller { services };
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenWindowMenuTest, TheCommandsFollowTheScreenWindowOnTop)
{
    const QStringList names { "screenZoomIn", "screenZoomOut", "screenActualSize", "screenZoomToSelection",
        "screenZoomToFit", "screenVersions", "screenGrid" };
    // Without a screen window nothing is enabled, and a shortcut does nothing.
    for (const QString& name : names) {
        CommandAction* command = open(name);
        ASSERT_NE(command, nullptr) << name.toStdString();
        EXPECT_FALSE(command->isEnabled()) << name.toStdString();
    }
    EXPECT_EQ(controller.command("screenZoomToFit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // Zoom In carries two shortcuts, unlike Zoom to Fit, which has the single Ctrl+1.
    EXPECT_EQ(controller.command("screenZoomIn")->shortcuts().size(), 2);

    auto* window = pushScreenWindow();
    window->view()->resize(1200, 800);
    window->view()->show();
    auto* canvas = window->screenViewController()->canvas();
    ASSERT_NE(canvas, nullptr);
    // Starting at exactly 1 disables Actual Size, since it is already in effect, and leaves room
    // to zoom both in and out.
    canvas->setMagnification(1);

    struct Row
    {
        const char* name;
        bool enabled;
    };
    // At actual size with nothing selected, on a snapshot without a layout grid.
    for (const Row& row : { Row { "screenZoomIn", true }, Row { "screenZoomOut", true },
             Row { "screenActualSize", false }, Row { "screenZoomToSelection", false },
             Row { "screenZoomToFit", true }, Row { "screenVersions", true }, Row { "screenGrid", false } })
        EXPECT_EQ(open(QString::fromLatin1(row.name))->isEnabled(), row.enabled) << row.name;

    // Zooming in moves the magnification above 1, which turns Actual Size on; triggering it then
    // brings it back to exactly 1.
    open("screenZoomIn")->trigger();
    EXPECT_GT(canvas->magnification(), 1);
    EXPECT_TRUE(open("screenActualSize")->isEnabled());
    open("screenActualSize")->trigger();
    EXPECT_EQ(canvas->magnification(), 1);

    EXPECT_EQ(open("screenVersions")->text(), QStringLiteral("Show Versions"));
    open("screenVersions")->trigger();
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    // With the pane open, the title comes from the window's own versions command title, which no
    // longer reads "Show Versions".
    EXPECT_EQ(open("screenVersions")->text(), window->commandTitle(ScreenSplitViewController::Command::versions));
    EXPECT_NE(open("screenVersions")->text(), QStringLiteral("Show Versions"));

    // Saves a picture of the open View menu only when the environment variable names a file; it
    // asserts nothing.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_MENU_PNG"); !path.isEmpty()) {
        for (QMenu* menu : controller.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (menu->title() != QStringLiteral("&View"))
                continue;
            menu->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            menu->grab().save(QString::fromLocal8Bit(path));
            menu->hide();
        }
    }

    // Another page on top: the commands leave the screen window alone.
    controller.navigationController()->push(new ViewController);
    // A plain page now sits on top, so the screen commands disable even though the screen window
    // is still in the stack.
    EXPECT_FALSE(open("screenZoomIn")->isEnabled());
    open("screenVersions")->trigger();
    // Triggering Versions had no effect: the pane stays open instead of toggling closed.
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
}

} // namespace
} // namespace Moxary
