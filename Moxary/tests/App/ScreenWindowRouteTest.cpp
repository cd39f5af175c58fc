/*
 * Tests the screen window the screen route maker builds: a link followed in its screen view
 * records the screen it left on the window's stack, Manage Variants opens a popover for the shown
 * screen's variant group, and a route naming a version opens the versions pane. The fixture
 * registers a loaded personal project holding Home and a two-screen variant group with the shared
 * barrel controller, which is where the maker looks the project up, and removes it again after
 * each test.
 */
#include <Moxary/App/ScreenWindowRoute.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Sections/ManageScreenVariantsViewController.h>
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Views/Kit/Popover.h>

#include <Quendle/Destination.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// A loaded project with Home and a Profile group of Light and Dark.
class ScreenWindowRouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Identifier("5f1a0000000000000000fa01");
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        // Each screen points at the project as its barrel, and the project's map, engaged by
        // emplace() above, holds each screen by identifier.
        for (const auto& screen : { home, light, dark }) {
            screen->setBarrel(project);
            map->emplace(screen->identifier(), screen);
        }
        project->setScreensByIdentifier(std::move(map));
        // Light and Dark share one group. Light's own name is Profile, which the link test below
        // resolves by name.
        const auto group = std::make_shared<Quendle::VariantGroup>(Identifier("5f1a0000000000000000fa31"), "Profile",
            std::vector { std::make_shared<Quendle::VariantGroupScreen>(light->identifier(), "Light"),
                std::make_shared<Quendle::VariantGroupScreen>(dark->identifier(), "Dark") });
        for (const auto& screen : { light, dark })
            screen->setVariantGroup(group);
        // Registering the project with the shared controller lets the route maker find it by
        // identifier; TearDown applies an empty list so later tests start without it.
        BarrelController::shared().applyFetchedProjects(BarrelSource::personal(), { project });
    }
    void TearDown() override { BarrelController::shared().applyFetchedProjects(BarrelSource::personal(), {}); }

    // Builds a bare screen with no version from an identifier and a name.
    static std::shared_ptr<Quendle::Screen> makeScreen(const char* identifier, const char* name)
    {
        return Quendle::Screen::make(Identifier(identifier), name, "", nullptr, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    }

    QString projectIdentifier() const { return QString::fromStdString(project->identifier.rawValue); }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> home = makeScreen("5f1a0000000000000000fa11", "Home");
    std::shared_ptr<Quendle::Screen> light = makeScreen("5f1a0000000000000000fa12", "Profile");
    std::shared_ptr<Quendle::Screen> dark = makeScreen("5f1a0000000000000000fa13", "Profile Dark");
};

TEST_F(ScreenWindowRouteTest, TheScreenViewSharesTheWindowsStackForPrototypeLinks)
{
    std::unique_ptr<ViewController> page(
        screenWindowMaker()(Route::screen(projectIdentifier(), QStringLiteral("5f1a0000000000000000fa11"))));
    auto* window = dynamic_cast<ScreenSplitViewController*>(page.get());
    ASSERT_TRUE(window);
    window->view()->resize(1200, 700);
    window->view()->show();
    // The destination names the screen "Profile", which matches light; dark is named "Profile
    // Dark" and is not chosen.
    auto link = std::make_shared<Quendle::Link>(std::nullopt, std::nullopt, Quendle::Rect {},
        std::make_shared<Quendle::Destination>(Quendle::Destination::Screen { "Profile", std::nullopt }));
    window->screenViewController()->followLink(link);
    EXPECT_EQ(window->displayedScreen(), light);
    // Following the link pushes the screen it left, Home, onto the window's stack, the same stack
    // the screen view uses, so it holds exactly one entry.
    ASSERT_EQ(window->screenStack()->screens.size(), 1u);
    EXPECT_EQ(window->screenStack()->screens.front(), home);
}

TEST_F(ScreenWindowRouteTest, ManageVariantsOpensThePopoverOfTheShownGroup)
{
    std::unique_ptr<ViewController> page(
        screenWindowMaker()(Route::screen(projectIdentifier(), QStringLiteral("5f1a0000000000000000fa13"))));
    auto* window = dynamic_cast<ScreenSplitViewController*>(page.get());
    ASSERT_TRUE(window);
    window->view()->resize(1200, 700);
    window->view()->show();
    EXPECT_EQ(window->displayedScreen(), dark);
    // Emits the request directly with the variants navigator as its source, as the window's own
    // view would.
    Q_EMIT window->manageVariantsRequested(window->variantsNavigator());
    // The popover is looked up by object name among the descendants of the top-level window
    // holding the view.
    auto* popover = window->view()->window()->findChild<Popover*>(QStringLiteral("manageVariantsPopover"));
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    auto* manage = popover->findChild<ManageScreenVariantsViewController*>();
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->variants().size(), 2u);
    // Closes the popover so it does not outlive the page destroyed at the end of the test.
    popover->close();
}

TEST_F(ScreenWindowRouteTest, ARouteNamingAVersionOpensTheVersionsPane)
{
    std::unique_ptr<ViewController> page(screenWindowMaker()(Route::screenVersion(
        projectIdentifier(), QStringLiteral("5f1a0000000000000000fa11"), QStringLiteral("5f1a0000000000000000fa91"))));
    auto* window = dynamic_cast<ScreenSplitViewController*>(page.get());
    ASSERT_TRUE(window);
    // A route carrying a version opens the pane at once.
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    std::unique_ptr<ViewController> plain(
        screenWindowMaker()(Route::screen(projectIdentifier(), QStringLiteral("5f1a0000000000000000fa11"))));
    auto* other = dynamic_cast<ScreenSplitViewController*>(plain.get());
    ASSERT_TRUE(other);
    // The same screen routed without a version keeps the pane collapsed, so the version part of
    // the route is what opens it.
    EXPECT_TRUE(other->isVersionsPaneCollapsed());
}

} // namespace
