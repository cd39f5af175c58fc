/*
 * Tests DashboardViewController, the project grid, using a fixture that builds a small section
 * tree and replaces each service with a lambda that records its calls. The fixture holds the fetch
 * completion back, so each test decides when loading ends and whether it fails by calling answer.
 * Several tests build a second controller on the fixture's project whose fetch completes at once,
 * so it is loaded when it is constructed. Tests drive the controller through its own methods, its
 * header view controller, the collection view delegate, its menus and NotificationCenter posts.
 * They check visible sections, layout attributes, routes opened and moves recorded. Shared process
 * state, such as collapsed-section preferences, the saved splitter state, the Tracker client and
 * BarrelController's fetched projects, is reset by the tests that change it.
 */
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardEmptyStatePreviewView.h>
#include <Moxary/Project/Dashboard/DashboardSplitViewController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/States/LoadingView.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Tag.h>
#include <Quendle/Version.h>
#include <Quendle/User.h>

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>

#include <Moxary/tests/Support/ProjectTreeBuilder.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/JsonDocument.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// A project with "No Section" (Splash), Start > Login (Sign in), and Billing (Invoice), whose
// fetch answers only when the test says so.
struct DashboardFixture
{
    // Builds the project and the controller, wires every service to record into this fixture, and
    // leaves the first fetch pending until answer is called.
    DashboardFixture()
    {
        // Routes built in the tests name "p1", and canRoute compares against this identifier, so
        // the two must match.
        project->identifier = Identifier("p1");
        // The tests below rely on the section identifiers "def", "start", "login" and "bill", and
        // on the screen identifiers "s1" (Sign in) and "s2" (Invoice).
        Testing::buildSplashLoginBillingTree(project);
        // Collapsed sections are remembered per project across tests of this program.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "def", "start", "login", "bill" }, preferencesBarrel(*project));

        // Each controller built from these services shares the fixture's fetch counter and pending
        // completion.
        DashboardViewController::Services services;
        // Instead of answering, the fetch stores its completion, so the grid stays in its loading
        // state. A later fetch overwrites an unanswered one.
        services.fetchProject = [this](const auto&, DashboardViewController::Services::FetchCompletion completion) {
            // Construction already issues one fetch: after a single retry the first test expects a
            // count of 2.
            ++fetches;
            pending = std::move(completion);
        };
        // With no signed-in user, the controller never sees a member role for this fixture's
        // dashboard.
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        services.openRoute = [this](const std::shared_ptr<Route>& route) { opened.push_back(route); };
        // Records only the section name, the target position and whether a parent was passed; the
        // last argument is ignored and nothing in the project moves.
        services.moveProjectSection = [this](const std::shared_ptr<Quendle::Section>& section, int position,
                                          const std::optional<Identifier>& parent, auto) {
            moves.push_back({ QString::fromStdString(section->name), position, parent.has_value() });
        };
        // The controller shares the project pointer, so tests that edit fixture.project change
        // what the next rebuild reads.
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        // The size fixes the grid's columns and which cells are laid out; the layout checks below
        // depend on this width.
        dashboard->view()->resize(1000, 800);
        dashboard->view()->show();
    }

    // Completes the pending fetch, with success when error is empty. Fails the test if no fetch is
    // waiting.
    void answer(std::optional<Error> error = std::nullopt)
    {
        // The completion is taken out and pending cleared before it runs. A completion that starts
        // another fetch can then store a fresh one without this function erasing it.
        auto completion = std::move(pending);
        pending = nullptr;
        // ASSERT_TRUE in a void function returns early, so a missing fetch stops the test here
        // instead of calling an empty function.
        ASSERT_TRUE(completion);
        completion(error);
    }

    // Names of the controller's visible sections in display order. Sections hidden inside a
    // collapsed parent are left out.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (const auto& section : dashboard->visibleSections())
            titles << section->name();
        return titles;
    }

    // Filled by the fixture's constructor and mutated directly by several tests before or after
    // loading.
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
    // Empty until the controller asks for a fetch, and emptied again by answer.
    DashboardViewController::Services::FetchCompletion pending;
    std::vector<std::shared_ptr<Route>> opened;
    // One recorded call to moveProjectSection. The defaulted == lets whole vectors of moves be
    // compared with EXPECT_EQ.
    struct Move
    {
        QString name;
        int position;
        bool hasParent;
        bool operator==(const Move&) const = default;
    };
    std::vector<Move> moves;
    // Counts calls to fetchProject, including retries.
    int fetches = 0;
};

} // namespace

// A failed fetch leaves the loading view in place with an error and a retry. A successful fetch
// removes the loading view and fills the grid.
TEST(DashboardViewControllerTest, LoadingFailureOffersRetryAndSuccessFillsTheGrid)
{
    DashboardFixture fixture;
    auto& dashboard = *fixture.dashboard;
    ASSERT_TRUE(dashboard.loadingView());
    // Before any answer the loading view is in its Executing state and no sections exist.
    EXPECT_TRUE(std::holds_alternative<LoadingView::Executing>(dashboard.loadingView()->status()));
    EXPECT_TRUE(dashboard.sections().empty());

    // The Error arguments are a domain, a code and a message. The failure title checked below is
    // the controller's own text, not this message.
    fixture.answer(Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
    ASSERT_TRUE(dashboard.loadingView());
    const auto* failed = std::get_if<LoadingView::FailedWithError>(&dashboard.loadingView()->status());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->title, "Fetching project failed");
    // Retrying goes through fetchProject again, which stores a new pending completion for the next
    // answer.
    dashboard.loadingView()->retryButtonClicked();
    EXPECT_EQ(fixture.fetches, 2);
    // Retrying reuses the one loading view.
    EXPECT_EQ(dashboard.view()->findChildren<LoadingView*>().size(), 1);

    fixture.answer();
    EXPECT_FALSE(dashboard.loadingView());
    // "No Section" is the project's default section and is listed first, even though it has no
    // header.
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Billing" }));
    EXPECT_EQ(dashboard.collectionView()->numberOfSections(), 4);
    // Section 0, "No Section", holds only Splash.
    EXPECT_EQ(dashboard.collectionView()->numberOfItems(0), 1);
    // Index paths are {section, item}: section 2 is Login, whose only screen is Sign in.
    EXPECT_EQ(dashboard.screen({ 2, 0 })->name(), "Sign in");
    // An item past the end of a section, or a section past the end of the grid, gives a null
    // screen rather than failing.
    EXPECT_FALSE(dashboard.screen({ 2, 1 }));
    EXPECT_FALSE(dashboard.screen({ 9, 0 }));
}

