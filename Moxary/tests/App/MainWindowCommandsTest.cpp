/*
 * Tests the main window's commands and menus against what the front page represents: screens,
 * components, a project with its platform and extensions, the workspace status, and the accessory
 * view's search, import and profile controls. The fixture builds the window lazily from
 * WindowServices and reads the signed-in user through the user member. So each test sets services
 * and user before its first window() call, or resets the controller after changing them. Pages are
 * pushed onto the window's navigation controller, and open refreshes a command the way the menu
 * bar does before its text and enabled state are read.
 */
#include <Moxary/App/AccessoryView.h>
#include <Moxary/App/CommandAction.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/ProjectTabController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Roles/BarrelRepresenting.h>
#include <Moxary/Views/Roles/ComponentRepresenting.h>
#include <Moxary/Views/Roles/ScreenRepresenting.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Extension.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

// A dashboard-like view: a project with selected screens, recording what the commands ask of it.
class ScreensView : public ViewController, public ScreenRepresenting, public BarrelRepresenting
{
public:
    // Returns the screens the test filled in; renaming is enabled with one screen here and
    // disabled with two.
    std::optional<std::vector<std::shared_ptr<Quendle::Screen>>> selectedScreens() const override
    {
        return screens;
    }
    std::shared_ptr<Quendle::Barrel> representedBarrel() const override { return barrel; }
    // These overrides only count calls, so the test can tell whether a command reached the view.
    void deleteSelectedScreens() override { ++deletions; }
    void renameSelectedScreen(ViewController*) override { ++renames; }
    void leaveBarrel() override { ++leaves; }

    std::shared_ptr<Quendle::Barrel> barrel;
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    int deletions = 0;
    int renames = 0;
    int leaves = 0;
};

class ComponentsView : public ViewController, public ComponentRepresenting
{
public:
    std::vector<std::shared_ptr<Quendle::Component>> selectedComponents() const override
    {
        return components;
    }
    std::shared_ptr<Quendle::Barrel> componentsBarrel() const override { return barrel; }
    // Records the foreign barrel and how many components were selected in total, not how many
    // belong to that barrel.
    void showForeignBarrelHint(const std::shared_ptr<Quendle::Barrel>& foreign,
        const std::vector<std::shared_ptr<Quendle::Component>>& shown) override
    {
        hints.push_back({ foreign, shown.size() });
    }

