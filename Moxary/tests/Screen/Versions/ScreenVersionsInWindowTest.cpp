/*
 * Tests a ScreenSplitViewController with a real ScreenVersionsPane. A version picked in the
 * sidebar becomes the shown version, moving to another screen resets it to that screen's latest
 * and points the sidebar at that screen, and a later pick for the old screen is ignored. The pane
 * reaches the window through Services, and its selection handler is wired to window.showVersion,
 * which is the path a pick takes.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/Project.h>

#include <QSettings>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;

namespace {

const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[]})";

// Dates count days from a fixed base day, so -2 is two days before 0.
std::shared_ptr<Quendle::Version> version(const std::string& identifier, int day)
{
    return Quendle::Version::make(
        Identifier(identifier), decodeSnapshot(snapshotJson), Quendle::Date(std::chrono::hours(24 * (19'800 + day))));
}

// The first listed version is taken as the latest, so callers list versions newest first.
std::shared_ptr<Quendle::Screen> screenWith(const std::string& identifier, std::vector<std::shared_ptr<Quendle::Version>> versions)
{
    auto latest = versions.front();
    return Quendle::Screen::make(Identifier(identifier), identifier, "", latest, std::nullopt, std::nullopt,
        std::move(versions), std::nullopt, std::nullopt, nullptr, std::nullopt);
}

} // namespace

TEST(ScreenVersionsInWindowTest, aPickedVersionIsShownUntilAnotherScreenIs)
{
    Testing::RecordingDialogs dialogs;
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("project");
    const auto older = version("one-1", -2);
    ScreenList screens { screenWith("one", { version("one-2", 0), older }), screenWith("two", { version("two-1", 0) }) };
    Quendle::Project::Map<Quendle::Screen> map;
    // Project::Map is engaged as an empty map before screens are added through it.
    map.emplace();
    for (const auto& screen : screens)
        map->emplace(screen->identifier(), screen);
    project->setScreensByIdentifier(std::move(map));

    ScreenSplitViewController::Services services;
    auto pane = std::make_unique<ScreenVersionsPane>();
    // The raw pointer is taken before ownership moves into services, so the test can still reach
    // the pane once the window owns it.
    auto* versions = pane.get();
    services.versionsPane = std::move(pane);
    ScreenSplitViewController window(
        project, screens, Identifier("one"), std::make_shared<ScreenStack>(), std::move(services));
    versions->setVersionSelectionHandler([&](const auto& picked) { window.showVersion(picked); });
    // The sidebar opens as wide as it was left.
    QSettings().setValue(ScreenVersionsViewController::widthKey, 320.0);
    window.view()->resize(1300, 800);
    window.view()->show();
    window.setVersionsPaneCollapsed(false);
    // drainEvents runs the queued show and layout events before shown versions and widths are
    // checked.
    Testing::drainEvents();
    EXPECT_EQ(window.shownVersion(), screens[0]->latestVersion());
    // The splitter's handle and the screen's own minimum may take a few points.
    EXPECT_NEAR(versions->paneWidget()->width(), 320, 10);

    auto* sidebar = versions->controller();
    // rowOf finds older's row among the sidebar's cell types, and the dereference expects older to
    // be listed.
    sidebar->selectRow(*ScreenVersionsRows::rowOf(sidebar->cellTypes(), *older));
    EXPECT_EQ(window.shownVersion(), older);
    EXPECT_EQ(sidebar->selectedVersion(), older) << "the window's answer does not move the list";

    // Moving to the next screen resets the shown version to that screen's latest and retargets the
    // sidebar.
    window.showNext();
    EXPECT_EQ(window.displayedScreen(), screens[1]);
    EXPECT_EQ(window.shownVersion(), screens[1]->latestVersion());
    EXPECT_EQ(sidebar->screen(), screens[1]);
    // A version of a screen no longer shown is ignored.
    window.showVersion(older);
    EXPECT_EQ(window.shownVersion(), screens[1]->latestVersion());
}