// After loading, each visible cell shows one screen, and a nested section's items are indented
// relative to a top-level section's items.
TEST(DashboardViewControllerTest, GridShowsTheScreensWithTheirNamesAndIndentsSubsections)
{
    DashboardFixture fixture;
    fixture.answer();
    // Screens without a snapshot size take the tallest thumbnail.
    fixture.dashboard->view()->resize(1000, 2400);
    // The grid is laid out before its cells are read, so the cells match the new size.
    auto* grid = fixture.dashboard->collectionView();
    grid->layoutIfNeeded();
    QStringList names;
    // The order of visibleCells gives the screens in grid order: Splash, then Sign in under Login,
    // then Invoice under Billing.
    for (auto* cell : grid->visibleCells()) {
        auto* item = qobject_cast<ScreenCollectionViewItem*>(cell);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->screen());
        names << QString::fromStdString(item->screen()->name());
    }
    EXPECT_EQ(names, (QStringList { "Splash", "Sign in", "Invoice" }));
    // Section 3 is Billing, at the top level, and section 2 is Login, nested under Start. Their
    // first items differ in left edge by exactly 16 pixels.
    const auto top = grid->collectionLayout()->attributesForItem({ 3, 0 });
    const auto nested = grid->collectionLayout()->attributesForItem({ 2, 0 });
    ASSERT_TRUE(top && nested);
    EXPECT_EQ(nested->frame.left() - top->frame.left(), 16);
    // The default section has no header; the others do.
    EXPECT_FALSE(grid->collectionLayout()->attributesForSupplementary(CollectionElementKind::sectionHeader, { 0, 0 }));
    EXPECT_TRUE(grid->collectionLayout()->attributesForSupplementary(CollectionElementKind::sectionHeader, { 1, 0 }));
}

// Typing a query and triggering the search keeps only the sections with a matching screen and
// records where the match falls in each screen name.
TEST(DashboardViewControllerTest, SearchNarrowsTheSectionsAndMarksTheName)
{
    DashboardFixture fixture;
    fixture.answer();
    auto* header = fixture.dashboard->headerViewController();
    header->loadViewIfNeeded();
    auto* field = header->searchTextField();
    ASSERT_TRUE(field);
    // The search matches "invo" against "Invoice" regardless of case; no section name contains it,
    // so Billing stays only because of its screen.
    QTest::keyClicks(field, "invo");
    header->invokeDidSearch();
    EXPECT_EQ(fixture.dashboard->query(), "invo");
    EXPECT_EQ(fixture.visibleTitles(), QStringList { "Billing" });
    ASSERT_TRUE(fixture.dashboard->screenNameHighlightRanges());
    // Highlight ranges are keyed by screen identifier; "s2" is Invoice.
    const auto& ranges = fixture.dashboard->screenNameHighlightRanges()->at(Identifier("s2"));
    ASSERT_EQ(ranges.size(), 1);
    // One range covering the first four characters, "Invo".
    EXPECT_EQ(ranges.front(), (TextRange { 0, 4 }));
}

// A route received before the fetch completes is kept and applied when the project loads.
TEST(DashboardViewControllerTest, RouteBeforeLoadingIsAppliedOnceLoaded)
{
    DashboardFixture fixture;
    // A project route carrying screen "s2" asks for Invoice to be highlighted.
    auto route = Route::project("p1", QStringList { "s2" });
    EXPECT_TRUE(fixture.dashboard->canRoute(*route));
    // canRoute accepts only routes for this dashboard's project identifier.
    EXPECT_FALSE(fixture.dashboard->canRoute(*Route::project("other")));
    fixture.dashboard->route(route);
    // Nothing is highlighted yet because the sections do not exist until the fetch completes.
    EXPECT_TRUE(fixture.dashboard->highlightedScreens().empty());
    fixture.answer();
    ASSERT_EQ(fixture.dashboard->highlightedScreens().size(), 1u);
    EXPECT_EQ(fixture.dashboard->highlightedScreens().front()->name(), "Invoice");
}

