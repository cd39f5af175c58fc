/*
 * Tests how the window and a real ScreenVersionsPane share the compact state. The versions command
 * narrows the list to a strip while an older version is shown and widens it on the next call, the
 * list's own toggle is reflected in the pane, and collapsing the pane leaves the list at full
 * width. The window holds one screen with two versions, and the older one is selected first
 * because the compact checks start from that state.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Versions/ScreenVersionsRows.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;
using Command = ScreenSplitViewController::Command;

namespace {

// Uses a fixed base day, as in the window test, and a snapshot with no layers.
std::shared_ptr<Quendle::Version> version(const std::string& identifier, int day)
{
    return Quendle::Version::make(Identifier(identifier),
        decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[]})"),
        Quendle::Date(std::chrono::hours(24 * (19'800 + day))));
}

TEST(ScreenVersionsPaneCompactTest, TheWindowSwitchesTheRealListBetweenStripAndFullWidth)
{
    Testing::RecordingDialogs dialogs;
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("project");
    const auto latest = version("v2", 0);
    const auto older = version("v1", -2);
    auto screen = Quendle::Screen::make(Identifier("one"), "One", "", latest, std::nullopt, std::nullopt,
        std::vector { latest, older }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    screen->setBarrel(project);
    Quendle::Project::Map<Quendle::Screen> map;
    map.emplace();
    map->emplace(screen->identifier(), screen);
    project->setScreensByIdentifier(std::move(map));

    ScreenSplitViewController::Services services;
    auto owned = std::make_unique<ScreenVersionsPane>();
    auto* pane = owned.get();
    services.versionsPane = std::move(owned);
    ScreenSplitViewController window(
        project, ScreenList { screen }, screen->identifier(), std::make_shared<ScreenStack>(), std::move(services));
    // Picks in the list reach the window through this handler.
    pane->setVersionSelectionHandler([&](const auto& picked) { window.showVersion(picked); });
    window.view()->resize(1300, 800);
    window.view()->show();
    window.setVersionsPaneCollapsed(false);
    Testing::drainEvents();
    auto* list = pane->controller();
    list->selectRow(*ScreenVersionsRows::rowOf(list->cellTypes(), *older));
    ASSERT_EQ(window.shownVersion(), older);

    // With an older version shown the versions command narrows the list to its strip.
    window.performCommand(Command::versions);
    Testing::drainEvents();
    EXPECT_TRUE(pane->isCompact());
    EXPECT_TRUE(list->isCompact());
    // While the list is compact, the command's title offers to show the versions again.
    EXPECT_EQ(window.commandTitle(Command::versions), QStringLiteral("Show Versions"));
    EXPECT_LE(pane->paneWidget()->width(), int(ScreenVersionsRows::compactWidth) + 1);

    // A second run of the command undoes the first.
    window.performCommand(Command::versions);
    Testing::drainEvents();
    EXPECT_FALSE(list->isCompact());
    EXPECT_GE(pane->paneWidget()->width(), int(ScreenVersionsRows::minimumWidth));

    // The list's own toggle is seen by the window too; collapsing the pane widens it again.
    list->toggleButtonClicked();
    EXPECT_TRUE(pane->isCompact());
    // This check runs before events are drained, so collapsing the pane widens the list at once.
    window.setVersionsPaneCollapsed(true);
    EXPECT_FALSE(list->isCompact());
    Testing::drainEvents();
}

} // namespace
