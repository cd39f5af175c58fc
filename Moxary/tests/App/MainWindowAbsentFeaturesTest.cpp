/*
 * Checks that window commands whose windows come from optional WindowServices makers are disabled
 * while the maker is absent and enabled once it is set. It also checks that managing extensions
 * stays off when no barrel is in front. Each round builds a fresh MainWindowController from its
 * own services, pushes a page onto its navigation controller, refreshes the named command and
 * reads isEnabled.
 */
#include <Moxary/App/AccessoryView.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Quendle/Project.h>

#include <QWidget>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// A command whose window is made by an area the application does not have yet is off instead of
// doing nothing; once the area fills its maker in, the command is on.
TEST(MainWindowAbsentFeaturesTest, CommandsWithoutTheirWindowAreOff)
{
    UserDefaults defaults;
    PreferencesController preferences { defaults };
    auto project = std::make_shared<Quendle::Project>();
    // emplace() sets the project's optional extensions to an empty list rather than leaving it
    // unset.
    project->extensions.emplace();
    // Each case pairs a command name with a captureless lambda, which converts to the plain
    // function pointer that fills in the matching maker on a WindowServices.
    const struct
    {
        const char* command;
        void (*provide)(WindowServices&);
    } cases[] = {
        { "search", [](WindowServices& s) { s.makeSearchWindow = [](const WindowServices::SearchScope&) { return new QWidget; }; } },
        { "searchWithHotKeyK", [](WindowServices& s) { s.makeSearchWindow = [](const WindowServices::SearchScope&) { return new QWidget; }; } },
        { "photoshopIntegrationInstallPlugin", [](WindowServices& s) { s.makePhotoshopPluginWindow = [] { return new QWidget; }; } },
        { "manageExtensions", [](WindowServices& s) { s.makeExtensionsWindow = [](const std::shared_ptr<Quendle::Barrel>&) { return new QWidget; }; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Every command is checked twice, first with no maker and then with it, and the enabled
        // state must equal provided in both rounds.
        for (const bool provided : { false, true }) {
            WindowServices services;
            if (provided)
                c.provide(services);
            MainWindowController window(services);
            ProjectTabController::Tabs tabs;
            tabs.dashboard = new ViewController;
            tabs.flows = new ViewController;
            tabs.styleguide = new ViewController;
            // A ProjectTabController for the project puts a barrel in front, so the only thing
            // that differs between the two rounds is the maker.
            window.navigationController()->push(new ProjectTabController(project, preferences, tabs));
            CommandAction* command = window.command(QString::fromLatin1(c.command));
            ASSERT_TRUE(command);
            command->refresh();
            EXPECT_EQ(command->isEnabled(), provided);
            // The navigation bar's search field opens the same window.
            if (QString::fromLatin1(c.command) == QStringLiteral("search")) {
                // The search field's container is shown exactly when the search maker is provided.
                EXPECT_EQ(!window.accessoryView()->searchButtonContainerView()->isHidden(), provided);
            }
        }
    }
}

// On the workspace no project is open: the extensions window has nothing to show.
TEST(MainWindowAbsentFeaturesTest, ManagingExtensionsNeedsABarrelOnTheStack)
{
    WindowServices services;
    services.makeExtensionsWindow = [](const std::shared_ptr<Quendle::Barrel>&) { return new QWidget; };
    MainWindowController window(services);
    // A plain ViewController represents no barrel, so the extensions window has nothing to show,
    // even though its maker is set.
    window.navigationController()->push(new ViewController);
    CommandAction* manage = window.command(QStringLiteral("manageExtensions"));
    ASSERT_TRUE(manage);
    // Twenty refreshes in a row must all leave the command disabled, so repeated refreshing never
    // turns it on.
    for (int round = 0; round < 20; ++round) {
        manage->refresh();
        EXPECT_FALSE(manage->isEnabled());
    }
}

} // namespace
} // namespace Moxary