// Opening a screen from the grid sends a screen route through openRoute; a screen with no barrel
// sends nothing.
TEST(DashboardViewControllerTest, OpeningAScreenWhoseProjectIsGoneDoesNothing)
{
    DashboardFixture fixture;
    fixture.answer();
    // Section 3, item 0 is Invoice.
    const auto screen = fixture.dashboard->screen({ 3, 0 });
    ASSERT_TRUE(screen);
    fixture.dashboard->openScreen(screen);
    ASSERT_EQ(fixture.opened.size(), 1u);
    EXPECT_EQ(fixture.opened.front()->destination(), Route::Destination::screen);

    // The orphan screen is never given a barrel with setBarrel, so the controller has no project
    // to route it to.
    auto orphan = Quendle::Screen::make(Identifier("x"), "Orphan", "", nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    fixture.dashboard->openScreen(orphan);
    EXPECT_EQ(fixture.opened.size(), 1u);
}

// The split view controller saves its splitter sizes in QSettings and restores them in a new
// instance.
TEST(DashboardViewControllerTest, SplitViewKeepsItsDividerUnderDashboard)
{
    // Removes the saved state from earlier runs, so the first controller starts from its defaults.
    QSettings().remove(QLatin1String(DashboardSplitViewController::splitterStateKey));
    auto project = std::make_shared<Quendle::Project>();
    DashboardViewController::Services services;
    // The fetch never completes; only the splitter matters here.
    services.fetchProject = [](const auto&, auto) { };
    {
        // The inner scope destroys this controller before the settings are read, so by then the
        // state has been written.
        DashboardSplitViewController split(project, services);
        split.view()->resize(1200, 700);
        split.view()->show();
        // Pane sizes of 1000 and 199 pixels, within the 1200-pixel-wide view.
        split.splitter()->setSizes({ 1000, 199 });
    }
    EXPECT_FALSE(QSettings().value(QLatin1String(DashboardSplitViewController::splitterStateKey)).toByteArray().isEmpty());
    DashboardSplitViewController again(project, services);
    again.view()->resize(1200, 700);
    again.view()->show();
    // The second pane comes back at 199, so the sizes are restored rather than recomputed.
    EXPECT_EQ(again.splitter()->sizes().value(1), 199);
    // Removes the state again so later tests and runs start clean.
    QSettings().remove(QLatin1String(DashboardSplitViewController::splitterStateKey));
}

// The elevator's rows are mapped back to section indices through the list the elevator was given,
// which can differ from the sections list.
TEST(DashboardViewControllerTest, ElevatorRowsMapThroughTheListItWasGiven)
{
    DashboardFixture fixture;
    fixture.answer();
    auto& dashboard = *fixture.dashboard;
    // "No Section" has a screen, so it is the elevator's first row.
    QStringList rows;
    for (const auto& section : dashboard.elevatorSections())
        rows << section->name();
    EXPECT_EQ(rows, (QStringList { "No Section", "Start", "Login", "Billing" }));
    // The controller is its own elevator delegate; the static_cast reaches that interface's
    // method.
    auto* delegate = static_cast<ElevatorViewControllerDelegate*>(&dashboard);
    // Row 1 is Start (not Login), dropped before row 3 (Billing, index 3 of the sections).
    EXPECT_TRUE(delegate->elevatorViewControllerMoveSection(1, 3));
    // Row 3 is Billing, sent to position 4, one past the last section index.
    EXPECT_TRUE(delegate->elevatorViewControllerMoveSection(3, 4));
    // Row 4 does not exist in a four-row list, and a negative row is refused the same way; neither
    // records a move.
    EXPECT_FALSE(delegate->elevatorViewControllerMoveSection(4, 0));
    EXPECT_FALSE(delegate->elevatorViewControllerMoveSection(-1, 0));
    // No parent is passed for these moves, and the recorded positions are section indices, not
    // elevator rows.
    const std::vector<DashboardFixture::Move> expected { { "Start", 3, false }, { "Billing", 4, false } };
    EXPECT_EQ(fixture.moves, expected);

    // Without screens in "No Section" the rows start at Start.
    fixture.project->sectionsByIdentifier()->at(Identifier("def"))->screenIdentifiers.clear();
    dashboard.updateContent();
    ASSERT_FALSE(dashboard.elevatorSections().empty());
    EXPECT_EQ(dashboard.elevatorSections().front()->name(), "Start");
    // Rows are now Start, Login and Billing. Row 0 (Start) goes before row 2 (Billing), which is
    // section index 3 and is recorded as position 3.
    EXPECT_TRUE(delegate->elevatorViewControllerMoveSection(0, 2));
    EXPECT_EQ(fixture.moves.back(), (DashboardFixture::Move { "Start", 3, false }));
}

// Loads the seed demo project and checks nested levels, variant groups, status tags, thumbnail
// size without a snapshot size, and the preview of a variant group.
TEST(DashboardViewControllerTest, DemoProjectShowsNestedSectionsVariantsAndStatuses)
{
    // MOXARY_FIXTURES_DIR is a compile-time string literal, joined with the relative path by
    // literal concatenation.
    const QDir seed(QStringLiteral(MOXARY_FIXTURES_DIR "/../../../tools/standin/seed/demo"));
    QFile file(seed.filePath(QStringLiteral("project.dashboard.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds a JSON array; the project is the "record" object of its first element.
    const QJsonObject record
        = QJsonDocument::fromJson(file.readAll()).array().first().toObject().value(QStringLiteral("record")).toObject();
    QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
    // Replaces the "{origin}" placeholder in the JSON with the seed folder's file URL, so snapshot
    // URLs name local files that the grab step below can load.
    json.replace("{origin}", QUrl::fromLocalFile(seed.absolutePath()).toString().toUtf8());
    auto project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(
        std::string_view(json.constData(), std::size_t(json.size())));
    ASSERT_TRUE(project);
    // Decoding leaves the section hierarchy unbuilt; this builds it from the decoded sections so
    // that level() and nesting are set.
    rebuildSectionTree(*project);

    // Ben owns the demo project.
    auto ben = std::make_shared<Quendle::User>(Identifier("5f1a00000000000000000a02"), "ben@demo.moxary.test");
    DashboardViewController::Services services;
    // Completes at once, so the controller is loaded when it is constructed.
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [ben] { return std::shared_ptr<const Quendle::User>(ben); };
    DashboardViewController dashboard(project, std::move(services));
    dashboard.view()->resize(1280, 900);
    // canArrange is checked before the view is shown and is already true here for the signed-in
    // user.
    EXPECT_TRUE(dashboard.canArrange());
    dashboard.view()->show();
    QStringList titles;
    std::vector<int> levels;
    for (const auto& section : dashboard.sections()) {
        titles << section->name();
        levels.push_back(section->level());
    }
    EXPECT_EQ(titles, (QStringList { "No Section", "Onboarding", "Sign up", "Verification", "Trips", "Checkout" }));
    // Onboarding and Trips are top-level; Sign up sits one level under Onboarding and Verification
    // two levels down.
    EXPECT_EQ(levels, (std::vector { 0, 0, 1, 2, 0, 0 }));
    // The two trip details show as one item, their group.
    const auto& trips = *dashboard.sections()[4];
    // screens counts grid items, with each variant group counted once; screensWithVariants counts
    // every screen.
    EXPECT_EQ(trips.screens.size(), 2u);
    EXPECT_EQ(trips.screensWithVariants.size(), 3u);
    // Statuses come from the status group; a screen without one has none.
    const auto screenNamed = [&](const char* name) {
        for (const auto& [identifier, screen] : *project->screensByIdentifier()) {
            if (screen->name() == name)
                return screen;
        }
        return std::shared_ptr<Quendle::Screen>();
    };
    ASSERT_TRUE(dashboard.statusTag(*screenNamed("Welcome")));
    EXPECT_EQ(dashboard.statusTag(*screenNamed("Welcome"))->name, "In review");
    EXPECT_FALSE(dashboard.statusTag(*screenNamed("Email code")));
    // A snapshot without a size still gets a finite thumbnail.
    const auto payment = dashboard.indexPaths({ screenNamed("Payment") });
    ASSERT_EQ(payment.size(), 1u);
    const auto frame = dashboard.collectionView()->collectionLayout()->attributesForItem(payment.front());
    ASSERT_TRUE(frame);
    // The expected height is a fixed sum that does not depend on the image, so a missing snapshot
    // size cannot make the item zero-sized or unbounded.
    EXPECT_EQ(frame->frame.height(), 520 + 24 + 35);
    // A variant group's item previews every screen of the group, in the group's order.
    const auto group = dashboard.indexPaths({ screenNamed("Trip detail light") });
    ASSERT_EQ(group.size(), 1u);
    // Selecting the group's single item previews all of its screens.
    dashboard.collectionView()->setSelectedIndexPaths({ group.front() });
    const auto previewed = dashboard.previewScreens();
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed[1]->name(), "Trip detail dark");
    // Clears the selection before the optional screenshots so that no item is drawn as selected.
    dashboard.collectionView()->deselectAll();

    // Screenshots are taken only when MOXARY_GRAB_DIR is set; otherwise the test ends after the
    // checks above.
    if (const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR"); !folder.isEmpty()) {
        // The pictures show the seed's images without waiting for the image caches.
        const auto grab = [&](const QString& name) {
            // Processes pending events first so the visible cells match the latest layout and
            // scroll position.
            QCoreApplication::processEvents();
            for (auto* cell : dashboard.collectionView()->visibleCells()) {
                auto* item = qobject_cast<ScreenCollectionViewItem*>(cell);
                // Cells without a screen, a version, a snapshot or a snapshot URL are skipped.
                const auto& version = item && item->screen() ? item->screen()->latestVersion() : nullptr;
                if (version && version->snapshot() && version->snapshot()->url)
                    item->itemView()->imageView()->setImage(
                        QImage(QUrl(QString::fromStdString(*version->snapshot()->url)).toLocalFile()));
            }
            dashboard.view()->grab().save(folder + name);
        };
        grab(QStringLiteral("/projectdashboard-grid.png"));
        // Scrolls to a section of the seed before taking the second picture.
        dashboard.jumpToSection(Identifier("5f1a0000000000000000de04"));
        grab(QStringLiteral("/projectdashboard-trips.png"));
    }
}

// Collapsing hides the nested sections and empties the collapsed one. The state is saved per
// project and read back by later rebuilds.
TEST(DashboardViewControllerTest, CollapsingHidesSubsectionsAndIsRememberedForTheProject)
{
    using Source = DashboardViewController::SectionToggleSource;
    DashboardFixture fixture;
    fixture.answer();
    auto& dashboard = *fixture.dashboard;
    // Start (position 1) holds Login: collapsing it hides Login and keeps Start with no items.
    dashboard.collapseSections({ 1, 7 }, Source::sectionLine);
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    EXPECT_EQ(dashboard.collectionView()->numberOfSections(), 3);
    // Start remains as a section in the grid, with no items.
    EXPECT_EQ(dashboard.collectionView()->numberOfItems(1), 0);
    // A rebuild reads the remembered state; "No Section" cannot be collapsed.
    dashboard.collapseSections({ 0 }, Source::sectionLine);
    dashboard.updateContent();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    // The flag on Start is read back from the remembered state after the rebuild.
    EXPECT_TRUE(dashboard.sections()[1]->isCollapsed);

    // Expand all reaches nested collapsed sections too.
    dashboard.collapseSections({ 2 }, Source::sectionLine);
    // Source::silent expands in the same way as sectionLine, as the titles show.
    dashboard.expandSections({ 1 }, Source::silent);
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Billing" }));
    // Collapsing all sections leaves the top-level ones listed and hides Login again.
    dashboard.collapseAllSections();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    dashboard.expandAllSections();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Billing" }));
    // The rebuild reads the remembered state, so this loop checks that expand-all cleared every
    // section's saved collapse, including any nested one, not just the current flags.
    dashboard.updateContent();
    for (const auto& section : dashboard.sections())
        EXPECT_FALSE(section->isCollapsed) << section->name().toStdString();
}

// Model notifications arriving together cause one deferred rebuild, and none before the project
// has loaded.
TEST(DashboardViewControllerTest, ModelChangesRebuildOnceOnTheNextTurn)
{
    DashboardFixture fixture;
    int updates = 0;
    // Counts contentDidUpdate signals emitted by the fixture's controller.
    QObject::connect(fixture.dashboard.get(), &DashboardViewController::contentDidUpdate, [&] { ++updates; });
    // Nothing rebuilds before the project is loaded.
    NotificationCenter::defaultCenter().post(ScreenNotification::screenDidChange, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 0);
    fixture.answer();
    // Loading may itself emit contentDidUpdate, so the counter is reset before the notifications
    // under test.
    updates = 0;
    fixture.project->sectionsByIdentifier()->at(Identifier("bill"))->name = "Invoices";
    NotificationCenter::defaultCenter().post(ScreenNotification::sectionDidChange, nullptr);
    NotificationCenter::defaultCenter().post(ScreenNotification::screenDidChange, nullptr);
    // Right after the two posts nothing has rebuilt yet: the rebuild waits for the event loop.
    EXPECT_EQ(updates, 0);
    QCoreApplication::processEvents();
    // Two notifications are coalesced into a single rebuild.
    EXPECT_EQ(updates, 1);
    // Billing is last, and the rebuild picked up its new name from the project.
    EXPECT_EQ(fixture.visibleTitles().last(), "Invoices");
}

// A new name moves a screen only in a grid sorted or searched by name; otherwise its shown item
// takes the name without a rebuild of the grid.
TEST(DashboardViewControllerTest, ARenameRebuildsOnlyAGridSortedOrSearchedByName)
{
    // The same rename is checked in each order: by sections, sorted by name, and filtered by a
    // search.
    enum class Order { sections, name, searched };
    for (const Order order : { Order::sections, Order::name, Order::searched }) {
        // Labels any failure with the order's numeric value.
        SCOPED_TRACE(int(order));
        DashboardFixture fixture;
        // Splash shows its name only with a snapshot.
        auto screens = *fixture.project->screensByIdentifier();
        auto snapshot = Quendle::Snapshot::make(Identifier("snap"), { 1440, 900 }, "https://images.moxary.test/splash.png",
            2.0, std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr,
            std::nullopt);
        auto splash = Quendle::Screen::make(Identifier("s0"), "Splash", "",
            Quendle::Version::make(Identifier("v0"), snapshot, Quendle::Date {}), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // The new screen needs the project as its barrel, like the screens the tree builder made.
        splash->setBarrel(fixture.project);
        screens[Identifier("s0")] = splash;
        fixture.project->setScreensByIdentifier(std::move(screens));
        // Answered only after the map is replaced, so the first load already has the new Splash.
        fixture.answer();
        auto& dashboard = *fixture.dashboard;
        // Room for every item of the three sections.
        dashboard.view()->resize(1000, 2400);
        if (order == Order::name)
            dashboard.headerViewController()->didChooseSortingMenuItem(2);
        if (order == Order::searched) {
            // The query "s" matches "Splash". "Welcome" has no "s", so after the rename the screen
            // drops out and no index path is found.
            dashboard.headerViewController()->searchTextField()->setText(QStringLiteral("s"));
            dashboard.headerViewController()->invokeDidSearch();
        }
        QCoreApplication::processEvents();
        auto* grid = dashboard.collectionView();
        grid->layoutIfNeeded();
        const auto sectionsBefore = dashboard.visibleSections();
        int updates = 0;
        QObject::connect(&dashboard, &DashboardViewController::contentDidUpdate, [&] { ++updates; });

        // Renames through the model helper, which posts its change through the given notification
        // center.
        ASSERT_TRUE(setName(*fixture.project, *splash, "Welcome", NotificationCenter::defaultCenter()));
        QCoreApplication::processEvents();

        // Only the name-dependent orders rebuild, once; the sections order updates the shown item
        // in place.
        EXPECT_EQ(updates, order == Order::sections ? 0 : 1);
        // Without a rebuild, the visible sections compare equal to those taken before the rename.
        EXPECT_EQ(dashboard.visibleSections() == sectionsBefore, order == Order::sections);
        const auto paths = dashboard.indexPaths({ splash });
        ASSERT_EQ(paths.size(), order == Order::searched ? 0u : 1u);
        // In the searched order the renamed screen is no longer shown, so there is no cell to
        // check.
        if (paths.empty())
            continue;
        grid->layoutIfNeeded();
        // The cell for the screen's path shows the new name, whether by rebuild or in-place
        // update.
        auto* item = qobject_cast<ScreenCollectionViewItem*>(grid->cellForItem(paths.front()));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->itemView()->nameLabel()->fullText(), "Welcome");
    }
}

// Return, slash and space act on the selected screen, Ctrl+F goes to search, and space also closes
// an open preview.
TEST(DashboardViewControllerTest, GridKeysOpenPreviewAndSearch)
{
    DashboardFixture fixture;
    std::vector<QUrl> urls;
    std::vector<QString> previewed;
    bool previewVisible = false;
    DashboardViewController::Services services;
    // The fixture's own dashboard stays unloaded; this second controller on the same project loads
    // at construction.
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
    services.openRoute = [&](const std::shared_ptr<Route>& route) { fixture.opened.push_back(route); };
    services.openURL = [&](const QUrl& url) { urls.push_back(url); };
    // The preview's visibility lives in previewVisible, which showPreview sets and closePreview
    // clears.
    services.isPreviewVisible = [&] { return previewVisible; };
    services.showPreview = [&](const auto& screens) {
        previewVisible = true;
        for (const auto& screen : screens)
            previewed.push_back(QString::fromStdString(screen->name()));
    };
    services.closePreview = [&] { previewVisible = false; };
    DashboardViewController dashboard(fixture.project, std::move(services));
    dashboard.view()->resize(1000, 800);

    // Nothing selected: the keys are left to the grid.
    for (int key : { int(Qt::Key_Return), int(Qt::Key_Slash), int(Qt::Key_Space) })
        EXPECT_FALSE(dashboard.handleGridKey(key, Qt::NoModifier)) << key;
    // Ctrl+F is handled only with exactly the Control modifier; plain F and Ctrl+Shift+F are not.
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_F, Qt::ControlModifier));
    EXPECT_FALSE(dashboard.handleGridKey(Qt::Key_F, Qt::NoModifier));
    EXPECT_FALSE(dashboard.handleGridKey(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));

    // Section 3, item 0 is Invoice, screen "s2".
    dashboard.collectionView()->setSelectedIndexPaths({ { 3, 0 } });
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Return, Qt::NoModifier));
    ASSERT_EQ(fixture.opened.size(), 1u);
    EXPECT_EQ(fixture.opened.back()->screenIdentifier, "s2");
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Slash, Qt::NoModifier));
    ASSERT_EQ(urls.size(), 1u);
    // Slash opens a URL through openURL whose path ends in "/stage".
    EXPECT_TRUE(urls.front().path().endsWith("/stage")) << urls.front().toString().toStdString();
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    // The preview shows only the selected screen.
    EXPECT_EQ(previewed, std::vector<QString> { "Invoice" });
    // Space closes an open preview, whatever is selected.
    dashboard.collectionView()->deselectAll();
    // With no selection, space is still handled because a preview is visible, and it closes that
    // preview.
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(previewVisible);
}

