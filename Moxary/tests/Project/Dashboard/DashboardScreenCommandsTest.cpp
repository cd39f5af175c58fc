/*
 * Tests the dashboard's screen menu: which entries appear for each member role and selection, and
 * what Set as Thumbnail, Delete, Rename, Set as Screen Variants and copying links do. The fixture
 * builds three screens in two root sections, gives only Home a version with a snapshot, adds the
 * signed-in user as a member with the test's role, and points a NetworkClient at a loopback
 * capture whose requests the tests inspect. The thumbnail service is stubbed to record the URL and
 * keep its completion for the test to call. Helpers select screens, read or trigger menu entries,
 * and look for sent requests.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardHintViewController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

// The same string is Home's snapshot URL, the URL expected by the thumbnail test, and, set as the
// project's thumbnail, the case that hides the entry.
const std::string homeSnapshot = "https://cdn.example.test/home.png";

// "No Section" (Home, with a snapshot) and Billing (Invoice, Receipt); the signed-in user's role is
// the test's, and the screen actions go to a loopback endpoint.
struct CommandsFixture
{
    // An empty role still adds the user as a member, only without a role.
    explicit CommandsFixture(std::optional<Role> role)
    {
        project->identifier = Identifier("p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [id, name] :
            std::vector<std::pair<const char*, const char*>> { { "s1", "Home" }, { "s2", "Invoice" }, { "s3", "Receipt" } }) {
            auto screen = Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            screen->setBarrel(project);
            screens.emplace(Identifier(id), screen);
        }
        // The snapshot's third argument is its URL; every other field is empty.
        auto snapshot = Quendle::Snapshot::make(Identifier("snap-s1"), {}, homeSnapshot, std::nullopt, std::nullopt, {},
            {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
        // Only Home gets a latest version, so Invoice and Receipt have no snapshot to offer as a
        // thumbnail.
        screens.at(Identifier("s1"))
            ->setLatestVersion(Quendle::Version::make(Identifier("v-s1"), snapshot, std::chrono::system_clock::now()));
        project->setScreensByIdentifier(std::move(screens));
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        for (auto section : { std::make_shared<Quendle::Section>(Identifier("def"), "Default", std::nullopt,
                                  std::vector { Identifier("s1") }, std::nullopt, std::nullopt),
                 std::make_shared<Quendle::Section>(Identifier("bill"), "Billing", std::nullopt,
                     std::vector { Identifier("s2"), Identifier("s3") }, std::nullopt, std::nullopt) })
            sections.emplace(section->identifier, section);
        project->setSectionsByIdentifier(std::move(sections));
        project->rootSectionIdentifiers = std::vector { Identifier("def"), Identifier("bill") };
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt) });
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers({ "bill" }, preferencesBarrel(*project));

        NetworkClient::Configuration configuration;
        // A fake session plus a base URL on the loopback service send every request of the client
        // there.
        configuration.session = std::make_shared<FakeSessionContext>();
        const QUrl base = service.url(QStringLiteral("/api/"));
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);

        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        // Captures the fixture, so the dashboard must not outlive it; it is declared last and
        // destroyed first.
        services.signedInUser = [this] { return std::shared_ptr<const Quendle::User>(user); };
        // The dashboard gets the client without owning it.
        services.sectionClient = client.get();
        // Records the URL and keeps the completion instead of answering, so the test decides
        // whether the call succeeds.
        services.setProjectThumbnail = [this](const auto&, const QUrl& url, auto completion) {
            thumbnails << url;
            thumbnailCompletion = std::move(completion);
        };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1100, 1600);
        dashboard->view()->show();
        QApplication::setActiveWindow(dashboard->view());
        dashboard->collectionView()->layoutIfNeeded();
    }

    std::shared_ptr<Quendle::Screen> screen(const char* id) const
    {
        return project->screensByIdentifier()->at(Identifier(id));
    }

    // The titles of the screens' menu for a selection, the first screen the clicked one.
    QStringList menuTitles(const std::vector<const char*>& ids)
    {
        // A set removes duplicate paths before they become the selection.
        std::set<IndexPath> paths;
        std::vector<std::shared_ptr<Quendle::Screen>> screens;
        for (const char* id : ids)
            screens.push_back(screen(id));
        for (const auto& path : dashboard->indexPaths(screens))
            paths.insert(path);
        // The selection is set before the menu is built because the entries depend on it; the
        // first screen acts as the clicked one.
        dashboard->collectionView()->setSelectedIndexPaths(paths);
        QStringList titles;
        for (const auto& item : dashboard->screenMenu(screens.front()).items) {
            // Only MenuItem::Item entries have a title; other kinds are skipped.
            if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
                titles << entry->title;
        }
        return titles;
    }

    // Chooses an entry of the screens' menu for a selection.
    bool choose(const std::vector<const char*>& ids, const QString& title)
    {
        // Called only to select the screens.
        menuTitles(ids);
        auto menu = dashboard->screenMenu(screen(ids.front()));
        // Items and actions are parallel lists by index; an entry with no action is treated as not
        // found.
        for (std::size_t index = 0; index < menu.items.size(); ++index) {
            const auto* entry = std::get_if<MenuItem::Item>(&menu.items[index].value());
            if (entry && entry->title == title && menu.actions[index]) {
                menu.actions[index](std::nullopt);
                return true;
            }
        }
        return false;
    }

    bool sent(const QByteArray& method, const QByteArray& path) const
    {
        // Matches the method exactly and the path by its ending, so the base prefix does not
        // matter.
        return std::any_of(service.requests.cbegin(), service.requests.cend(),
            [&](const auto& request) { return request.method == method && request.path.endsWith(path); });
    }

    // Collects the alerts shown and lets the test press one of their buttons by index.
    RecordingDialogs dialogs;
    LoopbackHttpCapture service;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::User> user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    QList<QUrl> thumbnails;
    DashboardViewController::Services::FetchCompletion thumbnailCompletion;
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

TEST(DashboardScreenCommandsTest, ThumbnailRenameAndDeleteFollowTheRoleAndTheSelection)
{
    struct Row
    {
        const char* what;
        std::optional<Role> role;
        std::vector<const char*> selection;
        bool thumbnail;
        bool rename;
        bool remove;
    };
    // Rows: Home with a snapshot offers all three entries to owner, user and rook; Invoice without
    // a snapshot loses the thumbnail; two screens lose rename; knight, pawn and no role get none
    // of them.
    const std::vector<Row> rows {
        { "owner, one screen with a snapshot", Role::owner, { "s1" }, true, true, true },
        { "member, one screen", Role::user, { "s1" }, true, true, true },
        { "owner, a screen without a snapshot", Role::owner, { "s2" }, false, true, true },
        { "owner, two screens", Role::owner, { "s2", "s3" }, false, false, true },
        { "workspace editor", Role::rook, { "s1" }, true, true, true },
        { "workspace developer", Role::knight, { "s1" }, false, false, false },
        { "reviewer", Role::pawn, { "s1" }, false, false, false },
        { "no role", std::nullopt, { "s1" }, false, false, false },
    };
    for (const auto& row : rows) {
        // A fresh fixture for each row since the role is fixed at construction.
        CommandsFixture fixture(row.role);
        const auto titles = fixture.menuTitles(row.selection);
        EXPECT_EQ(titles.contains("Set as Thumbnail"), row.thumbnail) << row.what;
        EXPECT_EQ(titles.contains("Rename Screen…"), row.rename) << row.what;
        // One title for any number of screens.
        EXPECT_EQ(titles.contains("Delete Screen"), row.remove) << row.what;
        if (row.remove) {
            // Delete is the menu's last entry whenever it is offered.
            EXPECT_EQ(titles.back(), "Delete Screen") << row.what;
        }
    }

    // The snapshot that is the project's thumbnail already is not offered again.
    CommandsFixture fixture(Role::owner);
    // The project's thumbnail already equals Home's snapshot URL.
    fixture.project->thumbnailURL = homeSnapshot;
    EXPECT_FALSE(fixture.menuTitles({ "s1" }).contains("Set as Thumbnail"));
}

TEST(DashboardScreenCommandsTest, SettingTheThumbnailSendsTheSnapshotAndNamesTheScreenWhenRefused)
{
    CommandsFixture fixture(Role::owner);
    ASSERT_TRUE(fixture.choose({ "s1" }, "Set as Thumbnail"));
    ASSERT_EQ(fixture.thumbnails.size(), 1);
    // The thumbnail sent is the snapshot's URL.
    EXPECT_EQ(fixture.thumbnails.front(), QUrl(QString::fromStdString(homeSnapshot)));
    ASSERT_TRUE(fixture.thumbnailCompletion);
    // Answering with an error makes the dashboard show an alert naming the screen.
    fixture.thumbnailCompletion(Error(QStringLiteral("test"), 1, QStringLiteral("Refused")));
    ASSERT_EQ(fixture.dialogs.shown.size(), 1u);
    EXPECT_EQ(fixture.dialogs.shown.front().alert.messageText, "Setting “Home” as thumbnail failed");
}

TEST(DashboardScreenCommandsTest, DeletingAsksAfterTheOpenNotesCheckAndRemovesOnlyWhenConfirmed)
{
    CommandsFixture fixture(Role::owner);
    // The loopback service answers with this body, so the open-notes check reports open notes.
    fixture.service.body = R"({"hasOpenNotes":true})";
    ASSERT_TRUE(fixture.choose({ "s2", "s3" }, "Delete Screen"));
    // Nothing is asked before the check has answered.
    EXPECT_TRUE(fixture.dialogs.shown.empty());
    // The check is an asynchronous request; the alert appears only after its reply.
    ASSERT_TRUE(waitUntil([&] { return !fixture.dialogs.shown.empty(); }));
    EXPECT_TRUE(fixture.sent("POST", "/notes/getOpenNotes"));
    const auto& alert = fixture.dialogs.shown.front().alert;
    EXPECT_TRUE(alert.informativeText.contains("There are unresolved notes.")) << alert.informativeText.toStdString();
    // Two buttons, with Cancel last at index 1.
    ASSERT_EQ(alert.buttonTitles.size(), 2);
    EXPECT_EQ(alert.buttonTitles.back(), "Cancel");

    // Cancel keeps everything.
    fixture.dialogs.answer(1);
    EXPECT_FALSE(fixture.sent("DELETE", "/screens"));
    EXPECT_EQ(fixture.project->screensByIdentifier()->size(), 3u);

    // The second round reports no open notes, so the alert drops the notes warning.
    fixture.service.body = R"({"hasOpenNotes":false})";
    ASSERT_TRUE(fixture.choose({ "s2", "s3" }, "Delete Screen"));
    ASSERT_TRUE(waitUntil([&] { return fixture.dialogs.shown.size() == 2; }));
    EXPECT_FALSE(fixture.dialogs.shown.back().alert.informativeText.contains("unresolved"));
    // Index 0 confirms; the two screens leave the project right away, before the DELETE request is
    // seen.
    fixture.dialogs.answer(0);
    EXPECT_EQ(fixture.project->screensByIdentifier()->size(), 1u);
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(fixture.service.requests.cbegin(), fixture.service.requests.cend(),
            [](const auto& request) { return request.method == "DELETE"; });
    }));
}

TEST(DashboardScreenCommandsTest, RenamingOpensASheetWithTheNameAndSendsTheNewOne)
{
    CommandsFixture fixture(Role::owner);
    ASSERT_TRUE(fixture.choose({ "s2" }, "Rename Screen…"));
    // Exactly one sheet is presented.
    ASSERT_EQ(fixture.dashboard->presentedViewControllers().size(), 1);
    auto* rename = qobject_cast<RenameViewController*>(fixture.dashboard->presentedViewControllers().front());
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->nameTextField()->text(), "Invoice");
    rename->nameTextField()->setText(QStringLiteral("Bill"));
    // The new name is applied locally at once, and the request to the screen's path follows.
    rename->submit();
    EXPECT_EQ(fixture.screen("s2")->name(), "Bill");
    ASSERT_TRUE(waitUntil([&] { return !fixture.service.requests.isEmpty(); }));
    EXPECT_TRUE(fixture.service.requests.front().path.endsWith("/screens/s2"))
        << fixture.service.requests.front().path.toStdString();
}

TEST(DashboardScreenCommandsTest, OneItemSetAsVariantsShowsTheVariantsCardAndSendsNothing)
{
    CommandsFixture fixture(Role::knight);
    // The members are replaced after construction so the user is an admin when the menu is built.
    fixture.project->setMembers(
        { std::make_shared<Quendle::BarrelMember>(fixture.user, Role::admin, std::nullopt, std::nullopt) });
    ASSERT_TRUE(fixture.choose({ "s2" }, "Set as Screen Variants"));
    ASSERT_EQ(fixture.dashboard->presentedViewControllers().size(), 1);
    auto* hint = qobject_cast<DashboardHintViewController*>(fixture.dashboard->presentedViewControllers().front());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->style(), DashboardHintViewController::Style::popup);
    // The hint's kind carries the user's role.
    EXPECT_EQ(hint->kind(), DashboardHintKind::screenVariant(Role::admin));
    EXPECT_TRUE(hint->bodyTextField()->text().endsWith("You can define variants in two ways:"));
    // Pending events are processed before checking that nothing was sent and no variant group was
    // created.
    drainEvents();
    EXPECT_TRUE(fixture.service.requests.isEmpty());
    EXPECT_FALSE(fixture.project->variantGroups() && !fixture.project->variantGroups()->empty());
    // "Got it!" closes the sheet without recording anything.
    hint->closeButton()->click();
    EXPECT_TRUE(fixture.dashboard->presentedViewControllers().empty());
}

TEST(DashboardScreenCommandsTest, ARightClickOpensTheMenuAndCopiedLinksAreOneEntryEach)
{
    CommandsFixture fixture(Role::owner);
    // Selects Invoice and Receipt so the menu and the copy act on two screens.
    fixture.menuTitles({ "s2", "s3" });
    // The menu is placed at a point inside the grid's viewport, given in global coordinates.
    const QPoint at = fixture.dashboard->collectionView()->viewport()->mapToGlobal(QPoint(200, 200));
    fixture.dashboard->showScreenContextualMenu(fixture.screen("s2"), at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QStringList shown;
    // Separators are left out of the titles.
    for (auto* action : menu->actions()) {
        if (!action->isSeparator())
            shown << action->text();
    }
    EXPECT_EQ(shown.front(), "Copy Screen Web Links");
    EXPECT_EQ(shown.back(), "Delete Screen");
    fixture.dashboard->view()->window()->grab().save(QStringLiteral("/tmp/dashboardmenus-grid.png"));
    menu->grab().save(QStringLiteral("/tmp/dashboardmenus-screenmenu.png"));
    menu->close();

    // Each selected screen gives one URL and one line of text, so two of each for two screens.
    fixture.dashboard->copySelectedScreenLinks(true);
    const auto* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->urls().size(), 2);
    EXPECT_EQ(copied->text().split(u'\n').size(), 2);
}
