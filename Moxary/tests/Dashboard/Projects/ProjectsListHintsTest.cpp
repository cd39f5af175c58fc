/*
 * Checks ProjectsViewController's hints, toasts, alerts, routes and drags against an in-memory
 * workspace. Its network client points at an address that refuses connections, so every request
 * fails and the failure alerts can be checked. The fixture owns the notification center, the
 * controllers and the preferences. It records whatever the controller reaches through its Services
 * callbacks: events, hidden hints, create and status requests. workspaceRole and isRestricted feed
 * the member profile whenever it is asked for, and hintDue decides whether the welcome is due.
 * make() builds a new controller from the current fields, and RecordingDialogs records alerts,
 * which tests answer by button index.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkSessionContext.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelCardMenu.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Dashboard/Common/CollectionViewFooterView.h>
#include <Moxary/Dashboard/Projects/ProjectsListHintView.h>
#include <Moxary/Dashboard/Projects/ProjectsListSectionHeaders.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Dashboard/WorkspaceSectionEmptyStateView.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

using namespace Moxary;
using Section = Quendle::Organization::Section;
using Role = Quendle::BarrelMember::Role;

namespace {

// The member of every project made here and the signed-in user the controller is given.
const Quendle::Identifier me("me");

// Every project has "me" as its single member with `role`, so the role decides what the member may
// do with that card. The onboarding kind marks the personal space's sample.
std::shared_ptr<Quendle::Project> project(const char* name, Role role = Role::owner,
    Quendle::Project::ProjectKind kind = Quendle::Project::ProjectKind::normal)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->createDate = Quendle::Date {} + std::chrono::days(1);
    made->updateDate = made->createDate;
    made->status = Quendle::Barrel::Status::active;
    made->kind = Quendle::Barrel::Kind::iOS;
    made->projectKind = kind;
    made->setMembers({ std::make_shared<Quendle::BarrelMember>(std::make_shared<Quendle::User>(me), role, std::nullopt, std::nullopt) });
    return made;
}

std::shared_ptr<Section> section(const char* id, const char* name, std::vector<const char*> projects)
{
    std::vector<Quendle::Identifier> identifiers;
    for (const char* identifier : projects)
        identifiers.emplace_back(identifier);
    return std::make_shared<Section>(Quendle::Identifier(id), name, std::nullopt,
        std::vector<std::shared_ptr<Section::Link>>(), std::move(identifiers));
}

// Every request fails at once: nothing listens on the discard port.
class RefusedSession final : public NetworkSessionContext
{
public:
    // A token is always present, so the client sends requests instead of refusing them for lack of
    // a session. The other hooks do nothing.
    std::optional<QString> sessionToken() const override { return QStringLiteral("token"); }
    void renewToken(const QString&) override { }
    void storeMultiFactorResponse(const QString&, bool) override { }
    std::optional<QString> pushSocketIdentifier() const override { return std::nullopt; }
};

std::unique_ptr<NetworkClient> refusingClient()
{
    NetworkClient::Configuration configuration;
    configuration.session = std::make_shared<RefusedSession>();
    configuration.apiBaseURL = [] { return QUrl(QStringLiteral("http://127.0.0.1:9/")); };
    return std::make_unique<NetworkClient>(configuration);
}

struct ProjectsListHintsFixture : ::testing::Test
{
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    // Built from the refusing client, so the barrel controller's requests all fail.
    std::unique_ptr<NetworkClient> client = refusingClient();
    std::unique_ptr<WorkspacePreferencesController> preferences;
    BarrelSource source = BarrelSource::organization(Quendle::Identifier("w1"));
    std::shared_ptr<Quendle::Organization> workspace;
    std::unique_ptr<ProjectsViewController> list;
    Testing::RecordingDialogs dialogs;
    // Read at each profile request, so a change takes effect for the next check without calling
    // make().
    Role workspaceRole = Role::rook;
    bool isRestricted = false;
    // The welcome is due only while this is set; hiding the hint clears it, as a stored hide
    // would.
    bool hintDue = false;
    std::vector<QString> hiddenHints;
    std::vector<std::pair<QString, QVariantMap>> events;
    int createRequests = 0;
    // Counts the status requests the controller forwards instead of showing its own hint.
    int statusRequests = 0;

    void SetUp() override
    {
        // Workspace preferences left by an earlier test are removed before the controller that
        // reads them is created.
        QSettings().remove(QStringLiteral("Workspaces"));
        preferences = std::make_unique<WorkspacePreferencesController>();
        barrels.setNetworkClient(client.get());
        workspace = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Acme");
        workspace->status = Quendle::Organization::Status::active;
        // An empty list of statuses, not an absent one, so status features see a loaded workspace.
        workspace->workflowStatuses = std::vector<std::shared_ptr<Quendle::WorkflowStatus>> {};
        workspace->setSections(std::vector { section("root", "Root", { "loose" }), section("s1", "Mobile Apps", { "bank", "wallet" }),
            section("s2", "Web", { "site" }) });
        // "hidden" is in the workspace's order but has no section the member can see; the route
        // test relies on it.
        workspace->sectionIdentifiers
            = std::vector { Quendle::Identifier("root"), Quendle::Identifier("s1"), Quendle::Identifier("hidden"), Quendle::Identifier("s2") };
        organizations.setOrganizations(OrganizationController::Organizations { workspace });
        barrels.setProjectsBySource({ { source,
            { project("loose"), project("bank"), project("wallet", Role::pawn), project("site") } } });
        // An empty pinned list for the source, so no focus area shows unless a test adds one.
        barrels.setFocusBarrelItemsBySource({ { source, {} } });
        make();
    }

    void make()
    {
        ProjectsViewController::Services services;
        services.barrels = &barrels;
        services.organizations = &organizations;
        services.preferences = preferences.get();
        services.client = client.get();
        services.signedInUser = [] { return std::optional(me); };
        // Captures `this` so each profile is built from the fields' current values.
        services.memberProfile = [this](const Quendle::Identifier&) {
            return std::make_shared<Quendle::BarrelMember>(std::make_shared<Quendle::User>(me), workspaceRole, std::nullopt, isRestricted);
        };
        services.openProject = [](auto&&...) { };
        services.createProject = [this](const BarrelSource&) { ++createRequests; };
        services.showWorkflowStatuses = [this](ProjectsViewController::WorkflowStatusRequest) { ++statusRequests; };
        services.track = [this](const QString& event, const QVariantMap& properties) { events.emplace_back(event, properties); };
        // Only the "workspaceOnboarding" hint can be due; every other hint is reported as not due.
        services.shouldShowHint = [this](const QString& hint) { return hintDue && hint == QStringLiteral("workspaceOnboarding"); };
        services.hideHint = [this](const QString& hint) {
            hiddenHints.push_back(hint);
            hintDue = false;
        };
        services.isEligibleForOnboarding = [] { return true; };
        list = std::make_unique<ProjectsViewController>(services);
        list->view()->resize(1000, 1400);
        list->view()->show();
        list->setSource(source);
        list->setStatus(ProjectsViewController::Status::succeeded);
        list->sourceDidChange();
        // Pending layout and posted events run so views, hints and headers are in place when the
        // test starts.
        Testing::drainEvents();
    }

    void TearDown() override
    {
        // The controller goes first, then the stored workspace preferences are removed so the next
        // test starts clean.
        list.reset();
        QSettings().remove(QStringLiteral("Workspaces"));
    }

    std::shared_ptr<Quendle::Barrel> loaded(const char* name) const
    {
        // The controller's own copy of the project, null when unknown; tests pass it where the
        // controller expects its loaded barrel.
        const auto found = barrels.barrel(Quendle::Identifier(name));
        return found ? found->barrel : nullptr;
    }

    QString toast() const
    {
        const Toast* shown = Toast::of(list->view()->window());
        return shown ? shown->message() : QString();
    }

    std::vector<QString> alertTitles() const
    {
        std::vector<QString> titles;
        // The message texts in the order the dialogs were shown.
        for (const auto& shown : dialogs.shown)
            titles.push_back(shown.alert.messageText);
        return titles;
    }
};

TEST_F(ProjectsListHintsFixture, ARefusedReorderSaysWhatToResetFirst)
{
    struct Case
    {
        const char* name;
        Role role;
        QString query;
        bool filtered;
        std::optional<qint64> sorting;
        bool allowed;
        QString toast;
    };
    // Reordering is allowed for an unsorted list or sorting 3. When it is refused, the toast names
    // the first blocker in this order: search, then status filter, then sorting. A member without
    // permission is refused without a toast.
    const std::vector<Case> cases {
        { "plain list", Role::rook, {}, false, std::nullopt, true, {} },
        { "stored sections", Role::rook, {}, false, 3, true, {} },
        { "search wins over the rest", Role::rook, QStringLiteral("bank"), true, 2, false, QStringLiteral("Reset search to reorder") },
        { "status filter", Role::rook, {}, true, 3, false, QStringLiteral("Reset status filter to reorder") },
        { "sorted by name", Role::rook, {}, false, 2, false, QStringLiteral("Unselect sort option to reorder") },
        { "no permission, no toast", Role::pawn, QStringLiteral("bank"), false, std::nullopt, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's toast is dismissed so each case sees only its own.
        Toast::dismissIn(list->view()->window());
        workspaceRole = c.role;
        // The stored sorting belongs to workspace "w1"; an invalid QVariant clears it.
        if (c.sorting)
            preferences->setValue(*c.sorting, QStringLiteral("ProjectsSortingType"), QStringLiteral("w1"));
        else
            preferences->setValue(QVariant(), QStringLiteral("ProjectsSortingType"), QStringLiteral("w1"));
        list->headerViewControllerDidSearch(&list->headerViewController(), c.query);
        // The "none" pseudo status counts as an active filter, and "all" as no filter.
        list->setSelectedWorkflowStatus(c.filtered ? noWorkflowStatus() : allWorkflowStatus());
        EXPECT_EQ(list->canStartReorder(), c.allowed);
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(ProjectsListHintsFixture, TheStatusButtonOfAMemberWhoMayNotSetStatusesExplainsTheRole)
{
    // The owner of "bank" sets its status; a reviewer of "wallet" is told why not.
    list->showWorkflowStatuses(nullptr, *loaded("bank"), list->collectionView());
    EXPECT_EQ(statusRequests, 1);
    EXPECT_EQ(list->workflowStatusHintPopover(), nullptr);

    workspaceRole = Role::pawn;
    // For a member who may not set statuses, the request is not forwarded and a hint popover
    // explains the role.
    list->showWorkflowStatuses(nullptr, *loaded("wallet"), list->collectionView());
    EXPECT_EQ(statusRequests, 1);
    Popover* hint = list->workflowStatusHintPopover();
    ASSERT_NE(hint, nullptr);
    auto* content = qobject_cast<ProjectsListHintView*>(hint->content());
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->content().description.endsWith(QStringLiteral("can change project status.")))
        << content->content().description.toStdString();
    // The role was substituted into the description, so no "%@" placeholder is left.
    EXPECT_FALSE(content->content().description.contains(QStringLiteral("%@")));
    // The hint only informs: its action button stays hidden and just the hide button is offered.
    EXPECT_FALSE(content->actionButton()->isVisibleTo(content));
    EXPECT_EQ(content->hideButton()->title(), QStringLiteral("OK, Got it!"));
    Testing::grabForALook(*content, "projectslist-status-hint");

    // Scrolling closes it.
    QPointer<Popover> guard(hint);
    // Scrolling by a single step is enough to close the hint.
    list->collectionView()->verticalScrollBar()->setValue(list->collectionView()->verticalScrollBar()->value() + 1);
    Testing::drainEvents();
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(ProjectsListHintsFixture, TheWelcomeNamesWhatTheMemberMayDo)
{
    struct Case
    {
        const char* name;
        bool personalWithSample;
        Role role;
        QString title;
        QString descriptionEnd;
        QString clickable;
    };
    // The welcome text depends on the space and the role. Only a member who may create, or a
    // personal space holding the onboarding sample, gets a "create a new project" link.
    const std::vector<Case> cases {
        { "team member who may create", false, Role::rook, QStringLiteral("Welcome to your team's workspace! 🌻"),
            QStringLiteral("You can either join the projects below or create a new project."), QStringLiteral("create a new project") },
        { "team member who may not create", false, Role::pawn, QStringLiteral("Welcome to your team's workspace! 🌻"),
            QStringLiteral("You can join the projects you're working on below."), {} },
        { "personal space with the sample", true, Role::pawn, QStringLiteral("Welcome to your workspace! 🌻"),
            QStringLiteral("a sample project we created for you earlier or create a new project."), QStringLiteral("create a new project") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hintDue = true;
        workspaceRole = c.role;
        // Switching to the personal space replaces the projects with the onboarding sample and one
        // more.
        if (c.personalWithSample) {
            source = BarrelSource::personal();
            barrels.setProjectsBySource({ { source,
                { project("sample", Role::owner, Quendle::Project::ProjectKind::onboarding), project("mine") } } });
        }
        // Rebuilt so the welcome is decided with this case's role and source.
        make();
        ProjectsListHintView* hint = list->onboardingHintView();
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->content().title, c.title);
        EXPECT_TRUE(hint->content().description.endsWith(c.descriptionEnd)) << hint->content().description.toStdString();
        EXPECT_EQ(hint->content().clickableText, c.clickable);
        // The description label holds an HTML link only when there is clickable text.
        EXPECT_EQ(hint->descriptionLabel()->text().contains(QStringLiteral("<a href")), !c.clickable.isEmpty());
        // The cards start below it.
        EXPECT_GE(list->contentTopMargin(), (c.personalWithSample ? 72 : 235) + hint->height());
        EXPECT_GE(hint->y(), list->headerTop() + ProjectsViewController::headerHeight);
    }
    Testing::grabForALook(*list->view(), "projectslist-welcome-personal");
}

TEST_F(ProjectsListHintsFixture, TheWelcomeTakesThePlaceOfTheSectionIntroductionUntilHidden)
{
    // A workspace without named sections invites a member who may change them to make one ...
    workspace->setSections(std::vector { section("root", "Root", { "loose", "bank", "wallet", "site" }) });
    make();
    EXPECT_TRUE(list->sectionEmptyStateView()->isVisible());
    EXPECT_FALSE(list->onboardingHintView()->isVisible());

    // ... unless the welcome is due.
    hintDue = true;
    // Rebuilt because whether the welcome is due is decided when the controller is built.
    make();
    EXPECT_TRUE(list->onboardingHintView()->isVisible());
    EXPECT_FALSE(list->sectionEmptyStateView()->isVisible());
    Testing::grabForALook(*list->view(), "projectslist-welcome");

    // Its link starts a project only once the projects have loaded.
    list->setStatus(ProjectsViewController::Status::fetching);
    list->onboardingHintViewCreateButtonClicked();
    EXPECT_EQ(createRequests, 0);
    list->setStatus(ProjectsViewController::Status::succeeded);
    // The label's link "#create" starts the create callback once loading has succeeded.
    Q_EMIT list->onboardingHintView()->descriptionLabel()->linkActivated(QStringLiteral("#create"));
    EXPECT_EQ(createRequests, 1);

    // Hiding the welcome reports its name through hideHint and brings back the section invitation
    // it was covering.
    QTest::mouseClick(list->onboardingHintView()->hideButton(), Qt::LeftButton);
    EXPECT_EQ(hiddenHints, (std::vector<QString> { QStringLiteral("workspaceOnboarding") }));
    EXPECT_FALSE(list->onboardingHintView()->isVisible());
    EXPECT_TRUE(list->sectionEmptyStateView()->isVisible());
}

TEST_F(ProjectsListHintsFixture, BelowPinnedCardsTheWelcomeKeepsTheSectionsBelowIt)
{
    hintDue = true;
    // Pinning "site" makes a focus area, which takes section 0 of the grid.
    barrels.setFocusBarrelItemsBySource({ { source, { { loaded("site"), BarrelIdentifier::Kind::project } } } });
    make();
    ASSERT_TRUE(list->hasFocusArea());
    ProjectsListHintView* hint = list->onboardingHintView();
    ASSERT_TRUE(hint->isVisible());
    list->collectionView()->layoutIfNeeded();
    Testing::drainEvents();
    // Below the pinned cards and the header that follows them, above the first section's header.
    QWidget* pinned = list->collectionView()->cellForItem(IndexPath { 0, 0 });
    QWidget* firstHeader = list->collectionView()->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { 1, 0 });
    ASSERT_TRUE(pinned && firstHeader);
    const QWidget* viewport = list->collectionView()->viewport();
    // The hint starts below the pinned card plus one header's height, and ends above the first
    // section's header.
    EXPECT_GE(hint->y(), pinned->mapTo(viewport, QPoint(0, pinned->height())).y() + ProjectsViewController::headerHeight);
    EXPECT_LE(hint->y() + hint->height(), firstHeader->mapTo(viewport, QPoint(0, 0)).y());
    Testing::grabForALook(*list->view(), "projectslist-welcome-pinned");
}

TEST_F(ProjectsListHintsFixture, TheWelcomeGivesWayToTheEmptyWorkspace)
{
    hintDue = true;
    // With no projects and no named sections, the empty workspace header wins over a due welcome.
    barrels.setProjectsBySource({ { source, {} } });
    workspace->setSections(std::vector { section("root", "Root", {}) });
    make();
    EXPECT_TRUE(list->workspaceEmptyStateHeaderView()->isVisible());
    EXPECT_FALSE(list->onboardingHintView()->isVisible());
}

TEST_F(ProjectsListHintsFixture, ASectionRouteFlashesTheHeaderOrExplainsAHiddenSection)
{
    const auto routeTo = [this](const char* section) {
        list->route(Route::projectsWithSection(QStringLiteral("w1"), QString::fromLatin1(section)));
        Testing::drainEvents();
    };
    // A section the workspace does not know leaves no alert.
    routeTo("unknown");
    EXPECT_TRUE(dialogs.shown.empty());

    // A section in the workspace's order that the member cannot see raises the "not available"
    // alert.
    routeTo("hidden");
    ASSERT_EQ(alertTitles(), (std::vector<QString> { QStringLiteral("Section not available") }));
    EXPECT_EQ(dialogs.shown[0].alert.informativeText, QStringLiteral("You don't have access to this section, please contact the owner."));

    routeTo("s2");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // The section's position is looked up by identifier because the shown order is not the
    // workspace's order.
    int index = -1;
    for (std::size_t i = 0; i < list->sections().size(); ++i)
        if (list->sections()[i].localIdentifier == Quendle::Identifier("s2"))
            index = int(i);
    ASSERT_GE(index, 0);
    QWidget* header = list->collectionView()->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { index, 0 });
    ASSERT_NE(header, nullptr);
    // Only the routed section's header gains the flash child; another header, when laid out, has
    // none.
    EXPECT_NE(header->findChild<QWidget*>(QStringLiteral("sectionHeaderFlash")), nullptr);
    QWidget* other = list->collectionView()->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { index == 0 ? 1 : 0, 0 });
    if (other) {
        EXPECT_EQ(other->findChild<QWidget*>(QStringLiteral("sectionHeaderFlash")), nullptr);
    }
}

TEST_F(ProjectsListHintsFixture, FailuresNameWhatFailed)
{
    // The pin request (which only a signed-in user sends) fails: its alert names the project.
    UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(Quendle::User(me), std::nullopt));
    const std::shared_ptr<void> signOut(nullptr, [](void*) { UserController::shared().setUser(nullptr); });
    setSource(*loaded("bank"), source);
    list->togglePin(nullptr, *loaded("bank"), nullptr);
    // Each failure arrives asynchronously, so every step waits until the dialog count reaches its
    // next value before reading the newest title.
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(alertTitles().back(), QStringLiteral("Pinning “bank” failed"));

    // A drop and a menu move of the same card fail under their own titles.
    int web = -1;
    for (std::size_t i = 0; i < list->sections().size(); ++i)
        if (list->sections()[i].localIdentifier == Quendle::Identifier("s2"))
            web = int(i);
    ASSERT_GE(web, 0);
    const auto bank = list->indexPath(*loaded("bank"));
    ASSERT_TRUE(bank);
    // "bank" dropped at the start of "Web" fails under the reorder title.
    list->reorderProjects({ *bank }, IndexPath { web, 0 });
    ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() == 2; }));
    EXPECT_EQ(alertTitles().back(), QStringLiteral("Reordering projects failed"));

    list->collectionView()->deselectAll();
    // The same kind of move chosen from the menu, with no selection, fails under its own title.
    list->performMenuChoice(nullptr, *loaded("site"), BarrelCardMenu::Choice { BarrelCardAction::moveToSection, Quendle::Identifier("s1") }, {});
    ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() == 3; }));
    EXPECT_EQ(alertTitles().back(), QStringLiteral("Moving project to workspace section failed"));

    // Moving "Web" to the other of the first two positions sends a section reorder, which fails.
    ASSERT_TRUE(list->reorderSection(web, web == 0 ? 1 : 0, std::nullopt));
    ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() == 4; }));
    EXPECT_EQ(alertTitles().back(), QStringLiteral("Reordering project section failed"));

    list->join(nullptr, *loaded("site"));
    ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() == 5; }));
    EXPECT_EQ(alertTitles().back(), QStringLiteral("Joining “site” failed"));
}

TEST_F(ProjectsListHintsFixture, ChangesOfWhatCardsAndHeadersShowRebuildTheList)
{
    // Only the key paths a card or header shows rebuild the list; the others leave it alone.
    const struct {
        const char* name;
        QString notification;
        QStringList keyPaths;
        bool rebuilds;
    } cases[] = {
        { "user's name", QStringLiteral("UserDidChangeNotification"), { QStringLiteral("fullName") }, true },
        { "user's avatar", QStringLiteral("UserDidChangeNotification"), { QStringLiteral("avatarURL") }, true },
        { "user's settings", QStringLiteral("UserDidChangeNotification"), { QStringLiteral("notificationSettings") }, false },
        { "styleguide link", QStringLiteral("ProjectDidChangeNotification"), { QStringLiteral("styleguideLink") }, true },
        { "other project field", QStringLiteral("ProjectDidChangeNotification"), { QStringLiteral("density") }, false },
        { "section link's title", QStringLiteral("OrganizationSectionLinkDidChangeNotification"), { QStringLiteral("name") }, true },
        { "section link's address", QStringLiteral("OrganizationSectionLinkDidChangeNotification"), { QStringLiteral("url") }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rebuild drops the highlights a route left.
        list->setHighlightedIndexPaths({ *list->indexPath(*loaded("bank")) }, false);
        center.post(c.notification, loaded("bank").get(), { { QStringLiteral("keyPaths"), c.keyPaths } });
        EXPECT_EQ(list->highlightedIndexPaths().empty(), c.rebuilds);
    }
}

TEST_F(ProjectsListHintsFixture, ASectionDraggedByItsHeaderShowsFoldedAndDropsOnAnotherHeader)
{
    // Mobile Apps (0), Web (1), Individual Projects (2).
    ASSERT_EQ(list->sections().size(), 3u);
    // Finds the visible header whose section has the identifier of the shown section at `index`,
    // since header widgets are reused while scrolling.
    const auto header = [this](int index) -> WorkspaceSectionHeaderView* {
        for (auto* shown : list->view()->findChildren<WorkspaceSectionHeaderView*>())
            if (shown->isVisible() && shown->section() && shown->section()->identifier() == list->sections()[std::size_t(index)].localIdentifier)
                return shown;
        return nullptr;
    };
    // "Web" is folded before any drag.
    list->collapseSections({ 1 });

    // Only named sections drag, and only for a member who may change them.
    list->beginDraggingSection(2);
    EXPECT_EQ(list->draggingSectionIndex(), std::nullopt);
    workspaceRole = Role::pawn;
    list->beginDraggingSection(0);
    EXPECT_EQ(list->draggingSectionIndex(), std::nullopt);
    workspaceRole = Role::rook;

    ASSERT_TRUE(header(0));
    // Dragging folds the section so its header travels alone: it shows no items and the elevator
    // shows for a section.
    list->sectionHeaders().beginDraggingSection(*header(0)->section());
    EXPECT_EQ(list->draggingSectionIndex(), 0);
    EXPECT_TRUE(list->sections()[0].isCollapsed);
    EXPECT_EQ(list->numberOfItems(0), 0);
    EXPECT_TRUE(list->elevatorViewController()->isShownForSection());
    list->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(header(0));
    EXPECT_TRUE(header(0)->isDragged());
    EXPECT_FALSE(header(1)->isDragged());
    // A rebuild meanwhile keeps it folded.
    list->reloadProjects(false, false);
    EXPECT_EQ(list->draggingSectionIndex(), 0);
    EXPECT_TRUE(list->sections()[0].isCollapsed);

    // A drag that ends anywhere else gives the section back its own folding.
    list->sectionHeaders().endDraggingSection();
    EXPECT_EQ(list->draggingSectionIndex(), std::nullopt);
    EXPECT_FALSE(list->sections()[0].isCollapsed);
    EXPECT_EQ(list->numberOfItems(0), 2);
    list->collectionView()->layoutIfNeeded();
    EXPECT_FALSE(header(0)->isDragged());
    // A section folded before its drag stays folded after it.
    ASSERT_TRUE(header(1));
    // "Web" was folded before its drag and stays folded after it.
    list->sectionHeaders().beginDraggingSection(*header(1)->section());
    list->sectionHeaders().endDraggingSection();
    EXPECT_TRUE(list->sections()[1].isCollapsed);

    // Dropped on the header of "Mobile Apps", "Web" goes before it; dropped on its own place,
    // nothing moves.
    list->collectionView()->layoutIfNeeded();
    list->sectionHeaders().beginDraggingSection(*header(0)->section());
    // Dropping "Mobile Apps" on the header of "Web" would put it before "Web", which is where it
    // already is, so the drop reports no move.
    EXPECT_FALSE(list->sectionHeaders().dropDraggedSection(*header(1)->section()));
    list->collectionView()->layoutIfNeeded();
    list->sectionHeaders().beginDraggingSection(*header(1)->section());
    list->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(header(0));
    // "Web" dropped on the header of "Mobile Apps" goes before it. The workspace order becomes
    // root, "Web", "Mobile Apps", and "Web" is shown first, still folded.
    EXPECT_TRUE(list->sectionHeaders().dropDraggedSection(*header(0)->section()));
    EXPECT_EQ(list->draggingSectionIndex(), std::nullopt);
    ASSERT_EQ(workspace->sections()->size(), 3u);
    EXPECT_EQ(workspace->sections()->at(1)->name, "Web");
    EXPECT_EQ(workspace->sections()->at(2)->name, "Mobile Apps");
    EXPECT_TRUE(list->sections()[0].isCollapsed) << "Web keeps its own folding";
}

TEST_F(ProjectsListHintsFixture, ComingBackFromAProjectKeepsASearchForItsFullTime)
{
    for (const bool searched : { true, false }) {
        SCOPED_TRACE(searched);
        list->headerViewControllerDidSearch(&list->headerViewController(), searched ? QStringLiteral("bank") : QString());
        // Opening the project marks that the list navigated away. Hiding and showing the view
        // stands for coming back, which clears the mark.
        ASSERT_TRUE(list->openProject(std::dynamic_pointer_cast<Quendle::Project>(loaded("bank")), false));
        EXPECT_TRUE(list->didNavigateToProjectDashboard());
        list->view()->hide();
        list->view()->show();
        Testing::drainEvents();
        EXPECT_FALSE(list->didNavigateToProjectDashboard());
        // The search reset waits again from the return; without a search there is none to wait for.
        EXPECT_EQ(list->isSearchResetPending(), searched);
    }
}

TEST_F(ProjectsListHintsFixture, ARestrictedMemberIsToldWhichSectionsAMoveTakesAway)
{
    // Mobile Apps (0: bank, wallet), Web (1: site), Individual Projects (2: loose). The dragged
    // cards are the selected ones, whose number sets the wording.
    isRestricted = true;
    const struct {
        const char* name;
        std::vector<IndexPath> dragged;
        int to;
        QString message;
        QString informative;
    } cases[] = {
        { "one section emptied", { { 0, 0 }, { 0, 1 } }, 1, QStringLiteral("Move Projects?"),
            QStringLiteral("Moving these projects out of “Mobile Apps” will cause you to lose access to this section.\n\n"
                           "Are you sure you want to move the projects out of this section?") },
        { "two sections emptied", { { 0, 0 }, { 0, 1 }, { 1, 0 } }, 2, QStringLiteral("Move Projects?"),
            QStringLiteral("Moving these projects out of sections will cause you to lose access to these sections.\n\n"
                           "Are you sure you want to move the projects out of these sections?") },
        { "the only card of a section", { { 1, 0 } }, 0, QStringLiteral("Move Project?"),
            QStringLiteral("Moving this project out of “Web” will cause you to lose access to this section.\n\n"
                           "Are you sure you want to move the project out of this section?") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->collectionView()->setSelectedIndexPaths(std::set<IndexPath>(c.dragged.begin(), c.dragged.end()));
        const std::size_t before = dialogs.shown.size();
        list->reorderProjects(c.dragged, IndexPath { c.to, 0 });
        ASSERT_EQ(dialogs.shown.size(), before + 1);
        EXPECT_EQ(dialogs.shown.back().alert.messageText, c.message);
        EXPECT_EQ(dialogs.shown.back().alert.informativeText, c.informative);
        EXPECT_TRUE(dialogs.shown.back().alert.showsSuppressionButton);
        // Answering with button 1 cancels, so "Mobile Apps" keeps both its cards.
        dialogs.answer(1);
    }
    EXPECT_EQ(workspace->sections()->at(1)->projectIdentifiers.size(), 2u) << "nothing moved";

    // A move that leaves a card in every section it takes from asks nothing and goes ahead.
    list->collectionView()->setSelectedIndexPaths({ { 0, 0 } });
    const std::size_t before = dialogs.shown.size();
    // Moving "bank" alone leaves "wallet" in "Mobile Apps", so nothing is asked. The change goes
    // to the model at once, before the refusing service answers.
    list->reorderProjects({ { 0, 0 } }, IndexPath { 1, 0 });
    EXPECT_EQ(dialogs.shown.size(), before);
    EXPECT_EQ(workspace->sections()->at(1)->projectIdentifiers, std::vector { Quendle::Identifier("wallet") });
}

TEST_F(ProjectsListHintsFixture, ThePinLimitIsReportedWithTheChoiceAndTheLimit)
{
    std::vector<BarrelController::FocusBarrelItem> full;
    // The pinned area is filled to the controller's limit, so one more pin shows the limit hint
    // instead of sending a request.
    for (int i = 0; i < BarrelController::focusItemLimit(); ++i)
        full.push_back({ project(("pinned" + std::to_string(i)).c_str()), BarrelIdentifier::Kind::project });
    barrels.setFocusBarrelItemsBySource({ { source, full } });
    list->reloadProjects(false, false);
    list->collectionView()->layoutIfNeeded();
    // The pin request is sent only for a signed-in user.
    UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(Quendle::User(me), std::nullopt));
    const std::shared_ptr<void> signOut(nullptr, [](void*) { UserController::shared().setUser(nullptr); });
    setSource(*loaded("site"), source);
    // The hint's own buttons, and a hint that just goes away: only "Pin anyway" pins.
    const struct {
        const char* name;
        std::function<void(ProjectsListHintView&, Popover&)> answer;
        bool pinnedAnyway;
    } cases[] = {
        { "OK, Got it!", [](ProjectsListHintView& hint, Popover&) { hint.hideButton()->click(); }, false },
        { "closed", [](ProjectsListHintView&, Popover& popover) { popover.close(); }, false },
        { "Pin anyway", [](ProjectsListHintView& hint, Popover&) { hint.actionButton()->click(); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The event waits until the hint closes, so it can say whether the user pinned anyway.
        list->togglePin(nullptr, *loaded("site"), nullptr);
        ASSERT_NE(list->hintPopover(), nullptr);
        auto* hint = list->hintPopover()->findChild<ProjectsListHintView*>();
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(events.empty()) << "reported once the hint closes";
        c.answer(*hint, *list->hintPopover());
        Testing::drainEvents();
        EXPECT_EQ(list->hintPopover(), nullptr);
        const auto found = std::find_if(events.rbegin(), events.rend(),
            [](const auto& event) { return event.first == QStringLiteral("Hit pin limit"); });
        ASSERT_NE(found, events.rend());
        // Each answer reports its choice and the limit in force.
        EXPECT_EQ(found->second.value(QStringLiteral("pinnedAnyway")), QVariant(c.pinnedAnyway));
        EXPECT_EQ(found->second.value(QStringLiteral("pinLimit")), QVariant(BarrelController::focusItemLimit()));
    }
    // Only "Pin anyway" sent the pin (which the refusing service turns down).
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(alertTitles(), (std::vector<QString> { QStringLiteral("Pinning “site” failed") }));
}

} // namespace

namespace {

TEST_F(ProjectsListHintsFixture, ADontAskAgainAnswerIsRememberedForTheWorkspace)
{
    // Mobile Apps (0: bank, wallet), Web (1: site), Individual Projects (2: loose).
    isRestricted = true;
    const struct {
        const char* name;
        std::function<void(ProjectsViewController&)> ask;
        QString question;
        QString preference;
        QString failure;
    } cases[] = {
        { "cards reordered in their section", [](ProjectsViewController& list) { list.reorderProjects({ { 0, 1 } }, { 0, 0 }); },
            QStringLiteral("Reorder Project?"), QStringLiteral("WarnBeforeReorderingProject"), QStringLiteral("Reordering projects failed") },
        { "the last card taken out of a section", [](ProjectsViewController& list) { list.reorderProjects({ { 1, 0 } }, { 0, 0 }); },
            QStringLiteral("Move Project?"), QStringLiteral("WarnBeforeMovingProject"), QStringLiteral("Reordering projects failed") },
        { "a section moved", [](ProjectsViewController& list) { list.reorderSection(1, 0, std::nullopt); },
            QStringLiteral("Reorder section?"), QStringLiteral("WarnBeforeReorderingSection"),
            QStringLiteral("Reordering project section failed") },
    };
    const auto count = [this](const QString& title) {
        return std::count_if(dialogs.shown.begin(), dialogs.shown.end(), [&](const auto& shown) { return shown.alert.messageText == title; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->collectionView()->deselectAll();
        // Cancelled with the box ticked: nothing is stored, the next time asks again.
        c.ask(*list);
        ASSERT_EQ(count(c.question), 1);
        EXPECT_TRUE(dialogs.shown.back().alert.showsSuppressionButton);
        // Button 1 cancels with the box ticked, and nothing is stored. Button 0 agrees with the
        // box ticked, and false is stored for "w1" alone.
        dialogs.answer(1, std::size_t(-1), true);
        EXPECT_FALSE(preferences->value(c.preference, QStringLiteral("w1")).isValid());
        c.ask(*list);
        ASSERT_EQ(count(c.question), 2);
        // Agreed with the box ticked: stored for this workspace only, and the change is made.
        dialogs.answer(0, std::size_t(-1), true);
        EXPECT_EQ(preferences->value(c.preference, QStringLiteral("w1")), QVariant(false));
        EXPECT_FALSE(preferences->value(c.preference, QStringLiteral("w2")).isValid());
        // The refusing service puts the model back; the same change then goes ahead unasked.
        ASSERT_TRUE(Testing::waitUntil([&] { return count(c.failure) == 1; }));
        list->reloadProjects(false, false);
        c.ask(*list);
        EXPECT_EQ(count(c.question), 2);
        ASSERT_TRUE(Testing::waitUntil([&] { return count(c.failure) == 2; }));
        list->reloadProjects(false, false);
        dialogs.shown.clear();
    }
}

} // namespace

namespace {

TEST(CollectionViewFooterViewRules, WhatAFooterTakesFollowsItsTwoSwitches)
{
    const auto section = CollectionViewFooterView::sectionPasteboardTypes().back();
    const auto group = CollectionViewFooterView::groupPasteboardType();
    using Item = CollectionViewFooterView::DraggedItem;
    const struct {
        const char* name;
        bool enabled;
        bool acceptsSections;
        QStringList formats;
        std::optional<Item> expected;
    } cases[] = {
        { "a new footer takes nothing", false, true, { section, group }, std::nullopt },
        { "sections not taken", true, false, { section }, std::nullopt },
        { "groups always taken", true, false, { group }, Item::group },
        { "sections taken", true, true, { section }, Item::section },
        { "screen sections too", true, true, { CollectionViewFooterView::sectionPasteboardTypes().front() }, Item::section },
        { "a drag with both is a group", true, true, { section, group }, Item::group },
        { "cards are not taken", true, true, { BarrelItem::pasteboardType() }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionViewFooterView footer;
        footer.setDraggingEnabled(c.enabled);
        footer.setAcceptsDraggingSection(c.acceptsSections);
        EXPECT_EQ(footer.draggedItem(c.formats), c.expected);
    }
}

TEST_F(ProjectsListHintsFixture, ASectionDroppedOnTheLastFooterGoesLast)
{
    // Mobile Apps (0), Web (1), Individual Projects (2): the workspace holds root, s1, s2.
    workspace->sectionIdentifiers = std::vector { Quendle::Identifier("root"), Quendle::Identifier("s1"), Quendle::Identifier("s2") };
    CollectionViewBase* view = list->collectionView();
    view->layoutIfNeeded();
    const auto footer = [&](int section) {
        return qobject_cast<CollectionViewFooterView*>(view->supplementaryView(CollectionElementKind::sectionFooter, IndexPath { section, 0 }));
    };
    const auto margin = dynamic_cast<CollectionViewGridLayout*>(view->collectionLayout())->calculatedHorizontalMargin();
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        ASSERT_NE(footer(section), nullptr);
        EXPECT_EQ(footer(section)->index(), section);
        // Only the last footer accepts sections, and each footer's line starts 12 points past the
        // layout's horizontal margin.
        EXPECT_EQ(footer(section)->acceptsDraggingSection(), section == 2);
        EXPECT_TRUE(footer(section)->isDraggingEnabled());
        EXPECT_EQ(footer(section)->lineLeftInset(), margin + 12);
    }
    // Over the footer and dropped on it: whether its line showed, and whether the drop was taken.
    const auto drop = [](CollectionViewFooterView* target, const QString& type) {
        QMimeData data;
        data.setData(type, {});
        QDragEnterEvent enter(QPoint(40, 4), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        const bool lined = target->showsLine();
        QDropEvent dropped(QPointF(40, 4), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        EXPECT_FALSE(target->showsLine()) << "dropping hides the line";
        return std::pair(lined, dropped.isAccepted());
    };
    const auto section = WorkspaceSectionHeaderView::sectionPasteboardType();

    // No section is dragged: the last footer shows where it would go but takes nothing.
    EXPECT_EQ(drop(footer(2), section), std::pair(true, false));
    list->beginDraggingSection(0);
    ASSERT_EQ(list->draggingSectionIndex(), 0);
    // Another footer does not take sections; no footer takes the styleguides' component groups.
    EXPECT_EQ(drop(footer(1), section), std::pair(false, false));
    // Component groups light the last footer but are not dropped on the projects list, and the
    // section drag survives both refusals.
    EXPECT_EQ(drop(footer(2), CollectionViewFooterView::groupPasteboardType()), std::pair(true, false));
    EXPECT_EQ(list->draggingSectionIndex(), 0);

    {
        // How the place shows while the section is over the last footer.
        QMimeData data;
        data.setData(section, {});
        QDragEnterEvent enter(QPoint(40, 4), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(footer(2), &enter);
        ASSERT_TRUE(footer(2)->showsLine());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        Testing::grabForALook(*list->view(), "projectslist-footer-drop");
        QDragLeaveEvent leave;
        QApplication::sendEvent(footer(2), &leave);
        EXPECT_FALSE(footer(2)->showsLine());
    }
    // Dropped on the last footer, Mobile Apps goes last and takes back its own folding.
    EXPECT_EQ(drop(footer(2), section), std::pair(true, true));
    EXPECT_EQ(list->draggingSectionIndex(), std::nullopt);
    ASSERT_EQ(workspace->sections()->size(), 3u);
    EXPECT_EQ(workspace->sections()->at(1)->name, "Web");
    EXPECT_EQ(workspace->sections()->at(2)->name, "Mobile Apps");
    EXPECT_FALSE(list->sections().back().isCollapsed);
    Testing::grabForALook(*list->view(), "projectslist-footers");

    // A member who may not change the sections drops nothing on any footer.
    workspaceRole = Role::pawn;
    // Rebuilt so footers pick up the new role; dragging is then disabled and no drop is taken.
    list->reloadProjects(false, false);
    view->layoutIfNeeded();
    ASSERT_NE(footer(2), nullptr);
    EXPECT_FALSE(footer(2)->isDraggingEnabled());
    EXPECT_EQ(drop(footer(2), section), std::pair(false, false));
}

} // namespace
