/*
 * Checks how a TabController holds its child view controllers. It stops the program when given an
 * empty list or an out-of-range index. It shows only the selected child's view while keeping the
 * others, takes its title from the selected child alone, and lets descendants find their nearest
 * enclosing tab controller. The children are plain ViewControllers, titled before they are handed
 * over.
 */
#include <Moxary/Views/Kit/TabController.h>

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The title is set before the controller joins a tab controller, so the tab controller must read
// the existing title and not only later changes.
ViewController* titled(const QString& title)
{
    auto* controller = new ViewController;
    controller->setTitle(title);
    return controller;
}

} // namespace

TEST(TabController, AnEmptyListStopsTheProgram)
{
    // EXPECT_DEATH runs the construction in a child process and matches the message it writes
    // before stopping.
    EXPECT_DEATH(TabController({}), "Initializing tab view controller with empty view controller array failed");
}

TEST(TabController, OneChildIsShownAndGivesItsTitle)
{
    TabController tabs({ titled(QStringLiteral("Dashboard")) });
    tabs.view()->show();
    EXPECT_EQ(tabs.title(), QStringLiteral("Dashboard"));
    EXPECT_TRUE(tabs.selectedViewController()->view()->isVisible());
    EXPECT_EQ(tabs.selectedViewController()->view()->parentWidget(), tabs.view());
}

TEST(TabController, SwitchingShowsOneChildKeepsTheOthersAndFollowsTheSelectedTitle)
{
    auto* dashboard = titled(QStringLiteral("Dashboard"));
    auto* flows = titled(QStringLiteral("Flows"));
    auto* styleguide = new ViewController;
    TabController tabs({ dashboard, flows, styleguide });
    tabs.view()->resize(300, 200);
    tabs.view()->show();
    EXPECT_EQ(tabs.index(), 0);
    EXPECT_TRUE(dashboard->view()->isVisible());
    EXPECT_FALSE(flows->view()->isVisible());
    EXPECT_EQ(flows->view()->geometry(), QRect(0, 0, 300, 200)) << "every child fills the view";

    QPointer<QWidget> dashboardView(dashboard->view());
    tabs.setIndex(1);
    EXPECT_FALSE(dashboard->view()->isVisible());
    EXPECT_TRUE(flows->view()->isVisible());
    EXPECT_EQ(tabs.title(), QStringLiteral("Flows"));
    // A QPointer goes null if its widget is deleted, so this equality shows that the same view
    // survived being hidden.
    EXPECT_EQ(dashboard->view(), dashboardView) << "switching keeps each child's view";

    QSignalSpy titles(&tabs, &ViewController::titleChanged);
    dashboard->setTitle(QStringLiteral("Overview"));
    EXPECT_EQ(titles.count(), 0) << "another child's title is not followed";
    flows->setTitle(QStringLiteral("Prototypes"));
    EXPECT_EQ(tabs.title(), QStringLiteral("Prototypes"));

    // The same index again: one observation still.
    tabs.setIndex(1);
    // Cleared after reselecting index 1. A single emission shows that selecting the same child
    // again did not follow its title twice.
    titles.clear();
    flows->setTitle(QStringLiteral("Flows"));
    EXPECT_EQ(titles.count(), 1);

    tabs.setIndex(2);
    EXPECT_EQ(tabs.title(), QString()) << "a child without a title gives an empty one";
}

TEST(TabController, AnIndexOutsideTheChildrenStopsTheProgram)
{
    TabController tabs({ new ViewController, new ViewController });
    EXPECT_DEATH(tabs.setIndex(2), "Updating tab view controller selected index failed with index 2 out of bounds");
}

TEST(TabController, DescendantsFindTheirTabControllerAndTheActiveOneIsTheInnermost)
{
    auto* leaf = new ViewController;
    auto* middle = new ViewController;
    middle->addChild(leaf);
    auto* inner = new TabController({ middle, new ViewController });
    TabController outer({ new ViewController, inner });
    ViewController outside;

    // of walks up from any controller to the nearest tab controller above it; a tab controller
    // does not count as its own.
    EXPECT_EQ(TabController::of(leaf), inner);
    EXPECT_EQ(TabController::of(inner), &outer) << "a tab controller asking finds the one above it";
    EXPECT_EQ(TabController::of(&outer), nullptr);
    EXPECT_EQ(TabController::of(&outside), nullptr);

    // activeViewController descends through selected nested tab controllers: outer selects inner,
    // and inner selects middle, so middle is active.
    EXPECT_EQ(outer.activeViewController(), outer.childViewControllers().at(0));
    outer.setIndex(1);
    EXPECT_EQ(outer.activeViewController(), middle) << "through the selected tab controller";
}
