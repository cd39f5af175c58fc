/*
 * Drives ProjectsViewController against a small in-memory workspace "w1" made of a root section
 * and two named sections. It holds five projects, and the signed-in user is a member of all but
 * one. The fixture wires each of the controller's services to lambdas that only record what was
 * asked: opened projects, join previews, browsed URLs, create requests and tracked events. Each
 * test calls the controller's public methods or sends it simulated input, then checks those
 * records, the section list and the stored preferences. The per-workspace preferences under
 * "Workspaces" are cleared before and after each test so no folding or sorting leaks across tests.
 * A timed variant records performance transactions to check when navigation and deep-link timing
 * start and end.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelsSectionHeaderView.h>
#include <Moxary/Dashboard/Common/ProjectsEmptyStateView.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Projects/ProjectCardCell.h>
#include <Moxary/Dashboard/Projects/ProjectsListHintView.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingTracing.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace Moxary;
using Section = Quendle::Organization::Section;
using Status = Quendle::Barrel::Status;

namespace {

// Identifier of the signed-in user. Projects made with joined list this user as owner, and the
// memberProfile service returns a member for it.
const Quendle::Identifier me("me");

// Builds an active iOS project whose create and update dates are `updated` days past a default
// Date, so a larger number is a newer project. With joined, "me" is its owner. Otherwise it has no
// members, and the list treats it as not joined, as "other" shows in the tests.
std::shared_ptr<Quendle::Project> project(const char* name, int updated, bool joined = true)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->createDate = Quendle::Date {} + std::chrono::days(updated);
    made->updateDate = made->createDate;
    made->status = Status::active;
    made->kind = Quendle::Barrel::Kind::iOS;
    if (joined)
        made->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(me), Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    return made;
}

// Makes a workspace section with no links and the optional argument unset, holding the given
// project identifiers in the given order. The list shows them in that order.
std::shared_ptr<Section> section(const char* id, const char* name, std::vector<const char*> projects)
{
    std::vector<Quendle::Identifier> identifiers;
    for (const char* identifier : projects)
        identifiers.emplace_back(identifier);
    return std::make_shared<Section>(Quendle::Identifier(id), name, std::nullopt,
        std::vector<std::shared_ptr<Section::Link>>(), std::move(identifiers));
}

// One call of the openProject service. The section name is empty when the call passed no section,
// and the route is kept so tests can compare it by pointer.
struct Opened
{
    std::string project;
    std::string section;
    bool hasRecentlyJoined = false;
    std::shared_ptr<Route> route;
};

struct ProjectsListFixture : ::testing::Test
{
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    std::unique_ptr<WorkspacePreferencesController> preferences;
    // The one source all seeded projects and pins are keyed by. It names "w1", the same identifier
    // as the workspace, which is how the list finds that workspace's sections.
    BarrelSource source = BarrelSource::organization(Quendle::Identifier("w1"));
    std::shared_ptr<Quendle::Organization> workspace;
    // The records below are filled only by the service lambdas set in SetUp, and every test reads
    // them after acting on the list.
    std::vector<Opened> opened;
    std::vector<std::string> previews;
    std::vector<QUrl> browsed;
    std::vector<std::pair<QString, QVariantMap>> events;
    std::unique_ptr<ProjectsViewController> list;
    // Read by memberProfile on each call, so a test can set it after SetUp and the next reorder or
    // move already sees a restricted member.
    bool isRestricted = false;
    int createRequests = 0;
    // Where the list times opening projects and following links; none: the shared transactions.
    PerformanceTransactions* performance = nullptr;

    void SetUp() override
    {
        // Stored folding, sorting and archive choices must be gone before the preferences
        // controller and the list read them.
        QSettings().remove(QStringLiteral("Workspaces"));
        preferences = std::make_unique<WorkspacePreferencesController>();
        workspace = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Acme");
        workspace->status = Quendle::Organization::Status::active;
        // Root holds loose and other. The list shows root's projects last, under "Individual
        // Projects", and shows the other sections by their own names.
        workspace->setSections(std::vector { section("root", "Root", { "loose", "other" }),
            section("s1", "Mobile Apps", { "bank", "wallet" }), section("s2", "Web", { "site" }) });
        organizations.setOrganizations(OrganizationController::Organizations { workspace });
        // "other" is the only project built without the user as member, so opening it shows the
        // join preview instead.
        barrels.setProjectsBySource({ { source,
            { project("loose", 1), project("other", 2, false), project("bank", 3), project("wallet", 4), project("site", 5) } } });
        // An empty pin list stored for the source means no focus area is shown. Leaving the source
        // out entirely is treated differently, as the pin-limit test shows.
        barrels.setFocusBarrelItemsBySource({ { source, {} } });

        ProjectsViewController::Services services;
        services.barrels = &barrels;
        services.organizations = &organizations;
        services.preferences = preferences.get();
        services.signedInUser = [] { return std::optional(me); };
        // Returns a fresh admin each call, with the restricted flag taken from isRestricted at
        // that moment.
        services.memberProfile = [this](const Quendle::Identifier&) {
            return std::make_shared<Quendle::BarrelMember>(
                std::make_shared<Quendle::User>(me), Quendle::BarrelMember::Role::admin, std::nullopt, isRestricted);
        };
        services.openProject = [this](const std::shared_ptr<Quendle::Project>& project,
                                   const std::shared_ptr<Section>& section, bool hasRecentlyJoined,
                                   const std::shared_ptr<Route>& route) {
            opened.push_back({ project->name, section ? section->name : "", hasRecentlyJoined, route });
        };
        services.showJoinPreview = [this](const std::shared_ptr<Quendle::Project>& project) { previews.push_back(project->name); };
        services.openURL = [this](const QUrl& url) { browsed.push_back(url); };
        services.createProject = [this](const BarrelSource&) { ++createRequests; };
        services.track = [this](const QString& event, const QVariantMap& properties) { events.emplace_back(event, properties); };
        // Null unless a derived fixture set it before this SetUp runs. It is copied into the
        // services here, so setting it later has no effect.
        services.performance = performance;
        // The steps follow the same order as the standin test: size and show the view, set the
        // source, mark it succeeded, announce the change, then drain events so the first build has
        // finished when a test starts.
        list = std::make_unique<ProjectsViewController>(services);
        list->view()->resize(1000, 1600);
        list->view()->show();
        list->setSource(source);
        list->setStatus(ProjectsViewController::Status::succeeded);
        list->sourceDidChange();
        Testing::drainEvents();
    }

    void TearDown() override { QSettings().remove(QStringLiteral("Workspaces")); }

    std::vector<std::string> titles() const
    {
        std::vector<std::string> result;
        for (const auto& listed : list->sections())
            result.push_back(listed.title.toStdString());
        return result;
    }

    // Returns the instance the barrel controller holds, not a copy. Tests change its status or
    // kind in place, and the list sees that on its next reload or open call.
    std::shared_ptr<Quendle::Project> loaded(const char* name) const
    {
        return std::dynamic_pointer_cast<Quendle::Project>(barrels.barrel(Quendle::Identifier(name))->barrel);
    }
};

// The list with its timing recorded.
struct TimedProjectsListFixture : ProjectsListFixture
{
    void SetUp() override
    {
        // performance must be set before the base SetUp, which copies it into the controller's
        // services.
        performance = &recording.transactions;
        ProjectsListFixture::SetUp();
    }
    void followLink(const std::shared_ptr<Route>& route)
    {
        // A deep-link transaction named "link" is started first, so routing has one to finish or
        // keep running.
        recording.transactions.startDeepLinkTransaction({ QStringLiteral("link"), {} });
        list->route(route);
    }
    const QStringList& log() const { return recording.tracing->log; }

    // The JSON list names the two transaction kinds this recording is set up to capture.
    Testing::RecordingPerformance recording { R"(["deepLinking","projectNavigation"])" };
};

} // namespace

TEST_F(TimedProjectsListFixture, OpeningAProjectStartsItsNavigationOnlyWhenItOpens)
{
    // The archived project and the not-joined "other" do not open, so neither starts a transaction
    // and the log stays empty.
    auto archived = loaded("bank");
    archived->status = Status::archived;
    list->openProject(archived, false);
    list->openProject(loaded("other"), false);
    EXPECT_TRUE(log().isEmpty());

    list->openProject(loaded("wallet"), false);
    list->openProject(loaded("site"), false);
    // Two opens give two transactions. The newer one, for site, becomes the current navigation
    // transaction and stays unfinished.
    ASSERT_EQ(opened.size(), 2u);
    // Each open is a navigation of its own; the dashboard that shows the project ends it.
    ASSERT_EQ(recording.tracing->transactions.size(), 2u);
    const auto& last = recording.tracing->transactions.back();
    EXPECT_EQ(last->name, QStringLiteral("Project Navigation"));
    EXPECT_EQ(last->operation, QStringLiteral("user.navigation.project"));
    EXPECT_EQ(last->tags.value(QStringLiteral("barrelIdentifier")), QStringLiteral("site"));
    EXPECT_EQ(recording.transactions.projectNavigationTransaction, last);
    EXPECT_FALSE(last->finished);
}

TEST_F(TimedProjectsListFixture, ALinkIntoTheListEndsThereUnlessItWaitsForAProject)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Route> route;
        bool ends;
    };
    // The cases share one list and run in order. The fifth ends nothing only because the fourth
    // left a postponed route waiting for "other". Moving it earlier would make it end like the
    // first case.
    const std::vector<Case> cases {
        { "a section", Route::projectsWithSection(QStringLiteral("w1"), QStringLiteral("s2")), true },
        { "a section not listed", Route::projectsWithSection(QStringLiteral("w1"), QStringLiteral("nope")), true },
        // The project's own pages end the link once they show what it names.
        { "a screen of an opened project", Route::screen(QStringLiteral("wallet"), QStringLiteral("s1")), false },
        { "a project not joined yet", Route::project(QStringLiteral("other")), false },
        { "a section while a route waits for its project",
            Route::projectsWithSection(QStringLiteral("w1"), QStringLiteral("s2")), false },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        followLink(each.route);
        // A case ends the link when its finish is the last log line and the controller no longer
        // holds a deep-link transaction. Both checks must agree.
        EXPECT_EQ(log().last() == QStringLiteral("finish deeplink.link"), each.ends);
        EXPECT_EQ(!recording.transactions.deeplinkTransaction, each.ends);
        // The transaction is reset by hand so a kept one does not carry into the next case.
        recording.transactions.deeplinkTransaction.reset();
    }
}

// With bank, wallet, site, loose and other seeded, the cards go section by section in each
// section's stored order, with root's projects last.
TEST_F(ProjectsListFixture, ShowsTheWorkspaceSectionsAsCards)
{
    EXPECT_EQ(titles(), (std::vector<std::string> { "Mobile Apps", "Web", "Individual Projects" }));
    // Layout runs before reading visible cells so the cell list matches the current sections.
    list->collectionView()->layoutIfNeeded();
    std::vector<std::string> shown;
    for (CollectionViewCell* cell : list->collectionView()->visibleCells())
        if (auto* card = qobject_cast<ProjectCardCell*>(cell))
            shown.push_back(card->item().barrel()->name);
    EXPECT_EQ(shown, (std::vector<std::string> { "bank", "wallet", "site", "loose", "other" }));
    Testing::grabForALook(*list->view(), "projectslist-workspace");

    // Before the projects are loaded nothing is listed.
    list->setStatus(ProjectsViewController::Status::fetching);
    // Reloading while the status is fetching leaves the list with no sections at all, not empty
    // ones.
    list->reloadProjects(false, false);
    EXPECT_TRUE(list->sections().empty());
}

TEST_F(ProjectsListFixture, OpensOnlyWhatMayBeOpened)
{
    // Four outcomes are checked. Archived does nothing. Not joined shows the join preview.
    // Onboarding goes to the browser with an open-in-browser query. A joined active project opens
    // with its section's name and the joined flag passed through.
    auto archived = loaded("bank");
    archived->status = Status::archived;
    auto onboarding = loaded("site");
    onboarding->projectKind = Quendle::Project::ProjectKind::onboarding;
    list->openProject(archived, false);
    list->openProject(loaded("other"), false);
    // The flag is set only by a real open, not by a preview or a browser hand-off.
    EXPECT_FALSE(list->didNavigateToProjectDashboard());
    list->openProject(onboarding, false);
    list->openProject(loaded("wallet"), true);

    EXPECT_EQ(previews, (std::vector<std::string> { "other" }));
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_TRUE(browsed[0].query().contains(QStringLiteral("open-in-browser")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].project, "wallet");
    EXPECT_EQ(opened[0].section, "Mobile Apps");
    EXPECT_TRUE(opened[0].hasRecentlyJoined);
    EXPECT_TRUE(list->didNavigateToProjectDashboard());
}

TEST_F(ProjectsListFixture, ReturnOpensTheSelectedCardAndCtrlFSearches)
{
    // Index path {1, 0} is Web's first card, which is site.
    list->collectionView()->setSelectedIndexPaths({ IndexPath { 1, 0 } });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(list->handleKeyDown(&enter));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].project, "site");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Navigated to project"));

    // The window is activated before Ctrl+F is sent. With Shift added, the same key is not
    // handled.
    list->view()->window()->activateWindow();
    QKeyEvent find(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(list->handleKeyDown(&find));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(list->handleKeyDown(&other));
}

TEST_F(ProjectsListFixture, CollapsingRemembersServiceSectionsOnly)
{
    // Index 7 is past the last section and is ignored, and folding "Individual Projects" is
    // neither applied nor stored. Only s1 is saved for w1.
    list->collapseSections({ 0, 2, 7 }); // Mobile Apps, Individual Projects (not a service group), out of range
    EXPECT_TRUE(list->sections()[0].isCollapsed);
    EXPECT_FALSE(list->sections()[2].isCollapsed);
    // A folded section reports no items even though its projects are still in the model.
    EXPECT_EQ(list->numberOfItems(0), 0);
    EXPECT_EQ(preferences->collapsedSectionIdentifiers(QStringLiteral("w1")), QStringList { QStringLiteral("s1") });
    EXPECT_TRUE(list->canExpandAllSections());

    // A reload keeps the stored state; jumping to the section opens it again.
    list->reloadProjects(false, false);
    EXPECT_TRUE(list->sections()[0].isCollapsed);
    // Jumping to the folded section unfolds it and removes it from the stored list, so expand-all
    // has nothing left to offer.
    list->jumpToSection(Quendle::Identifier("s1"));
    EXPECT_FALSE(list->sections()[0].isCollapsed);
    EXPECT_TRUE(preferences->collapsedSectionIdentifiers(QStringLiteral("w1")).isEmpty());
    EXPECT_FALSE(list->canExpandAllSections());

    // A click on the toggle of the section's header folds it; a click on the folded header
    // unfolds it.
    CollectionViewBase* view = list->collectionView();
    view->verticalScrollBar()->setValue(0);
    view->layoutIfNeeded();
    // The scroll goes to the top and layout runs first, so the header of section 1 has layout
    // attributes and a visible view.
    const auto header = view->collectionLayout()->attributesForSupplementary(CollectionElementKind::sectionHeader, { 1, 0 });
    ASSERT_TRUE(header);
    // The header is found again after each layout rather than kept. It is matched by the section's
    // local identifier among the visible headers.
    const auto headerAt = [&]() -> WorkspaceSectionHeaderView* {
        for (auto* shown : view->findChildren<WorkspaceSectionHeaderView*>())
            if (shown->isVisible() && shown->section() && shown->section()->identifier() == list->sections()[1].localIdentifier)
                return shown;
        return nullptr;
    };
    ASSERT_TRUE(headerAt());
    QTest::mouseClick(headerAt()->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(list->sections()[1].isCollapsed);
    view->layoutIfNeeded();
    ASSERT_TRUE(headerAt());
    // The second click lands near the header's corner, away from the toggle, to check that the
    // folded header body unfolds the section.
    QTest::mouseClick(headerAt(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(list->sections()[1].isCollapsed);
}

TEST_F(ProjectsListFixture, SearchFiltersAndKeepsItsResetTimerOnlyWhileSet)
{
    // Only wallet matches, so only its section remains. The search also starts a reset timer and
    // tracks whether anything matched.
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("wallet"));
    EXPECT_EQ(titles(), (std::vector<std::string> { "Mobile Apps" }));
    EXPECT_TRUE(list->isSearchResetPending());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Filtered by search term"));
    EXPECT_EQ(events.back().second.value(QStringLiteral("hasResult")), QVariant(true));

    // Resetting stops the timer and brings back all three sections.
    list->resetSearch();
    EXPECT_FALSE(list->isSearchResetPending());
    EXPECT_EQ(titles().size(), 3u);
}

TEST_F(ProjectsListFixture, SortingIsStoredPerWorkspace)
{
    // Sorting by name is stored for w1 as 2, and the list reads the same value back.
    list->headerViewControllerDidSelectSortingKind(
        &list->headerViewController(), HeaderViewController::SortingKind(HeaderViewController::SortingKind::Kind::name));
    EXPECT_EQ(preferences->projectsSortingType(QStringLiteral("w1")), 2);
    EXPECT_EQ(list->projectsSortingType(), 2);
    // Sorted by name, the sections are the projects' first letters, upper-cased: bank, loose,
    // other, site and wallet give B, L, O, S and W.
    EXPECT_EQ(titles(), (std::vector<std::string> { "B", "L", "O", "S", "W" }));

    // "Show Archived Projects" in the sorting menu brings archived projects back, per workspace.
    loaded("site")->status = Status::archived;
    // With site archived, the S section disappears, because it held only site.
    list->reloadProjects(false, false);
    EXPECT_EQ(titles(), (std::vector<std::string> { "B", "L", "O", "W" }));
    const auto extra = list->headerViewControllerAdditionalSortingMenuItems(&list->headerViewController());
    ASSERT_EQ(extra.size(), 1u);
    // The single extra menu item stores the show-archived choice for w1, and S comes back.
    list->headerViewControllerDidSelectAdditionalMenuItem(&list->headerViewController(), extra[0], 0);
    EXPECT_TRUE(preferences->showsArchivedProjects(QStringLiteral("w1")));
    EXPECT_EQ(titles(), (std::vector<std::string> { "B", "L", "O", "S", "W" }));
}

TEST_F(ProjectsListFixture, FollowsTheModelsChanges)
{
    auto added = project("atlas", 9);
    barrels.setProjectsBySource({ { source, { added } } });
    workspace->setSections(std::vector { section("root", "Root", { "atlas" }) });
    // The notice carries the interned source, and the list reloads only after queued events are
    // drained.
    center.post(BarrelController::projectsDidChangeNotification, BarrelSource::interned(source));
    Testing::drainEvents();
    EXPECT_EQ(titles(), (std::vector<std::string> { "Individual Projects" }));
    EXPECT_EQ(list->barrel(IndexPath { 0, 0 }), added);

    // Another workspace's change is not ours.
    barrels.setProjectsBySource({ { source, {} } });
    // The list keeps atlas at {0, 0}: it ignores this notice because the notice names w2 and not
    // the list's source, so the emptied w1 projects are not picked up.
    center.post(BarrelController::projectsDidChangeNotification,
        BarrelSource::interned(BarrelSource::organization(Quendle::Identifier("w2"))));
    Testing::drainEvents();
    EXPECT_EQ(list->barrel(IndexPath { 0, 0 }), added);
}

TEST_F(ProjectsListFixture, UnpinningLeavesAPlaceholderUntilDismissed)
{
    const auto bank = loaded("bank");
    const auto site = loaded("site");
    // Pinning bank then site at positions 0 and 1 creates the pinned area as section 0.
    barrels.insertFocusBarrelItem(bank, 0, source);
    barrels.insertFocusBarrelItem(site, 1, source);
    Testing::drainEvents();
    ASSERT_TRUE(list->hasFocusArea());
    // Only the newest pin, site at {0, 1}, is highlighted.
    EXPECT_EQ(list->highlightedIndexPaths(), (std::vector<IndexPath> { { 0, 1 } }));

    // Unpinning with a placeholder keeps two items in the pinned area, with the placeholder
    // standing where bank was.
    barrels.removeFocusBarrelItem(bank, true, true);
    Testing::drainEvents();
    ASSERT_EQ(list->sections()[0].items.size(), 2u);
    EXPECT_EQ(list->sections()[0].items[0].kind, ProjectsListContent::Item::Kind::placeholder);
    Testing::grabForALook(*list->view(), "projectslist-pinned");

    // Scrolling to the unpinned project highlights bank's card in its own section, found by
    // indexPath.
    list->scrollToUnpinnedProject(IndexPath { 0, 0 });
    EXPECT_EQ(list->highlightedIndexPaths(), (std::vector<IndexPath> { *list->indexPath(*bank) }));

    // Dismissing the placeholder leaves only site pinned.
    list->dismissPlaceholder(IndexPath { 0, 0 });
    ASSERT_EQ(list->sections()[0].items.size(), 1u);
    EXPECT_EQ(list->sections()[0].items[0].barrel, site);
}

TEST_F(ProjectsListFixture, RoutesIntoAProjectSelectItsCardOrWaitForIt)
{
    const auto screen = Route::screen(QStringLiteral("wallet"), QStringLiteral("s1"));
    // canRoute is static and decides by the route's kind alone. A styleguide route is refused.
    ASSERT_TRUE(ProjectsViewController::canRoute(*screen));
    EXPECT_FALSE(ProjectsViewController::canRoute(*Route::styleguide(QStringLiteral("sg"))));
    list->route(screen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].route, screen);
    // The screen route opens wallet, passes the route along, and selects wallet's card, which is
    // the second card of Mobile Apps.
    EXPECT_EQ(list->collectionView()->selectedIndexPaths(), (std::vector<IndexPath> { { 0, 1 } }));

    // A project the user has not joined keeps the route for after the join.
    const auto other = Route::project(QStringLiteral("other"));
    list->route(other);
    EXPECT_EQ(previews, (std::vector<std::string> { "other" }));
    // The route is kept by pointer until the join, and the join preview is shown in place of an
    // open.
    EXPECT_EQ(list->postponedRoute(), other);
}

TEST_F(ProjectsListFixture, SectionRouteResetsTheFilteredListAndOpensTheSection)
{
    // Web is folded and the list filtered to bank first, so the section route has both a search
    // and a fold to undo.
    list->collapseSections({ 1 });
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("bank"));
    list->route(Route::projectsWithSection(QStringLiteral("w1"), QStringLiteral("s2")));
    EXPECT_TRUE(list->query().isEmpty());
    EXPECT_FALSE(list->isSearchResetPending());
    // The search is cleared and its timer stopped, so all three sections are back, and the target
    // section is unfolded.
    ASSERT_EQ(titles().size(), 3u);
    EXPECT_FALSE(list->sections()[1].isCollapsed);

    // The list's own menu jumps to a section too: every section is open, so it offers to fold them
    // and to jump.
    list->menuNeedsUpdate();
    const auto items = list->contextMenuItems();
    // With all sections open, the menu holds collapse-all and the jump submenu.
    ASSERT_EQ(items.size(), 2u);
    list->collapseSections({ 1 });
    // Item 1 with a section index jumps to that section and unfolds it. Item 0 with no index folds
    // every named section.
    list->performContextMenuItem(1, std::vector<int> { 1 });
    EXPECT_FALSE(list->sections()[1].isCollapsed);
    list->performContextMenuItem(0, std::nullopt);
    EXPECT_TRUE(list->sections()[0].isCollapsed && list->sections()[1].isCollapsed);

    // Section names from the service are menu text, not shortcuts.
    workspace->sections()->at(2)->name = "R&D";
    list->reloadProjects(false, false);
    list->menuNeedsUpdate();
    const auto& jumps = std::get<MenuItem::Menu>(list->contextMenuItems().back().value()).menuItems;
    // "&" marks a mnemonic in Qt menu text, so a section name containing it must appear doubled to
    // show literally.
    EXPECT_EQ(std::get<MenuItem::Item>(jumps[1].value()).title, QStringLiteral("R&&D"));
}

TEST_F(ProjectsListFixture, CardsDragOnlyIntoNamedSectionsOfTheUnfilteredList)
{
    // bank at {0, 0} and other at {2, 1} may be dragged.
    EXPECT_TRUE(list->canDragItems({ { 0, 0 }, { 2, 1 } }));
    EXPECT_TRUE(list->validateProjectDrop({ 1, 0 }));
    // "Individual Projects" holds the unassigned projects: nothing is dropped into it by hand.
    EXPECT_FALSE(list->validateProjectDrop({ 2, 0 }));
    // Web at section 1 accepts drops. Section 5 does not exist and is refused like "Individual
    // Projects".
    EXPECT_FALSE(list->validateProjectDrop({ 5, 0 }));

    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("bank"));
    // While a search filters the list, no section accepts drops.
    EXPECT_FALSE(list->validateProjectDrop({ 0, 0 }));
    list->resetSearch();

    barrels.insertFocusBarrelItem(loaded("bank"), 0, source);
    Testing::drainEvents();
    ASSERT_TRUE(list->hasFocusArea());
    // With a pin, section 0 is the pinned area, whose cards neither drag nor take drops.
    EXPECT_FALSE(list->canDragItems({ { 0, 0 } }));
    EXPECT_FALSE(list->validateProjectDrop({ 0, 0 }));
}

TEST_F(ProjectsListFixture, ARestrictedMemberIsAskedBeforeCardsMove)
{
    // The dialog recorder is in place before isRestricted is set, so each confirmation the list
    // raises is captured in order.
    Testing::RecordingDialogs dialogs;
    isRestricted = true;
    // Swapping the first two cards of Mobile Apps as a restricted member asks for confirmation
    // first.
    list->reorderProjects({ { 0, 1 } }, { 0, 0 });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Reorder Project?"));
    // Cards dropped on a section's header go to its start; only a drag of this list's own counts.
    // The only card of "Web" leaving it takes the member's way into that section: asked.
    EXPECT_FALSE(list->moveDraggedBarrels(0));
    // Card {1, 0} is site, the only card of Web.
    list->beginDraggingCards({ { 1, 0 } });
    EXPECT_FALSE(list->moveDraggedBarrels(2)); // "Individual Projects" takes no drops
    EXPECT_TRUE(list->moveDraggedBarrels(0));
    list->endDraggingCards();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].alert.messageText, QStringLiteral("Move Project?"));
    // The recorder's answer is given here and the outcome is read from the sections stored
    // afterwards.
    dialogs.answer(1);
    // A move that leaves a card behind in every named section it takes from asks nothing.
    list->reorderProjects({ { 0, 0 }, { 2, 0 } }, { 1, 1 });
    // bank and loose leave Mobile Apps and root while wallet and other stay behind, so no new
    // dialog appears. They land at Web's index 1, giving site, bank, loose.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(workspace->sections()->at(2)->projectIdentifiers,
        (std::vector<Quendle::Identifier> { Quendle::Identifier("site"), Quendle::Identifier("bank"), Quendle::Identifier("loose") }));
    list->reloadProjects(false, false);

    // The card menu's move takes the card it was opened on when nothing is selected.
    list->collectionView()->deselectAll();
    // Mobile Apps now holds only wallet, so moving wallet to s2 through the card menu asks again.
    list->performMenuChoice(nullptr, *loaded("wallet"), BarrelCardMenu::Choice { BarrelCardAction::moveToSection, Quendle::Identifier("s2") }, {});
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].alert.messageText, QStringLiteral("Move Project?"));
    dialogs.answer(1);
    dialogs.answer(1, 0);
    // After the answers, Mobile Apps still holds wallet alone.
    EXPECT_EQ(workspace->sections()->at(1)->projectIdentifiers, (std::vector<Quendle::Identifier> { Quendle::Identifier("wallet") }));
}

TEST_F(ProjectsListFixture, TheStatusFilterCountsAndFiltersTheWorkspacesProjects)
{
    // The button shows only once the workspace has a list of statuses, even an empty one.
    EXPECT_EQ(list->headerViewController().leftAccessoryView(), nullptr);
    // The name holds "&" to check that the button title below shows it unchanged, unlike menu
    // text.
    auto review = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("review"), "R&D review", nullptr);
    workspace->workflowStatuses = std::vector { review };
    loaded("bank")->workflowStatus = review;
    loaded("site")->status = Status::archived;
    // Adding a status list and reloading installs the status button as the header's left
    // accessory.
    list->reloadProjects(false, false);
    EXPECT_EQ(list->headerViewController().leftAccessoryView(), list->workflowStatusButton());

    const auto counts = list->projectCountsByWorkflowStatus();
    EXPECT_EQ(counts.at(Quendle::Identifier("review")), 1);
    // Of the four unarchived projects, bank has review and loose, other and wallet have none. The
    // archived site is not counted.
    EXPECT_EQ(counts.at(noWorkflowStatus()->identifier), 3); // the archived project is not counted
    EXPECT_EQ(list->workflowStatusChoices().size(), 3u);
    // Two statuses can be assigned, and the no-status choice comes first.
    const auto assignable = list->assignableWorkflowStatuses();
    ASSERT_EQ(assignable.size(), 2u);
    EXPECT_TRUE(isNoWorkflowStatus(assignable[0].get()));

    list->setSelectedWorkflowStatus(review);
    EXPECT_EQ(list->workflowStatusButton()->title(), QStringLiteral("R&D review"));
    EXPECT_EQ(titles(), (std::vector<std::string> { "Mobile Apps" }));
    // Filtering to no status keeps wallet in Mobile Apps and loose and other in "Individual
    // Projects". Web holds only the archived site and drops out.
    list->setSelectedWorkflowStatus(noWorkflowStatus());
    EXPECT_EQ(titles(), (std::vector<std::string> { "Mobile Apps", "Individual Projects" }));

    // Removing the status the list filters by brings every project back.
    auto other = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("other"), "Other", nullptr);
    list->setSelectedWorkflowStatus(review);
    // Removals are matched by the status pointer carried as a const void*, so removing "other"
    // leaves the review filter in place.
    ModelChangeNotification::post(center, QStringLiteral("WorkflowStatusesDidChangeNotification"), ChangeType::remove, 0,
        QVariant::fromValue(static_cast<const void*>(other.get())), workspace.get());
    Testing::drainEvents();
    EXPECT_EQ(list->selectedWorkflowStatus(), review);
    ModelChangeNotification::post(center, QStringLiteral("WorkflowStatusesDidChangeNotification"), ChangeType::remove, 0,
        QVariant::fromValue(static_cast<const void*>(review.get())), workspace.get());
    Testing::drainEvents();
    // Removing the selected status switches the filter to the all-statuses choice and restores the
    // three sections.
    EXPECT_TRUE(isAllWorkflowStatus(list->selectedWorkflowStatus().get()));
    EXPECT_EQ(titles().size(), 3u);

    // The create button sends a create request for the current source through the service.
    list->createProjectButtonView()->actionButton()->click();
    EXPECT_EQ(createRequests, 1);
    Testing::grabForALook(*list->view(), "projectslist-status");
}

TEST_F(ProjectsListFixture, TheElevatorListsTheSectionsAndJumpsToThem)
{
    // Three sections follow: the header offers the elevator.
    EXPECT_EQ(list->headerViewController().leftEdgeAccessoryView(), list->elevatorButton());
    // The elevator lists at least one row for each of the three sections.
    list->updateElevator();
    EXPECT_GE(list->elevatorViewController()->rows().size(), 3u);

    list->collapseSections({ 1 });
    // Choosing a folded section in the elevator unfolds it and tracks the jump.
    list->elevatorViewControllerDidSelectSection(list->sections()[1]);
    EXPECT_FALSE(list->sections()[1].isCollapsed);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Navigated to project section"));

    // A restricted member is asked before a section moves for everyone.
    Testing::RecordingDialogs dialogs;
    isRestricted = true;
    // Moving a section onto itself, or moving "Individual Projects", is refused without a dialog.
    EXPECT_FALSE(list->reorderSection(2, 2, std::nullopt));
    EXPECT_FALSE(list->reorderSection(2, 0, std::nullopt)); // "Individual Projects" is the list's own
    // Moving Mobile Apps to the top as a restricted member is accepted by the elevator but asks
    // before changing the workspace.
    EXPECT_TRUE(list->elevatorViewControllerMoveSection(1, 0));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Reorder section?"));
    dialogs.answer(1);
    // After the answer, the workspace still lists Mobile Apps at index 1, behind root.
    EXPECT_EQ(workspace->sections()->at(1)->name, "Mobile Apps");

    // Down from the search field selects a visible card.
    list->collectionView()->deselectAll();
    // With nothing selected, moving down from the search field selects exactly one card.
    list->headerViewControllerDidMoveDown(&list->headerViewController());
    EXPECT_EQ(list->collectionView()->selectedIndexPaths().size(), 1u);
}

TEST_F(ProjectsListFixture, EmptyStatesSayWhatIsMissing)
{
    EXPECT_FALSE(list->workspaceEmptyStateHeaderView()->isVisible());
    // A search with no match shows the workspace empty header, which resetting hides again.
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("zzz"));
    ASSERT_TRUE(list->workspaceEmptyStateHeaderView()->isVisible());
    EXPECT_EQ(list->workspaceEmptyStateHeaderView()->titleTextField()->text(),
        QStringLiteral("No workspace projects with this name or type 🤷‍♀️"));
    Testing::grabForALook(*list->view(), "projectslist-empty-search");
    list->resetSearch();
    EXPECT_FALSE(list->workspaceEmptyStateHeaderView()->isVisible());

    // The personal space without any project is replaced by its own empty state.
    const BarrelSource personal = BarrelSource::personal();
    // The personal source is given an empty project list before the switch, so the list finds it
    // loaded and empty.
    barrels.setProjectsBySource({ { personal, {} } });
    list->setSource(personal);
    list->sourceDidChange();
    Testing::drainEvents();
    // Only the personal empty state shows; both the collection and the workspace header are
    // hidden.
    EXPECT_TRUE(list->emptyStateView()->isVisible());
    EXPECT_FALSE(list->collectionView()->isVisible());
    EXPECT_FALSE(list->workspaceEmptyStateHeaderView()->isVisible());
    // Its action button raises the same create request as the list's own button.
    list->emptyStateView()->headerView()->actionButton()->click();
    EXPECT_EQ(createRequests, 1);
    Testing::grabForALook(*list->view(), "projectslist-personal-empty");
}

TEST_F(ProjectsListFixture, PinningBeyondTheLimitAsksFirst)
{
    Testing::RecordingDialogs dialogs;
    std::vector<BarrelController::FocusBarrelItem> full;
    // The pins are filled up to the controller's limit with new projects that are not in the list,
    // so wallet has no free place.
    for (int i = 0; i < BarrelController::focusItemLimit(); ++i)
        full.push_back({ project(("pinned" + std::to_string(i)).c_str(), 0), BarrelIdentifier::Kind::project });
    barrels.setFocusBarrelItemsBySource({ { source, full } });
    list->reloadProjects(false, false);
    list->collectionView()->layoutIfNeeded();

    // The limit is told in a hint beside the card, not in an alert.
    const auto wallet = loaded("wallet");
    // Pressing pin at the limit raises no dialog, only a hint popover anchored at wallet's card.
    list->togglePin(nullptr, *wallet, nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_NE(list->hintPopover(), nullptr);
    auto* hint = list->hintPopover()->findChild<ProjectsListHintView*>();
    ASSERT_NE(hint, nullptr);
    // The description gives 6 as the limit, matching the loop above only while focusItemLimit
    // returns 6.
    EXPECT_EQ(hint->content().description,
        QStringLiteral("You can only pin 6 projects at once. Pinning this project will unpin the oldest."));
    EXPECT_EQ(hint->content().actionTitle, QStringLiteral("Pin anyway"));
    EXPECT_EQ(hint->content().hideTitle, QStringLiteral("OK, Got it!"));
    // The card whose pin was pressed is the one selected.
    EXPECT_EQ(list->collectionView()->selectedIndexPaths(), (std::vector<IndexPath> { *list->indexPath(*wallet) }));
    Testing::grabForALook(*list->hintPopover(), "projectslist-pin-limit");
    // Dismissing the hint closes the popover, tracks the event and marks wallet's pin as disabled.
    hint->hideButton()->click();
    Testing::drainEvents();
    EXPECT_EQ(list->hintPopover(), nullptr);
    EXPECT_EQ(events.back().first, QStringLiteral("Hit pin limit"));
    EXPECT_EQ(barrels.pinStatus(*wallet).state, BarrelPinStatus::AvailabilityState::disabled);

    // Pins never fetched count as full: nothing is pinned blindly.
    barrels.setFocusBarrelItemsBySource({});
    // With no pin list stored for the source at all, pressing pin shows the hint again rather than
    // pinning.
    list->togglePin(nullptr, *wallet, nullptr);
    EXPECT_NE(list->hintPopover(), nullptr);
    // Scrolling the list closes the hint.
    list->collectionView()->verticalScrollBar()->setValue(40);
    // Scrolling is only acted on once events are drained.
    Testing::drainEvents();
    EXPECT_EQ(list->hintPopover(), nullptr);
}

namespace {

// Flattens menu entries into one title each: items and submenus by their title, and any other
// entry as "-".
std::vector<QString> menuTitles(const std::vector<MenuItem>& items)
{
    std::vector<QString> titles;
    for (const auto& item : items) {
        if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
            titles.push_back(entry->title);
        else if (const auto* menu = std::get_if<MenuItem::Menu>(&item.value()))
            titles.push_back(menu->title);
        else
            titles.push_back(QStringLiteral("-"));
    }
    return titles;
}

} // namespace

TEST_F(ProjectsListFixture, TheContextMenuOffersOnlyWhatApplies)
{
    // Mobile Apps (0) and Web (1) are the workspace's named sections; "Individual Projects" (2) is
    // the list's own and neither folds nor counts.
    const auto expand = QStringLiteral("Expand All Sections");
    // Each case first expands both named sections, so it starts from all open whatever the
    // previous case folded.
    const auto collapse = QStringLiteral("Collapse All Sections");
    const auto jump = QStringLiteral("Jump To");
    const struct {
        const char* name;
        std::set<int> collapsed;
        std::vector<QString> titles;
    } cases[] = {
        { "all open", {}, { collapse, jump } },
        { "all folded", { 0, 1 }, { expand, jump } },
        { "some folded", { 1 }, { expand, collapse, jump } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->expandSections({ 0, 1 });
        list->collapseSections(c.collapsed);
        list->menuNeedsUpdate();
        EXPECT_EQ(menuTitles(list->contextMenuItems()), c.titles);
    }
    // The jumps follow the workspace's order, without its first (default) section.
    const auto& jumps = std::get<MenuItem::Menu>(list->contextMenuItems().back().value()).menuItems;
    // The jump submenu lists only the named sections, in workspace order, and leaves out root.
    EXPECT_EQ(menuTitles(jumps), (std::vector<QString> { QStringLiteral("Mobile Apps"), QStringLiteral("Web") }));

    // The menu as it pops up: its submenu carries its own title.
    list->showContextMenu(QPoint(20, 400));
    // Showing the menu builds the real QMenu, so its actions and the submenu's window title can be
    // checked.
    ASSERT_NE(list->contextMenu(), nullptr);
    const auto& actions = list->contextMenu()->items();
    ASSERT_EQ(actions.size(), 3);
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_EQ(actions[2]->text(), jump);
    EXPECT_EQ(actions[2]->menu()->windowTitle(), ProjectsViewController::jumpMenuTitle());
    EXPECT_EQ(ProjectsViewController::jumpMenuTitle(), QStringLiteral("Jump contextual menu"));
    Testing::grabForALook(*list->contextMenu()->menu(), "projectslist-context-menu");
    list->contextMenu()->menu()->close();

    // Sorted otherwise the menu is not rebuilt: it keeps what it held.
    list->expandSections({ 0, 1 });
    // Sorting type 2 is written straight into the preferences, bypassing the header. The expected
    // items are those of the "some folded" case, the last one built, even though every section is
    // open again.
    preferences->setValue(qint64(2), QStringLiteral("ProjectsSortingType"), QStringLiteral("w1"));
    list->reloadProjects(false, false);
    list->menuNeedsUpdate();
    EXPECT_EQ(menuTitles(list->contextMenuItems()), (std::vector<QString> { expand, collapse, jump }));

    // A workspace with one named section offers no jump; one without any offers nothing at all.
    preferences->setValue(qint64(3), QStringLiteral("ProjectsSortingType"), QStringLiteral("w1"));
    // Type 3 is written before changing sections, and Web is now the only named section.
    workspace->setSections(std::vector { section("root", "Root", { "loose", "other", "bank", "wallet" }), section("s2", "Web", { "site" }) });
    list->reloadProjects(false, false);
    list->menuNeedsUpdate();
    EXPECT_EQ(menuTitles(list->contextMenuItems()), (std::vector<QString> { collapse, jump }));
    workspace->setSections(std::vector { section("root", "Root", { "loose", "other", "bank", "wallet", "site" }) });
    list->reloadProjects(false, false);
    list->menuNeedsUpdate();
    // With only root left, the menu has no entries, and showing it does not open a window.
    EXPECT_TRUE(list->contextMenuItems().empty());
    list->showContextMenu(QPoint(20, 400));
    EXPECT_FALSE(list->contextMenu()->menu()->isVisible()) << "an empty menu does not open";
}

TEST_F(ProjectsListFixture, SectionTitlesStayInLineWithTheirCardsWhenTheListIsResized)
{
    // The check is that the title inset in each section stays the same at every width, not any
    // fixed value.
    CollectionViewBase* view = list->collectionView();
    QWidget* viewport = view->viewport();
    // Where each section's title begins, measured from its first card's left edge.
    const auto titleInsets = [&] {
        // The list is scrolled to the top, laid out, drained and laid out again, so anything
        // queued by the first layout is in place before measuring.
        view->verticalScrollBar()->setValue(0);
        view->layoutIfNeeded();
        Testing::drainEvents();
        view->layoutIfNeeded();
        std::map<std::string, int> cardLeft;
        for (CollectionViewCell* cell : view->visibleCells())
            if (auto* card = qobject_cast<ProjectCardCell*>(cell)) {
                const int left = card->mapTo(viewport, QPoint()).x();
                const auto name = card->item().barrel()->name;
                // Cards are grouped by their known project names: bank and wallet belong to Mobile
                // Apps, site to Web, and the rest to "Individual Projects".
                const std::string section = name == "bank" || name == "wallet" ? "Mobile Apps" : name == "site" ? "Web" : "Individual Projects";
                // Each section keeps the leftmost card edge among its visible cards.
                cardLeft[section] = cardLeft.contains(section) ? std::min(cardLeft[section], left) : left;
            }
        std::map<std::string, int> insets;
        for (auto* header : view->findChildren<WorkspaceSectionHeaderView*>())
            if (header->isVisible() && header->section()) {
                const QLineEdit* field = header->nameTextField();
                // A workspace header's text starts at its field's content rect plus the left text
                // margin.
                insets[header->section()->name().toStdString()] = field->mapTo(viewport, field->contentsRect().topLeft()).x()
                    + field->textMargins().left();
            }
        for (auto* header : view->findChildren<BarrelsSectionHeaderView*>())
            if (header->isVisible()) {
                const QLabel* title = header->titleTextField();
                // Other section headers are keyed by their label text, which must match a section
                // name used in cardLeft.
                insets[title->text().toStdString()] = title->mapTo(viewport, title->contentsRect().topLeft()).x();
            }
        for (auto& [name, inset] : insets) {
            EXPECT_TRUE(cardLeft.contains(name)) << name;
            // The inset is title left minus the section's first card left, so a title drawn 8 px
            // right of a card at 40 gives 8.
            inset -= cardLeft[name];
        }
        return insets;
    };
    const auto wide = titleInsets();
    ASSERT_EQ(wide.size(), 3u);
    // The widths are tried in this order and end at 1000 again, so resizing back must also restore
    // the first measure.
    for (const int width : { 700, 1300, 1000 }) {
        SCOPED_TRACE(width);
        list->view()->resize(width, 1600);
        const auto resized = titleInsets();
        EXPECT_EQ(resized, wide);
    }
}

TEST_F(ProjectsListFixture, AControlClickOpensTheMenuUnderThePointer)
{
    CollectionViewBase* view = list->collectionView();
    view->verticalScrollBar()->setValue(0);
    view->layoutIfNeeded();
    QWidget* viewport = view->viewport();
    // The bank card is located after scrolling to the top and laying out, so its cell is visible.
    ProjectCardCell* bank = nullptr;
    for (CollectionViewCell* cell : view->visibleCells())
        if (auto* card = qobject_cast<ProjectCardCell*>(cell); card && card->item().barrel()->name == "bank")
            bank = card;
    ASSERT_NE(bank, nullptr);
    const QPoint onCard = bank->mapTo(viewport, bank->rect().center());
    std::optional<QPoint> onList;
    // The viewport is scanned in 20-px steps, from the top and right side, for a point that has no
    // child widget, meaning neither card nor header.
    for (int y = 10; y < viewport->height() && !onList; y += 20)
        for (int x = viewport->width() - 10; x > 0 && !onList; x -= 20)
            if (!viewport->childAt(QPoint(x, y)))
                onList = QPoint(x, y);
    ASSERT_TRUE(onList) << "some of the list shows neither card nor header";

    // A card's menu counts as shown only once its controller exists and its menu is visible.
    const auto cardMenuShown = [&] {
        return bank->item().menuController() && bank->item().menuController()->menu()->isVisible();
    };
    const auto listMenuShown = [&] { return list->contextMenu() && list->contextMenu()->menu()->isVisible(); };
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool clicksCard;
        bool opensCardMenu;
        bool opensListMenu;
    } cases[] = {
        { "control on a card", Qt::MetaModifier, true, true, false },
        { "control on the list", Qt::MetaModifier, false, false, true },
        { "control with the keypad flag", Qt::MetaModifier | Qt::KeypadModifier, false, false, true },
        { "control-shift on a card", Qt::MetaModifier | Qt::ShiftModifier, true, false, false },
        { "control-shift on the list", Qt::MetaModifier | Qt::ShiftModifier, false, false, false },
        { "plain click on a card", Qt::NoModifier, true, false, false },
        { "plain click on the list", Qt::NoModifier, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A card case clicks the card's center, and a list case clicks the empty point. The assert
        // checks that the chosen point really hits a card or the bare viewport.
        const QPoint point = c.clicksCard ? onCard : *onList;
        QWidget* target = viewport->childAt(point);
        if (!target)
            target = viewport;
        ASSERT_EQ(c.clicksCard, target != viewport);
        // The tests use Qt::MetaModifier as control. The keypad flag alongside it still opens a
        // menu, while Shift stops either menu from opening.
        QTest::mouseClick(target, Qt::LeftButton, c.modifiers, target->mapFrom(viewport, point));
        EXPECT_EQ(cardMenuShown(), c.opensCardMenu);
        EXPECT_EQ(listMenuShown(), c.opensListMenu);
        // Any menu a case opened is closed, so the next case starts with none shown.
        if (cardMenuShown())
            bank->item().menuController()->menu()->close();
        if (listMenuShown())
            list->contextMenu()->menu()->close();
    }
}

TEST_F(ProjectsListFixture, TheContextMenuIsEmptyUntilFirstBuiltWhileSortedBySections)
{
    // Sorting by name is set before any menu is built.
    preferences->setValue(qint64(2), QStringLiteral("ProjectsSortingType"), QStringLiteral("w1"));
    list->reloadProjects(false, false);
    // Showing the menu while sorted by name builds no items, so no menu object is created.
    list->showContextMenu(QPoint(20, 400));
    EXPECT_TRUE(list->contextMenuItems().empty());
    EXPECT_EQ(list->contextMenu(), nullptr);
}