// The background menu offers collapse or expand for all sections and a Jump To submenu of the
// sections with headers.
TEST(DashboardViewControllerTest, BackgroundMenuCollapsesExpandsAndJumps)
{
    DashboardFixture fixture;
    // Renamed before loading, so the menu shows the new name.
    fixture.project->sectionsByIdentifier()->at(Identifier("bill"))->name = "R&D";
    fixture.answer();
    auto& dashboard = *fixture.dashboard;
    // Flattens menu items into titles. Submenu entries are prefixed with "> ", and every submenu
    // entry is expected to be a plain item.
    const auto titles = [](const std::vector<MenuItem>& items) {
        QStringList list;
        for (const auto& item : items) {
            if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
                list << entry->title;
            else if (const auto* menu = std::get_if<MenuItem::Menu>(&item.value())) {
                list << menu->title;
                for (const auto& sub : menu->menuItems)
                    list << "> " + std::get<MenuItem::Item>(sub.value()).title;
            }
        }
        return list;
    };
    auto menu = dashboard.backgroundMenu();
    EXPECT_EQ(titles(menu.items),
        (QStringList { "Collapse All Sections", "Jump To", "> Start", ">   Login", "> R&&D" }));
    // actions run parallel to items: action 0 belongs to the first item, collapse all.
    menu.actions[0](std::nullopt);
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "R&D" }));
    menu = dashboard.backgroundMenu();
    // Once every section is collapsed, the first item becomes its opposite.
    ASSERT_EQ(titles(menu.items).first(), "Expand All Sections");
    // Jumping to Login opens the collapsed Start above it.
    menu.actions[1](1);
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "R&D" }));
    // Clears the remembered collapse state so it does not carry into later tests.
    dashboard.expandAllSections();
}

