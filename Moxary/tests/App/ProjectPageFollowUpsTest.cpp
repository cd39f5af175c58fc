/*
 * Checks two follow-ups of a project page built by projectPageMaker. The dashboard's
 * screen-thumbnail clipping follows the PreferencesController setting, both when the page is built
 * and on later changes. Showing the Flows tab's hint once marks it as no longer due in the
 * settings-backed hints store. The test registers a one-section project with no screens in the
 * shared BarrelController and marks it detailed before asking for the page. At the end it empties
 * that shared controller and the settings, because both outlive the test.
 */
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectPageRoute.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/SettingsDashboardHints.h>

#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;
using Quendle::Identifier;

TEST(ProjectPageFollowUpsTest, TheDashboardFollowsTheClippingPreferenceAndTheFlowsHintShowsOnce)
{
    // Starts from empty settings so the StartFlow hint is still due when it is checked below.
    Testing::clearSettings();
    UserDefaults defaults;
    PreferencesController preferences { defaults };
    preferences.setClipScreenThumbnails(true);
    // The route callback does nothing here; only the preferences getter matters, and it returns
    // the local controller whose changes the page follows.
    const auto make = projectPageMaker([&] { return &preferences; }, [](const std::shared_ptr<Route>&) { });

    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("5f1a0000000000000000fe31");
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {});
    auto section = std::make_shared<Quendle::Section>(Identifier("5f1a0000000000000000fe32"), "Default",
        std::nullopt, std::vector<Identifier> {}, std::nullopt, std::nullopt);
    project->setSectionsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {
        { section->identifier, section } });
    project->rootSectionIdentifiers = std::vector { section->identifier };
    auto& barrels = BarrelController::shared();
    // The maker gives a page only for a project the shared controller already holds, so the
    // project is registered before the route is made.
    barrels.applyFetchedProjects(BarrelSource::personal(), { project });
    // Marking the project detailed lets the dashboard build from the data already at hand.
    barrels.detailedIdentifiers().insert(project->identifier);

    std::unique_ptr<ViewController> page(make(Route::project(QString::fromStdString(project->identifier.rawValue))));
    auto* tabs = dynamic_cast<ProjectTabController*>(page.get());
    ASSERT_TRUE(tabs);
    // The split view is the tab controller's first child; value(0) yields null when there is no
    // child, which the assertion then catches.
    auto* split = dynamic_cast<DashboardSplitViewController*>(tabs->childViewControllers().value(0));
    ASSERT_TRUE(split);
    auto* dashboard = split->dashboardViewController();
    EXPECT_TRUE(dashboard->clipsScreenThumbnails());
    // A change while the page shows reaches its grid.
    preferences.setClipScreenThumbnails(false);
    EXPECT_FALSE(dashboard->clipsScreenThumbnails());
    preferences.setClipScreenThumbnails(true);
    EXPECT_TRUE(dashboard->clipsScreenThumbnails());

    // The Flows tab's hint, once shown, is not due again for any project.
    EXPECT_TRUE(SettingsDashboardHints().shouldShowHint(QStringLiteral("StartFlow")));
    // Sizing and showing the view gives the hint an on-screen segment to point at.
    tabs->view()->resize(1200, 800);
    tabs->view()->show();
    tabs->showFlowsHint();
    EXPECT_FALSE(SettingsDashboardHints().shouldShowHint(QStringLiteral("StartFlow")));

    // The page is destroyed first, so the preference change below meets a page that is gone along
    // with its observer.
    page.reset();
    // A page that went takes its observer along.
    preferences.setClipScreenThumbnails(false);
    // Empties the personal projects of the shared controller so this project does not reach later
    // tests.
    barrels.applyFetchedProjects(BarrelSource::personal(), {});
    Testing::clearSettings();
}
