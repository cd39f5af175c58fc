/*
 * Checks that projectPageMaker turns a project route into a page only once the shared
 * BarrelController holds that project. The page it returns is a ProjectTabController whose first
 * child is a DashboardSplitViewController, with the inspector as the splitter's second widget.
 * Screen identifiers carried by the route reach the dashboard, which highlights those screens
 * after it has loaded. Opening a screen from the dashboard hands a screen route to the callback
 * given to the maker.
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

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <QCoreApplication>

#include <QSplitter>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;
using Quendle::Identifier;

TEST(ProjectPageRouteTest, AProjectRouteOfALoadedProjectOpensItsDashboard)
{
    UserDefaults defaults;
    PreferencesController preferences { defaults };
    // Collects, in order, each route the page asks to open through the callback passed to the
    // maker.
    std::vector<std::shared_ptr<Route>> opened;
    const auto make = projectPageMaker([&] { return &preferences; },
        [&](const std::shared_ptr<Route>& route) { opened.push_back(route); });

    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("5f1a0000000000000000fe01");
    // The one screen's barrel is the project, and it is listed in the project's only root section,
    // so the dashboard has exactly one item.
    auto screen = Quendle::Screen::make(Identifier("5f1a0000000000000000fe11"), "Home", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    screen->setBarrel(project);
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { screen->identifier(), screen } });
    auto section = std::make_shared<Quendle::Section>(Identifier("5f1a0000000000000000fe21"), "Default",
        std::nullopt, std::vector { screen->identifier() }, std::nullopt, std::nullopt);
    project->setSectionsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {
        { section->identifier, section } });
    project->rootSectionIdentifiers = std::vector { section->identifier };

    // Not loaded yet, or not a project route: no page.
    const QString id = QString::fromStdString(project->identifier.rawValue);
    // Before applyFetchedProjects the controller does not know the project, so even its project
    // route gives null. A styleguide route or a null route gives no page either.
    EXPECT_FALSE(make(Route::project(id)));
    EXPECT_FALSE(make(Route::styleguide(id)));
    EXPECT_FALSE(make(nullptr));

    auto& barrels = BarrelController::shared();
    barrels.applyFetchedProjects(BarrelSource::personal(), { project });
    // Its details are there: the dashboard needs no request.
    barrels.detailedIdentifiers().insert(project->identifier);
    // The extra list names screen identifiers for the dashboard to highlight; this one matches the
    // screen made above.
    std::unique_ptr<ViewController> page(make(Route::project(id, QStringList { "5f1a0000000000000000fe11" })));
    auto* tabs = dynamic_cast<ProjectTabController*>(page.get());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->project(), project);
    auto* split = dynamic_cast<DashboardSplitViewController*>(tabs->childViewControllers().value(0));
    ASSERT_TRUE(split);
    // The project's inspector column sits beside its dashboard.
    ASSERT_TRUE(split->view() && split->splitter());
    EXPECT_EQ(split->splitter()->widget(1)->objectName(), QStringLiteral("barrelInspector"));
    auto* dashboard = split->dashboardViewController();
    // Giving the dashboard a size and then running pending events lets it load, so the route's
    // screens are applied before the checks.
    dashboard->view()->resize(900, 700);
    QCoreApplication::processEvents();
    // The route that opened the page reached the dashboard once it had loaded.
    ASSERT_EQ(dashboard->highlightedScreens().size(), 1u);
    EXPECT_EQ(dashboard->highlightedScreens().front(), screen);
    dashboard->openScreen(screen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()->destination(), Route::Destination::screen);
    // The page goes before the shared controller's projects are emptied.
    page.reset();
    barrels.applyFetchedProjects(BarrelSource::personal(), {});
}