// The screen context menu adjusts the selection to the clicked screen and lists its entries by the
// signed-in user's member role.
TEST(DashboardViewControllerTest, ScreenMenuFollowsSelectionAndRole)
{
    DashboardFixture fixture;
    auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
    // Starts with no role; the same user is given owner further down.
    std::optional<Quendle::BarrelMember::Role> role;
    std::vector<std::pair<QStringList, QString>> moved;
    DashboardViewController::Services services;
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [&] { return std::shared_ptr<const Quendle::User>(user); };
    // Records the moved screens' names and the target section's name; the index and the last
    // argument are ignored.
    services.moveProjectScreens = [&](const auto& screens, const auto& section, int, auto) {
        QStringList names;
        for (const auto& screen : screens)
            names << QString::fromStdString(screen->name());
        moved.emplace_back(names, QString::fromStdString(section->name));
    };
    DashboardViewController dashboard(fixture.project, std::move(services));
    dashboard.view()->resize(1000, 800);
    // Top-level titles only: a submenu contributes its own title, not its entries.
    const auto titles = [](const std::vector<MenuItem>& items) {
        QStringList list;
        for (const auto& item : items) {
            if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
                list << entry->title;
            else if (const auto* menu = std::get_if<MenuItem::Menu>(&item.value()))
                list << menu->title;
        }
        return list;
    };
    const auto splash = dashboard.screen({ 0, 0 });
    const auto invoice = dashboard.screen({ 3, 0 });
    // A reader without a role: links and stage mode only.
    fixture.project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt) });
    dashboard.collectionView()->setSelectedIndexPaths({ { 0, 0 }, { 2, 0 } });
    // Invoice is not among the selected Splash and Sign in, so opening its menu replaces the
    // selection.
    auto menu = dashboard.screenMenu(invoice);
    // The clicked screen was not selected: it is now the selection, alone.
    EXPECT_EQ(dashboard.selectedScreens(), std::vector { invoice });
    // With one screen, the link entries use the singular wording.
    EXPECT_EQ(titles(menu.items),
        (QStringList { "Copy Screen Web Link", "Copy Screen App URI", "View in Stage Mode", "Download Screen Image" }));
    // With argument true the link list matches the screen route's URL for Invoice.
    EXPECT_EQ(dashboard.selectedScreenLinks(true), QStringList { Route::screen("p1", "s2")->url() });

    // An owner may move them; the section holding the selection is checked.
    role = Quendle::BarrelMember::Role::owner;
    fixture.project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt) });
    // Splash and Invoice selected; clicking Splash keeps both, so the entries use plural wording.
    dashboard.collectionView()->setSelectedIndexPaths({ { 0, 0 }, { 3, 0 } });
    menu = dashboard.screenMenu(splash);
    EXPECT_EQ(titles(menu.items),
        (QStringList { "Copy Screen Web Links", "Copy Screen App URIs", "Manage Tags…", "Set as Screen Variants", "Create Section",
            "Create Subsection", "Add to Flow", "Move Screens to Section…", "Move Screens to Project…",
            "Download Screen Images", "Delete Screen" }));
    // The move-to-section entry is the only submenu among the items, so the first Menu found is
    // that entry.
    const auto moveAt = std::find_if(menu.items.cbegin(), menu.items.cend(),
        [](const MenuItem& item) { return std::holds_alternative<MenuItem::Menu>(item.value()); });
    ASSERT_NE(moveAt, menu.items.cend());
    const auto& move = std::get<MenuItem::Menu>(moveAt->value());
    ASSERT_EQ(move.menuItems.size(), 3u);
    // The third of the three sections offered is checked.
    EXPECT_TRUE(std::get<MenuItem::Item>(move.menuItems[2].value()).isSelected);
    // The action at the submenu's position, given 0, moves the whole selection to the submenu's
    // first entry. The recorded call shows that entry to be Start.
    menu.actions[std::size_t(moveAt - menu.items.cbegin())](0);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().first, (QStringList { "Splash", "Invoice" }));
    EXPECT_EQ(moved.front().second, "Start");
}