    std::shared_ptr<Quendle::Barrel> barrel;
    std::vector<std::shared_ptr<Quendle::Component>> components;
    std::vector<std::pair<std::shared_ptr<Quendle::Barrel>, std::size_t>> hints;
};

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier)
{
    // Builds a screen with only its identifier, which is also used as its name; every other field
    // is empty.
    return Quendle::Screen::make(Identifier(identifier), identifier, {}, nullptr, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

std::shared_ptr<Quendle::Component> makeComponent(
    const std::string& identifier, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // Every component is named Button, which is why the alerts below quote that name.
    auto component = Quendle::Component::create(Identifier(identifier), "Button", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // The component's barrel decides whether it counts as the page's own or as inherited.
    component->setBarrel(barrel);
    return component;
}

QStringList titles(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions()) {
        // Separators are skipped, so the lists compare item titles only; the assets test counts
        // separators separately.
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

// Returns the submenu of the first action with exactly that title, or null when none matches.
QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (const QAction* action : menu->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

class MainWindowCommandsTest : public ::testing::Test
{
protected:
    MainWindowCommandsTest()
    {
        // The user is read on each call, so setting user to nullptr in a test signs the window out
        // without rebuilding it.
        services.signedInUser = [this] { return user; };
    }

    MainWindowController& window()
    {
        if (!controller)
            controller = std::make_unique<MainWindowController>(services);
        return *controller;
    }

    // Opens the menu's commands as the menu bar does before showing it, and answers what a click
    // on the named command would do now.
    CommandAction* open(const QString& name)
    {
        CommandAction* command = window().command(name);
        if (command)
            command->refresh();
        return command;
    }

    void member(const std::shared_ptr<Quendle::Barrel>& barrel, Role role)
    {
        barrel->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::const_pointer_cast<Quendle::User>(user), role, std::nullopt, std::nullopt) });
    }

    // Pushes a ProjectTabController for the project with three empty tab pages, so the project is
    // the barrel in front.
    void showProject(const std::shared_ptr<Quendle::Project>& project)
    {
        ProjectTabController::Tabs tabs;
        tabs.dashboard = new ViewController;
        tabs.flows = new ViewController;
        tabs.styleguide = new ViewController;
        window().navigationController()->push(new ProjectTabController(project, preferences, tabs));
    }

    UserDefaults defaults;
    PreferencesController preferences { defaults };
    std::shared_ptr<const Quendle::User> user = std::make_shared<Quendle::User>(Identifier("me"));
    WindowServices services;
    std::unique_ptr<MainWindowController> controller;
    Testing::RecordingDialogs dialogs;
};

TEST_F(MainWindowCommandsTest, EditingCommandsFollowTheActiveViewsSelectionAndRole)
{
    auto project = std::make_shared<Quendle::Project>();
    member(project, Role::user);
    auto* view = new ScreensView;
    view->barrel = project;
    for (const auto* identifier : { "s1", "s2" }) {
        auto screen = makeScreen(identifier);
        screen->setBarrel(project);
        view->screens.push_back(screen);
    }
    window().navigationController()->push(view);

    // With two screens selected and a user role, the delete item is titled for screens, is
    // enabled, and reaches the view's deletion once.
    CommandAction* deletion = open(QStringLiteral("deleteVersionCollection"));
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->text(), QStringLiteral("Delete Screens"));
    EXPECT_TRUE(deletion->isEnabled());
    deletion->trigger();
    EXPECT_EQ(view->deletions, 1);

    // Renaming takes exactly one screen: the shortcut asks the rule again and does nothing.
    CommandAction* rename = open(QStringLiteral("renameVersionCollection"));
    EXPECT_FALSE(rename->isEnabled());
    rename->setEnabled(true);
    rename->trigger();
    EXPECT_EQ(view->renames, 0);
    // With one screen left, the rename item works without being forced on.
    view->screens.pop_back();
    open(QStringLiteral("renameVersionCollection"))->trigger();
    EXPECT_EQ(view->renames, 1);

    EXPECT_EQ(open(QStringLiteral("leaveBarrel"))->text(), QStringLiteral("Leave Project"));
    EXPECT_EQ(open(QStringLiteral("deleteBarrel"))->text(), QStringLiteral("Delete Project…"));
    // A user role sees the delete project item but cannot use it.
    EXPECT_FALSE(open(QStringLiteral("deleteBarrel"))->isEnabled());

    // A reviewer may look, not change; a signed-out window changes nothing either.
    member(project, Role::pawn);
    EXPECT_FALSE(open(QStringLiteral("deleteVersionCollection"))->isEnabled());
    member(project, Role::user);
    user = nullptr;
    // The command is triggered without a refresh; the deletion count stays at one, so the trigger
    // itself checks that nobody is signed in.
    window().command(QStringLiteral("deleteVersionCollection"))->trigger();
    EXPECT_EQ(view->deletions, 1);
}

TEST_F(MainWindowCommandsTest, ComponentsOfAnInheritedStyleguideShowTheHintInsteadOfBeingDeleted)
{
    auto own = std::make_shared<Quendle::Styleguide>();
    auto inherited = std::make_shared<Quendle::Styleguide>();
    member(own, Role::user);
    member(inherited, Role::user);
    auto* view = new ComponentsView;
    view->barrel = own;
    view->components = { makeComponent("c1", own), makeComponent("c2", inherited) };
    window().navigationController()->push(view);

    CommandAction* deletion = open(QStringLiteral("deleteVersionCollection"));
    EXPECT_EQ(deletion->text(), QStringLiteral("Delete Components"));
    // c2 belongs to another styleguide, so one hint names that styleguide with the count of both
    // selected components, and no confirmation appears.
    deletion->trigger();
    ASSERT_EQ(view->hints.size(), 1u);
    EXPECT_EQ(view->hints[0].first, inherited);
    EXPECT_EQ(view->hints[0].second, 2u);
    EXPECT_TRUE(dialogs.shown.empty());

    // Its own component is asked about, deleted, and a refusal is reported with its name.
    view->components.pop_back();
    std::vector<std::shared_ptr<Quendle::Component>> deleted;
    services.deleteComponents = [&](const std::shared_ptr<Quendle::Barrel>& barrel,
                                    const std::vector<std::shared_ptr<Quendle::Component>>& list,
                                    WindowServices::Completion completion) {
        EXPECT_EQ(barrel, own);
        deleted = list;
        completion(Error(QStringLiteral("test"), 1, QStringLiteral("Refused.")));
    };
    // A fresh window and page are built after deleteComponents is set; the page now holds only c1.
    controller.reset();
    view = new ComponentsView;
    view->barrel = own;
    view->components = { makeComponent("c1", own) };
    window().navigationController()->push(view);
    open(QStringLiteral("deleteVersionCollection"))->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Delete “Button”?"));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles,
        (QStringList { QStringLiteral("Delete Component"), QStringLiteral("Cancel") }));
    // Cancel sends nothing to deleteComponents.
    dialogs.answer(1);
    EXPECT_TRUE(deleted.empty());
    open(QStringLiteral("deleteVersionCollection"))->trigger();
    // Confirming passes the one component; the service answers at once with a refusal, giving a
    // third alert after the two confirmations.
    dialogs.answer(0);
    EXPECT_EQ(deleted.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(
        dialogs.shown[2].alert.messageText, QStringLiteral("Deleting component “Button” failed"));
}

TEST_F(MainWindowCommandsTest, TheAssetsSubmenuFollowsThePlatformAndIsBuiltOnce)
{
    struct Case
    {
        const char* name;
        std::optional<Quendle::Barrel::Kind> kind;
        QStringList assets; // empty: no "Assets" item
        QStringList scales;
    };
    const QStringList allThree { "Naming Convention", "Bitmap Scales", "Optimize Assets" };
    // Android has no Naming Convention item and uses density names for its scales; macOS and iOS
    // get all three items with two or three scales; a base project, or one without a platform,
    // gets no Assets item.
    const Case cases[] = {
        { "android", Quendle::Barrel::Kind::android, { "Bitmap Scales", "Optimize Assets" },
            { "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi" } },
        { "macOS", Quendle::Barrel::Kind::macOS, allThree, { "1x", "2x" } },
        { "iOS", Quendle::Barrel::Kind::iOS, allThree, { "1x", "2x", "3x" } },
        { "base", Quendle::Barrel::Kind::base, {}, {} },
        { "no platform", std::nullopt, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Identifier(std::string("p-") + c.name);
        project->kind = c.kind;
        showProject(project);
        QMenu* menu = window().barrelMenu();
        EXPECT_EQ(menu->title(), QStringLiteral("Project"));
        // aboutToShow is emitted twice; the single Assets item and single separator checked next
        // show that the second showing adds nothing.
        Q_EMIT menu->aboutToShow();
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(titles(menu).count(QStringLiteral("Assets")), c.assets.isEmpty() ? 0 : 1);
        int separators = 0;
        for (const QAction* action : menu->actions())
            separators += action->isSeparator();
        EXPECT_EQ(separators, 1);
        if (c.assets.isEmpty())
            continue;
        QMenu* assets = submenu(menu, QStringLiteral("Assets"));
        ASSERT_NE(assets, nullptr);
        EXPECT_EQ(titles(assets), c.assets);
        EXPECT_EQ(titles(submenu(assets, QStringLiteral("Bitmap Scales"))), c.scales);
        EXPECT_EQ(titles(submenu(assets, QStringLiteral("Optimize Assets"))),
            (QStringList { "PNG", "JPG", "SVG", "About Optimized Assets" }));
    }
}

TEST_F(MainWindowCommandsTest, WithoutABarrelInFrontThePerBarrelItemsAreDisabled)
{
    QMenu* menu = window().barrelMenu();
    Q_EMIT menu->aboutToShow();
    // With nothing pushed, no barrel is in front: the color representation submenu and the
    // per-barrel commands are off, and no Assets submenu is built.
    EXPECT_FALSE(submenu(menu, QStringLiteral("Color Representation"))->menuAction()->isEnabled());
    EXPECT_FALSE(open(QStringLiteral("resetSuggestedColors"))->isEnabled());
    EXPECT_FALSE(open(QStringLiteral("colorRepresentation0"))->isEnabled());
    EXPECT_FALSE(open(QStringLiteral("exportColorList"))->isEnabled());
    EXPECT_EQ(submenu(menu, QStringLiteral("Assets")), nullptr);
}

TEST_F(MainWindowCommandsTest, ExtensionsAreListedByTheirManifestsNameElseTheirOwn)
{
    std::optional<QString> manifest;
    // manifestName returns whatever manifest holds when it is called, so changing it between
    // showings changes the title.
    services.manifestName = [&](const Quendle::Extension&) { return manifest; };
    auto project = std::make_shared<Quendle::Project>();
    project->extensions = std::vector { std::make_shared<Quendle::Extension>(Identifier("e1"),
        "Own name", std::nullopt, "https://example.com/manifest.json", false,
        std::vector<Quendle::BarrelMember::Partial> {}, "package") };
    showProject(project);
    QMenu* menu = window().extensionsMenu();
    Q_EMIT menu->aboutToShow();
    // While no manifest name is known, the item takes the extension's own name plus an ellipsis.
    EXPECT_TRUE(titles(menu).contains(QStringLiteral("Own name…")));
    manifest = QStringLiteral("Manifest name");
    // The menu is rebuilt on each showing: the manifest name replaces the own name rather than
    // adding a second item.
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(titles(menu).contains(QStringLiteral("Manifest name…")));
    EXPECT_FALSE(titles(menu).contains(QStringLiteral("Own name…")));
    // No local extension is enabled: the reload item stays out of sight.
    EXPECT_FALSE(open(QStringLiteral("reloadLocalExtensions"))->isVisible());
}

TEST_F(MainWindowCommandsTest, NewBarrelFollowsTheWorkspacesStatus)
{
    std::optional<QString> source;
    std::optional<std::vector<std::shared_ptr<Quendle::Organization>>> organizations;
    services.workspaceSource = [&] { return source; };
    services.organizations = [&] { return organizations; };
    auto organization = std::make_shared<Quendle::Organization>(Identifier("o1"), "Acme");
    struct Case
    {
        const char* name;
        std::optional<QString> source;
        bool loaded;
        std::optional<Quendle::Organization::Status> status;
        bool enabled;
    };
    // Only a loaded workspace found in the list can disable the item, when it is frozen or has no
    // status. No workspace source, an unloaded list or an unknown source all leave it enabled.
    const Case cases[] = {
        { "personal space", std::nullopt, true, std::nullopt, true },
        { "workspace not loaded", QStringLiteral("o1"), false, std::nullopt, true },
        { "unknown workspace", QStringLiteral("o2"), true, std::nullopt, true },
        { "active", QStringLiteral("o1"), true, Quendle::Organization::Status::active, true },
        { "frozen", QStringLiteral("o1"), true, Quendle::Organization::Status::frozen, false },
        { "no status", QStringLiteral("o1"), true, std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = c.source;
        // The same organization object is reused; only its status changes between cases.
        organizations = c.loaded ? std::optional(std::vector { organization }) : std::nullopt;
        organization->status = c.status;
        // The window is built in the first case and kept; the lambdas capture source and
        // organizations by reference, so each refresh sees the current case. The title stays New
        // Project… whatever the status.
        EXPECT_EQ(open(QStringLiteral("newBarrel"))->isEnabled(), c.enabled);
        EXPECT_EQ(
            window().command(QStringLiteral("newBarrel"))->text(), QStringLiteral("New Project…"));
    }
}

TEST_F(MainWindowCommandsTest, ASecondSearchReusesTheWindowAndScopesItToTheProject)
{
    int made = 0;
    std::vector<WindowServices::SearchScope> rescoped;
    QWidget search;
    // Each call to the maker is counted and returns the same widget, so made shows how many times
    // a search window was created.
    services.makeSearchWindow = [&](const WindowServices::SearchScope&) {
        ++made;
        return &search;
    };
    services.rescopeSearchWindow
        = [&](QWidget*, const WindowServices::SearchScope& scope) { rescoped.push_back(scope); };
    // The first search opens before any project is shown; the hotkey command, run after a project
    // is pushed, must reuse that window and rescope it.
    window().showSearch();
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("p1");
    showProject(project);
    window().command(QStringLiteral("searchWithHotKeyK"))->trigger();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(rescoped.size(), 1u);
    // The new scope carries the shown project's identifier.
    EXPECT_EQ(rescoped[0].projectIdentifier, QStringLiteral("p1"));
    EXPECT_TRUE(search.isVisible());
}

TEST_F(MainWindowCommandsTest, TheImportButtonTogglesItsPopoverAndReplacesTheSupportOne)
{
    int made = 0;
    services.makeImportView = [&made]() -> QWidget* {
        ++made;
        return new QWidget;
    };
    services.importState = [] {
        AccessoryView::ImportState state;
        // One successful importable, with which the import button is shown.
        state.importables.append({ AccessoryView::ImportState::Importable::Status::success, {} });
        return state;
    };
    window().showWindow();
    AccessoryView* accessory = window().accessoryView();
    EXPECT_FALSE(accessory->importButton()->isHidden());

    // The support popover opens first; the import click must replace it with the import popover.
    window().supportButtonClicked();
    ASSERT_TRUE(window().popover());
    EXPECT_TRUE(window().supportViewController());
    Q_EMIT accessory->importClicked();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(window().popover());
    EXPECT_TRUE(window().popover()->isVisible());
    // Asking for the import popover again while it is open makes no new import view.
    window().showImportPopover();
    EXPECT_EQ(made, 1);
    Q_EMIT accessory->importClicked();
    // A second click closes it, either by removing the popover or by hiding it.
    EXPECT_TRUE(!window().popover() || !window().popover()->isVisible());
}

TEST_F(MainWindowCommandsTest, TheProfileBadgeFollowsTheUsersStatus)
{
    auto me = std::make_shared<Quendle::User>(Identifier("me"));
    user = me;
    me->status = Quendle::User::Status::invited;
    BadgeView* badge = window().accessoryView()->profileBadgeView();
    // An invited user's badge is shown as soon as the accessory view exists.
    EXPECT_TRUE(badge->isShown());
    me->status = Quendle::User::Status::verified;
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::userDidChangeNotification));
    // Pending events run after the user-changed notification is posted, before the badge is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(badge->isShown());
    // A user without a status leaves the badge as it was.
    me->status = std::nullopt;
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::userDidChangeNotification));
    QCoreApplication::processEvents();
    EXPECT_FALSE(badge->isShown());
}

} // namespace
} // namespace Moxary
