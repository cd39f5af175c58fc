/*
 * Checks that when a project tab page is on top of the main window's navigation stack, the
 * window's project commands are enabled or disabled by that project and the signed-in user's role,
 * and that triggering them reaches the window services with that project. The fixture replaces
 * every barrel-changing service with a recorder that appends the action name and barrel to
 * requests, so a test sees what a trigger asked for. Each test sets the member role first, then
 * opens a command by name, which refreshes it against the current page before its state is
 * checked. A test that needs another service must build a new controller and page after changing
 * it, as the third test does.
 */
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

// The project page's grid and inspector speak for their screens, not for the project: the page
// itself does, so that the commands the window runs on the project reach it from there.
class MainWindowProjectPageCommandsTest : public ::testing::Test
{
protected:
    MainWindowProjectPageCommandsTest()
    {
        // The name reappears in the leave confirmation text checked at the end of the first test.
        project->identifier = Identifier("p-shown");
        project->name = "Shown";
        project->status = Quendle::Barrel::Status::active;
        // The lambda reads user each time it is called, so the role given later by member() is the
        // one the rules see.
        services.signedInUser = [this] { return user; };
        // record makes one service callback per action name: each call appends that name and the
        // barrel it was handed to requests, and the completion is dropped, so nothing that would
        // follow the request runs.
        const auto record = [this](const char* action) {
            return [this, action](const std::shared_ptr<Quendle::Barrel>& barrel, WindowServices::Completion) {
                requests.push_back({ QString::fromLatin1(action), barrel });
            };
        };
        services.leaveBarrel = record("leave");
        services.archiveBarrel = record("archive");
        services.activateBarrel = record("activate");
        services.pinBarrel = record("pin");
        services.unpinBarrel = record("unpin");
        // Pinning is always reported as available, so the pin command is offered for the page's
        // project.
        services.pinStatus = [](const Quendle::Barrel&) {
            return BarrelPinStatus::available(BarrelPinStatus::AvailabilityState::canPin);
        };
        // Whatever a rule asks of the barrel's details, the answer is yes.
        services.isDetailed = [](const Quendle::Barrel&) { return true; };
        services.hasColors = [](const Quendle::Barrel&) { return true; };
        // The controller is built only after every service above is set.
        controller = std::make_unique<MainWindowController>(services);
        ProjectTabController::Tabs tabs;
        tabs.dashboard = new ViewController;
        tabs.flows = new ViewController;
        tabs.styleguide = new ViewController;
        // With the project page on top of the stack, the window's commands look to this page for
        // their project.
        controller->navigationController()->push(new ProjectTabController(project, preferences, tabs));
    }

    // Gives the project a member list holding only the signed-in user in role; user is kept as a
    // pointer to const, so it is cast back to build the member.
    void member(Role role)
    {
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::const_pointer_cast<Quendle::User>(user), role, std::nullopt, std::nullopt) });
    }

    // Refreshing recomputes the command's title and enabled state against the current page and
    // membership; a name the controller doesn't know gives null.
    CommandAction* open(const QString& name)
    {
        CommandAction* command = controller->command(name);
        if (command)
            command->refresh();
        return command;
    }

    // One recorded service call: which action was asked for and on which barrel.
    struct Request
    {
        QString action;
        std::shared_ptr<Quendle::Barrel> barrel;
    };

    UserDefaults defaults;
    PreferencesController preferences { defaults };
    std::shared_ptr<const Quendle::User> user = std::make_shared<Quendle::User>(Identifier("me"));
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    WindowServices services;
    std::vector<Request> requests;
    Testing::RecordingDialogs dialogs;
    std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowProjectPageCommandsTest, TheWindowsOwnProjectCommandsActOnTheProjectOfThePage)
{
    member(Role::owner);
    const struct
    {
        const char* command;
        const char* title;
        const char* request;
    } cases[] = {
        { "archiveBarrel", "Archive Project", "archive" },
        { "pinBarrel", "Pin Project", "pin" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared per case so that one request means exactly this command's trigger.
        requests.clear();
        CommandAction* command = open(QString::fromLatin1(c.command));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QString::fromLatin1(c.title));
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].action, QString::fromLatin1(c.request));
        // Compares the shared pointers, so the request must carry the fixture's own project
        // object.
        EXPECT_EQ(requests[0].barrel, project);
    }

    // A member who may leave is asked first; the owner may not leave at all.
    EXPECT_FALSE(open(QStringLiteral("leaveBarrel"))->isEnabled());
    // As a plain user the leave command becomes enabled, and triggering it shows a dialog in
    // dialogs instead of recording a request.
    member(Role::user);
    CommandAction* leave = open(QStringLiteral("leaveBarrel"));
    EXPECT_TRUE(leave->isEnabled());
    leave->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Leave “Shown”?"));
}

TEST_F(MainWindowProjectPageCommandsTest, TheProjectViewsOwnOperationsStayOffWithoutAViewToRunThem)
{
    // Deleting, importing and exporting colours are the showing view's operations; the page's
    // views have none, so the items would do nothing.
    member(Role::owner);
    // All three stay disabled even for the owner, who may otherwise act on the project.
    for (const char* name : { "deleteBarrel", "importPNGs", "exportColorList" }) {
        SCOPED_TRACE(name);
        CommandAction* command = open(QString::fromLatin1(name));
        ASSERT_TRUE(command);
        EXPECT_FALSE(command->isEnabled());
    }
}

TEST_F(MainWindowProjectPageCommandsTest, TheLocalComponentsConfigurationFollowsTheStyleguideTab)
{
    member(Role::owner);
    // The old window goes first, then a new one is built with hasDeveloperAccess answering yes,
    // and its own page is pushed.
    controller.reset();
    services.hasDeveloperAccess = [](const Quendle::Barrel&) { return true; };
    controller = std::make_unique<MainWindowController>(services);
    ProjectTabController::Tabs tabs;
    tabs.dashboard = new ViewController;
    tabs.flows = new ViewController;
    tabs.styleguide = new ViewController;
    auto* page = new ProjectTabController(project, preferences, tabs);
    controller->navigationController()->push(page);
    // Asked many times: the rule walks the window's stack each time.
    for (int round = 0; round < 20; ++round)
        EXPECT_FALSE(open(QStringLiteral("localConfiguration"))->isEnabled());
    // Moving the page to the styleguide tab is what enables the command; on the tab it starts on
    // it stays off.
    page->setIndex(ProjectTabController::styleguide);
    EXPECT_TRUE(open(QStringLiteral("localConfiguration"))->isEnabled());
}

} // namespace
} // namespace Moxary