// A section route expands the collapsed parent of its target section so that the target becomes
// visible.
TEST(DashboardViewControllerTest, SectionRouteOpensTheCollapsedSectionsAboveIt)
{
    DashboardFixture fixture;
    fixture.answer();
    fixture.dashboard->collapseSections({ 1 }, DashboardViewController::SectionToggleSource::sectionLine);
    // Login is reached by its section identifier, not its name.
    fixture.dashboard->route(Route::projectWithSection("p1", QStringLiteral("login")));
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Billing" }));
}

// Dragging screens exports them as mime data. A drop onto an item becomes a drop before it and
// moves the screens into that item's section at that index.
TEST(DashboardViewControllerTest, DraggedScreensMoveBeforeTheTargetInItsSection)
{
    DashboardFixture fixture;
    auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
    // A member with the user role, so arranging is allowed.
    fixture.project->setMembers({ std::make_shared<Quendle::BarrelMember>(
        user, Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt) });
    std::vector<std::tuple<QStringList, QString, int>> moved;
    DashboardViewController::Services services;
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [&] { return std::shared_ptr<const Quendle::User>(user); };
    // Records the names, the target section's name and the index; the last argument is ignored.
    services.moveProjectScreens = [&](const auto& screens, const auto& section, int index, auto) {
        QStringList names;
        for (const auto& screen : screens)
            names << QString::fromStdString(screen->name());
        moved.emplace_back(names, QString::fromStdString(section->name), index);
    };
    DashboardViewController dashboard(fixture.project, std::move(services));
    dashboard.view()->resize(1000, 800);
    auto& grid = *dashboard.collectionView();
    auto* delegate = grid.delegate();
    ASSERT_TRUE(delegate);

    // The delegate returns a raw pointer; unique_ptr takes ownership of it.
    std::unique_ptr<QMimeData> data(delegate->mimeDataForItems(grid, { { 3, 0 } }));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(DashboardViewController::screenPasteboardType()));
    // Besides the screen pasteboard type, the data carries one URL for the one dragged screen.
    EXPECT_EQ(data->urls().size(), 1);
    // Onto a screen becomes before it; the move lands in the target's section at its place.
    CollectionViewDelegate::DropTarget target { { 2, 0 }, CollectionViewDelegate::DropTarget::Position::on };
    // validateDrop takes the target by reference and rewrites its position from on to before.
    EXPECT_EQ(delegate->validateDrop(grid, data.get(), target), Qt::MoveAction);
    EXPECT_EQ(target.position, CollectionViewDelegate::DropTarget::Position::before);
    // Before Login's item 0 (Sign in), recorded as index 0 in Login.
    EXPECT_TRUE(delegate->acceptDrop(grid, data.get(), target, Qt::MoveAction));
    // Before {2, 1}, one past Login's last item, recorded as index 1.
    EXPECT_TRUE(delegate->acceptDrop(grid, data.get(), { { 2, 1 }, target.position }, Qt::MoveAction));
    const std::vector<std::tuple<QStringList, QString, int>> expected { { { "Invoice" }, "Login", 0 },
        { { "Invoice" }, "Login", 1 } };
    EXPECT_EQ(moved, expected);
    // Foreign data is refused; while a search narrows the grid nothing is dragged.
    QMimeData foreign;
    foreign.setText("x");
    // Data without the screen pasteboard type is not accepted for a drop.
    EXPECT_EQ(delegate->validateDrop(grid, &foreign, target), Qt::IgnoreAction);
    dashboard.headerViewController()->loadViewIfNeeded();
    QTest::keyClicks(dashboard.headerViewController()->searchTextField(), "inv");
    dashboard.headerViewController()->invokeDidSearch();
    // With a search active the delegate gives no drag data, so no move can start.
    EXPECT_FALSE(delegate->mimeDataForItems(grid, { { 0, 0 } }));
}

