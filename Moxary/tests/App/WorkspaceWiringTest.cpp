/*
 * Checks that the workspace dashboard installed by WorkspaceWiring takes over the main window.
 * Until the loader answers, the navigation bar shows a loading title and an animating loading bar;
 * after answerAll it shows the workspace's title. List routes switch the dashboard's tab in place,
 * while other routes push a placeholder above it. Choosing no workspace clears the stored
 * last-workspace identifier.
 */
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/RoutePlaceholderViewController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/App/WorkspaceWiring.h>
#include <Moxary/Dashboard/Common/WorkspaceTitleView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/Workspace/FakeWorkspaceLoading.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <QJsonValue>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(WorkspaceWiringTest, TheDashboardTakesTheWindowsRoutesTitleAndLoadingBar)
{
    UserDefaults defaults;
    UserDefaults::setStandard(&defaults);
    Testing::RecordingDialogs dialogs;
    defaults.setValue(
        QLatin1String(WorkspaceWiring::lastWorkspaceIdentifierKey), QStringLiteral("b01"));
    auto loading = std::make_shared<Testing::FakeWorkspaceLoading>();
    loading->served = { Testing::FakeWorkspaceLoading::organization("b01", "Demo") };
    WindowServices services;
    services.makeWorkspace = WorkspaceWiring::workspaceMaker(loading);
    {
        MainWindowController window(services);
        NavigationController* navigation = window.navigationController();
        WorkspaceViewController* workspace = WorkspaceWiring::workspace(window);
        ASSERT_NE(workspace, nullptr);
        window.showWindow();
        // Lets the window start its load; nothing has answered yet, so the loading state is still
        // showing.
        Testing::drainEvents();
        NavigationBar* bar = navigation->navigationBar();
        EXPECT_TRUE(bar->loadingBar()->isAnimating());
        ASSERT_NE(bar->titleView(), nullptr);
        EXPECT_EQ(bar->titleView()->objectName(), QStringLiteral("loadingTitle"));

        loading->answerAll();
        EXPECT_FALSE(bar->loadingBar()->isAnimating());
        EXPECT_EQ(bar->titleView(), workspace->titleView());
        // The title is built from the served organization name, Demo.
        EXPECT_EQ(workspace->titleView()->kind().title, QStringLiteral("Demo’s Workspace"));
        Testing::grabForALook(*window.window(), "workspace-main-window");

        // The dashboard takes list routes; other pages still show their route above it.
        window.orderRoute(Route::styleguides(QStringLiteral("b01")), true);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        EXPECT_EQ(workspace->selectedTab(), WorkspaceViewController::Tab::styleguides);
        // A project route pushes a placeholder, so the bar's title view is no longer the
        // workspace's.
        window.orderRoute(Route::project(QStringLiteral("p1")), true);
        ASSERT_EQ(navigation->viewControllers().size(), 2);
        EXPECT_NE(qobject_cast<RoutePlaceholderViewController*>(navigation->topViewController()),
            nullptr);
        EXPECT_NE(bar->titleView(), workspace->titleView());
        navigation->popViewController();
        EXPECT_EQ(bar->titleView(), workspace->titleView())
            << "back on the dashboard, its title returns";
        // After popping, the current route is the dashboard's styleguides route again.
        ASSERT_NE(window.currentRoute(), nullptr);
        EXPECT_EQ(window.currentRoute()->destination(), Route::Destination::styleguides);

        // The workspace shown is the one the next launch starts with.
        workspace->didPickWorkspace(std::nullopt);
        EXPECT_FALSE(
            defaults.hasStoredValue(QLatin1String(WorkspaceWiring::lastWorkspaceIdentifierKey)));
    }
    // Reset after the window's scope ends, so later tests use no shared defaults.
    UserDefaults::setStandard(nullptr);
}