// Each distinct search and each sorting choice sends one analytics event; a repeat of the same
// trimmed text and the cleared field send none.
TEST(DashboardViewControllerTest, SearchesAndSortingsAreTrackedOncePerChoice)
{
    // The recording client keeps every sent event in its events list for the checks below.
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    DashboardFixture fixture;
    fixture.answer();
    auto* header = fixture.dashboard->headerViewController();
    header->loadViewIfNeeded();
    auto* field = header->searchTextField();
    // Drops events from loading and setup, so only the search and sorting events are counted.
    analytics->events.clear();
    QTest::keyClicks(field, "sign");
    header->invokeDidSearch();
    QTest::keyClicks(field, " ");
    header->invokeDidSearch(); // trimmed to the same text
    field->clear();
    // Clearing the field ends the search; the final count of two shows it sends nothing.
    header->invokeDidSearch();
    // The header's second own kind: last update.
    header->didChooseSortingMenuItem(1);
    QStringList names;
    for (const auto& event : analytics->events)
        names << event.name;
    ASSERT_EQ(names.size(), 2);
    // "sign" matches Sign in, so the search event records a result.
    EXPECT_EQ(analytics->events[0].properties.value("Has Result"), true);
    EXPECT_EQ(names[1], "Sorted screens");
    // Sorting item 1 is reported with the type "Last Updated".
    EXPECT_EQ(analytics->events[1].properties.value("Type"), "Last Updated");
    Tracker::setSendsEvents(false);
    // Resets the global tracker so later tests send nothing to this client.
    Tracker::setClient(nullptr);
}

// An empty project of a workspace shows the empty-state preview only to a member with the
// developer profession and no role; the header stays hidden in every case.
TEST(DashboardViewControllerTest, AnEmptyWorkspaceProjectShowsThePreviewToMembersWhoDoNotDesign)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("5f1a0000000000000000ee01");
    // Empty maps, not unset ones, so the project counts as loaded with nothing in it.
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {});
    project->setSectionsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {});
    const auto workspace = BarrelSource::organization(Identifier("5f1a0000000000000000ee09"));
    // Registers the project as fetched for this workspace source, making it a workspace project.
    BarrelController::shared().applyFetchedProjects(workspace, { project });
    auto user = std::make_shared<Quendle::User>(Identifier("u1"), "dev@example.test");
    // Each case sets the user's profession and member role and gives whether the preview is
    // expected.
    const struct
    {
        std::optional<Quendle::User::Profession> profession;
        std::optional<Quendle::BarrelMember::Role> role;
        bool preview;
    } cases[] = {
        { Quendle::User::Profession::developer, std::nullopt, true },
        { Quendle::User::Profession::designer, std::nullopt, false },
        { std::nullopt, std::nullopt, false },
        { Quendle::User::Profession::developer, Quendle::BarrelMember::Role::user, false },
    };
    for (const auto& c : cases) {
        user->profession = c.profession;
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, c.role, std::nullopt, std::nullopt) });
        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [&] { return std::shared_ptr<const Quendle::User>(user); };
        // A new controller per case, so each one reads the case's profession and role when it
        // loads.
        DashboardViewController dashboard(project, std::move(services));
        dashboard.view()->resize(1000, 800);
        EXPECT_EQ(dashboard.emptyStatePreviewView()->isVisibleTo(dashboard.view()), c.preview);
        // A screenshot is saved only for the case showing the preview, and only when
        // MOXARY_GRAB_DIR is set.
        if (const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR"); !folder.isEmpty() && c.preview)
            dashboard.view()->grab().save(folder + QStringLiteral("/projectdashboard-preview.png"));
        EXPECT_FALSE(dashboard.headerViewController()->view()->isVisibleTo(dashboard.view()));
    }
    // Removes the workspace's projects so the registration does not reach later tests.
    BarrelController::shared().applyFetchedProjects(workspace, {});
}

// Adding a section to a flow sends the screens of the section and of its subsections and marks the
// section as loading until the service answers.
TEST(DashboardViewControllerTest, ASectionsScreensAndItsSubsectionsGoToAFlow)
{
    DashboardFixture fixture;
    std::vector<std::pair<QStringList, bool>> added;
    DashboardViewController::Services::FetchCompletion finish;
    DashboardViewController::Services services;
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
    // Records the screen names and whether a flow was given, and keeps the completion to call
    // later.
    services.addScreensToFlow = [&](const auto& screens, const auto& flow, auto completion) {
        QStringList names;
        for (const auto& screen : screens)
            names << QString::fromStdString(screen->name());
        added.emplace_back(names, flow != nullptr);
        finish = std::move(completion);
    };
    DashboardViewController dashboard(fixture.project, std::move(services));
    dashboard.view()->resize(1000, 800);
    // Sections index 1 is Start, which holds no screens of its own.
    const auto start = dashboard.sections()[1];
    ASSERT_EQ(start->name(), "Start");
    dashboard.addSectionScreensToFlow(start, nullptr);
    ASSERT_EQ(added.size(), 1u);
    // Sign in comes from Login, nested under Start.
    EXPECT_EQ(added.front().first, QStringList { "Sign in" });
    // A null flow is passed through to the service unchanged.
    EXPECT_FALSE(added.front().second);
    EXPECT_EQ(start->flowStatus, DashboardSection::FlowStatus::loading);
    // The answer rebuilds the sections from the project.
    finish(std::nullopt);
    // The completion rebuilds the sections, so the check reads a fresh sections list rather than
    // the old start pointer.
    EXPECT_NE(dashboard.sections()[1]->flowStatus, DashboardSection::FlowStatus::loading);
}

// A screen route expands the collapsed section holding the screen and makes that screen the only
// selection.
TEST(DashboardViewControllerTest, AScreenRouteSelectsTheScreenInItsCollapsedSection)
{
    DashboardFixture fixture;
    fixture.answer();
    auto& dashboard = *fixture.dashboard;
    dashboard.collapseSections({ 1 }, DashboardViewController::SectionToggleSource::sectionLine);
    // Screen "s1" is Sign in, in Login under the collapsed Start.
    const auto route = Route::screen("p1", "s1");
    EXPECT_TRUE(dashboard.canRoute(*route));
    dashboard.route(route);
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Billing" }));
    ASSERT_EQ(dashboard.selectedScreens().size(), 1u);
    EXPECT_EQ(dashboard.selectedScreens().front()->name(), "Sign in");
    // A screen the project does not have changes nothing.
    dashboard.route(Route::screen("p1", "gone"));
    // An unknown screen identifier leaves the earlier selection in place.
    EXPECT_EQ(dashboard.selectedScreens().size(), 1u);
}

// Collapse bars appear for sections with a header, stretch alongside their nested sections, and
// are not shown when the grid is sorted by name.
TEST(DashboardViewControllerTest, CollapseBarsFollowTheSectionsOnlyInTheProjectsOrder)
{
    DashboardFixture fixture;
    fixture.answer();
    auto& dashboard = *fixture.dashboard;
    auto* layout = dashboard.collectionView()->collectionLayout();
    // Collects the section numbers of collapse indicator attributes within rect, sorted so the
    // order the layout returns them in does not matter.
    const auto bars = [&](const QRectF& rect) {
        std::vector<int> sections;
        for (const auto& attributes : layout->attributesInRect(rect)) {
            if (attributes.kind == CollectionElementKind::sectionCollapseIndicator)
                sections.push_back(attributes.indexPath.section);
        }
        std::sort(sections.begin(), sections.end());
        return sections;
    };
    // A rect covering the whole content height.
    const QRectF all(0, 0, 1000, layout->contentSize().height());
    // "No Section" has no header and so no bar.
    EXPECT_EQ(bars(all), (std::vector { 1, 2, 3 }));
    // Only Login's screen in view: Start's bar still runs beside it.
    const auto login = layout->attributesForItem({ 2, 0 });
    ASSERT_TRUE(login);
    // Shrinking Login's item frame by 10 pixels at top and bottom keeps neighbouring rows out of
    // the rect. Both Start's bar and Login's own bar still cross it.
    EXPECT_EQ(bars(login->frame.adjusted(0, 10, 0, -10)), (std::vector { 1, 2 }));
    // Sorting item 2 sorts by name; the grid then shows no collapse bars.
    dashboard.headerViewController()->didChooseSortingMenuItem(2); // by name
    EXPECT_TRUE(bars(QRectF(0, 0, 1000, layout->contentSize().height())).empty());
}
