/*
 * Checks how the dashboard reacts to routes and to the elevator: tag filters in project links,
 * highlighted screens, section links, screen links and the analytics event sent on a section jump.
 * The fixture builds a nested section tree with ProjectTreeBuilder, makes the signed-in user its
 * owner, expands every section in the shared preferences and shows the dashboard. Its helpers read
 * the visible section titles, the screens shown, the highlighted screens, find a section record by
 * name, collapse a section and type a search. RecordedAnalytics installs a recording analytics
 * client on Tracker for as long as it lives.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardSectionHeaderView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ProjectTreeBuilder.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;

namespace {

// "No Section" (Splash), Start (Home, tagged Draft) > Login (Sign in) > Deep (Code), Billing
// (Invoice, tagged Final); owned by the signed-in user.
struct RoutingFixture
{
    RoutingFixture()
    {
        project->identifier = Identifier("p1");
        // The tags are registered before the tree so screens can refer to them by identifier.
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> tags;
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>> { { "t1", "Draft" }, { "t2", "Final" } })
            tags.emplace(Identifier(id), std::make_shared<Quendle::Tag>(Identifier(id), name, std::nullopt, nullptr));
        project->setTagsByIdentifier(std::move(tags));
        ProjectTreeBuilder tree(project);
        tree.screen("s0", "Splash");
        // The fourth argument lists tag identifiers, so Home carries t1 (Draft).
        tree.screen("s1", "Home", nullptr, { "t1" });
        tree.screen("s2", "Sign in");
        tree.screen("s3", "Code");
        tree.screen("s4", "Invoice", nullptr, { "t2" });
        // Arguments are identifier, name, screen identifiers, child section identifiers and, for
        // nested ones, the parent's identifier.
        tree.section("def", "Default", { "s0" }, {});
        tree.section("start", "Start", { "s1" }, { "login" });
        // Login is a child of Start and Deep a child of Login, giving three levels.
        tree.section("login", "Login", { "s2" }, { "deep" }, "start");
        tree.section("deep", "Deep", { "s3" }, {}, "login");
        tree.section("bill", "Billing", { "s4" }, {});
        // Only def, start and bill are roots; Login and Deep appear only through their parents.
        tree.finish({ "def", "start", "bill" });
        auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
        // The same user object is returned by signedInUser, so the dashboard sees an owner signed
        // in.
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        // Expands every section that can be collapsed through the shared per-barrel preferences.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "start", "login", "deep", "bill" }, preferencesBarrel(*project));

        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [user] { return std::shared_ptr<const Quendle::User>(user); };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1100, 900);
        dashboard->view()->show();
        dashboard->collectionView()->layoutIfNeeded();
    }

    // Takes visibleSections, which leaves out sections inside a collapsed one, as the expectation
    // at 303 shows.
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (const auto& section : dashboard->visibleSections())
            titles << section->name();
        return titles;
    }

    // Walks sections() in order and flattens each one's screens, so the result reflects search and
    // tag filters.
    QStringList shownScreens() const
    {
        QStringList names;
        for (const auto& section : dashboard->sections())
            for (const auto& screen : section->screens)
                names << QString::fromStdString(screen->name());
        return names;
    }

    QStringList highlighted() const
    {
        QStringList names;
        for (const auto& screen : dashboard->highlightedScreens())
            names << QString::fromStdString(screen->name());
        return names;
    }

    // Returns the first section whose name matches exactly, or null when none does.
    std::shared_ptr<DashboardSection> record(const char* name) const
    {
        for (const auto& section : dashboard->sections())
            if (section->name() == QLatin1String(name))
                return section;
        return nullptr;
    }

    // A failed ASSERT in this void helper returns only from the helper, not from the calling test.
    // The section must be visible to have an index.
    void collapse(const char* name)
    {
        const auto section = record(name);
        ASSERT_TRUE(section);
        const auto index = dashboard->visibleSectionIndex(*section);
        ASSERT_TRUE(index);
        // The silent source is used for every collapse done by these tests.
        dashboard->collapseSections({ *index }, DashboardViewController::SectionToggleSource::silent);
    }

    void search(const char* text)
    {
        auto* header = dashboard->headerViewController();
        // The header's view is loaded before its search field is used.
        header->loadViewIfNeeded();
        QTest::keyClicks(header->searchTextField(), text);
        // Typing alone does not apply the search; invokeDidSearch does.
        header->invokeDidSearch();
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
};

// Sending is switched on with the client installed and off again on destruction, so events are
// recorded only while an instance lives.
struct RecordedAnalytics
{
    RecordedAnalytics()
    {
        Tracker::setClient(client);
        Tracker::setSendsEvents(true);
    }
    ~RecordedAnalytics()
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }
    // Keeps the recorded events with exactly this name, in the order they were sent.
    std::vector<RecordingAnalyticsClient::Event> named(const QString& name) const
    {
        std::vector<RecordingAnalyticsClient::Event> found;
        for (const auto& event : client->events)
            if (event.name == name)
                found.push_back(event);
        return found;
    }
    std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
};

} // namespace

TEST(DashboardRoutingTest, AProjectLinkShowsItsTagsOverTheUnsortedUnsearchedGrid)
{
    struct Case
    {
        const char* name;
        std::optional<QStringList> tagIdentifiers;
        std::optional<QStringList> tagNames;
        QStringList shown;
    };
    // All five screens in the order sections() gives them: root order, with each nested section
    // after its parent.
    const QStringList everything { "Splash", "Home", "Sign in", "Code", "Invoice" };
    // Tag identifiers are checked first and unknown ones ignored; names are used only without
    // identifiers and compare case-sensitively; with neither, nothing is filtered.
    const Case cases[] = {
        { "identifiers, an unknown one dropped", QStringList { "t1", "nope" }, std::nullopt, { "Home" } },
        { "names", std::nullopt, QStringList { "Final" }, { "Invoice" } },
        { "names compare exactly", std::nullopt, QStringList { "final" }, everything },
        { "identifiers win over names", QStringList { "t1" }, QStringList { "Final" }, { "Home" } },
        { "neither clears the filter", std::nullopt, std::nullopt, everything },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so the search and sorting set in an earlier case do not carry
        // over.
        RoutingFixture fixture;
        // What the user had chosen before the link arrived goes.
        fixture.search("inv");
        // Menu index 2 is the name sorting (A-Z), which the route must reset to sections.
        fixture.dashboard->headerViewController()->didChooseSortingMenuItem(2);
        // The arguments are project identifier, highlighted screens and tag identifiers; tag names
        // are set on the route directly.
        auto route = Route::project("p1", std::nullopt, c.tagIdentifiers);
        route->tags = c.tagNames;
        fixture.dashboard->route(route);
        EXPECT_TRUE(fixture.dashboard->query().isEmpty());
        EXPECT_EQ(fixture.dashboard->headerViewController()->selectedSortingKind().kind(),
            HeaderViewController::SortingKind::Kind::sections);
        EXPECT_EQ(fixture.shownScreens(), c.shown);
    }
}

TEST(DashboardRoutingTest, HighlightedScreensOpenTheirCollapsedSectionButNotAHiddenOne)
{
    RoutingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    // Invoice lives in Billing, collapsed here; highlighting it opens Billing.
    fixture.collapse("Billing");
    dashboard.route(Route::project("p1", QStringList { "s4" }));
    EXPECT_EQ(fixture.highlighted(), QStringList { "Invoice" });
    EXPECT_FALSE(fixture.record("Billing")->isCollapsed);

    // Code lies in Deep, hidden inside the collapsed Start: neither highlighted nor revealed.
    fixture.collapse("Start");
    dashboard.route(Route::project("p1", QStringList { "s3" }));
    EXPECT_TRUE(fixture.highlighted().isEmpty());
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    // Home is in Start itself, which opens for it; Code was hidden when the link was read.
    dashboard.route(Route::project("p1", QStringList { "s3", "s1" }));
    EXPECT_EQ(fixture.highlighted(), QStringList { "Home" });
    EXPECT_FALSE(fixture.record("Start")->isCollapsed);

    // A link without screens clears the highlight.
    dashboard.route(Route::project("p1"));
    EXPECT_TRUE(fixture.highlighted().isEmpty());
}

TEST(DashboardRoutingTest, ASectionLinkWinsOverScreensUnlessItNamesNoSection)
{
    RoutingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    // Home is highlighted first so the next link can show whether it replaces that highlight.
    dashboard.route(Route::project("p1", QStringList { "s1" }));
    ASSERT_EQ(fixture.highlighted(), QStringList { "Home" });

    // A route naming a known section ignores its highlighted screens, so Home stays highlighted.
    auto both = Route::projectWithSection("p1", QStringLiteral("bill"));
    both->highlightedScreenIdentifiers = QStringList { "s4" };
    dashboard.route(both);
    EXPECT_EQ(fixture.highlighted(), QStringList { "Home" });

    // An unknown section identifier makes the route fall back to its screens, highlighting
    // Invoice.
    auto unknown = Route::projectWithSection("p1", QStringLiteral("nope"));
    unknown->highlightedScreenIdentifiers = QStringList { "s4" };
    dashboard.route(unknown);
    EXPECT_EQ(fixture.highlighted(), QStringList { "Invoice" });
}

TEST(DashboardRoutingTest, TheElevatorOpensAHiddenSectionBringsItsHeaderUpAndReportsTheJump)
{
    RecordedAnalytics analytics;
    RoutingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    // The dashboard is called through its elevator delegate interface as the elevator would call
    // it.
    auto* delegate = static_cast<ElevatorViewControllerDelegate*>(&dashboard);
    fixture.collapse("Start");
    ASSERT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));

    // Selecting Deep while Start is collapsed opens both Start and Login, so all three appear.
    delegate->elevatorViewControllerDidSelectSection(*fixture.record("Deep"));
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));
    // Deep is index 3 in the visible order (No Section, Start, Login, Deep); its header
    // highlighting can start later, hence the wait.
    ASSERT_TRUE(waitUntil([&] {
        auto* header = dashboard.sectionHeaderView(3);
        return header && header->isHighlighting();
    }));
    // The collapsed sections it opened are remembered open.
    EXPECT_FALSE(BarrelPreferencesController::shared()
                     .collapsedSectionIdentifiers(preferencesBarrel(*fixture.project))
                     .contains("start"));

    struct Case
    {
        const char* name;
        int sortingMenuIndex;
        const char* record;
        QString sortedBy;
        QVariant level;
    };
    // Level is the section's depth, L3 for Deep and L1 for a root; name sorting groups by a letter
    // and sends no level at all.
    const Case cases[] = {
        { "a subsection of a subsection", 0, "Deep", "Sections", QStringLiteral("L3") },
        { "a top-level section", 0, "Billing", "Sections", QStringLiteral("L1") },
        // "No Section" is the project's first root section.
        { "no section", 0, "No Section", "Sections", QStringLiteral("L1") },
        { "a group of the name sorting", 2, "H", "A-Z", QVariant() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sorting is chosen before events are cleared, so only the jump's event is counted.
        dashboard.headerViewController()->didChooseSortingMenuItem(c.sortingMenuIndex);
        analytics.client->events.clear();
        const auto record = fixture.record(c.record);
        ASSERT_TRUE(record);
        delegate->elevatorViewControllerDidSelectSection(*record);
        const auto events = analytics.named(QStringLiteral("Navigated to screen section"));
        // Exactly one navigation event per jump.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events.front().properties.value("Sorted By").toString(), c.sortedBy);
        EXPECT_EQ(events.front().properties.value("Level"), c.level);
    }
}

TEST(DashboardRoutingTest, AScreenLinkClearsWhatHidesTheScreenAndSelectsIt)
{
    struct Case
    {
        const char* name;
        const char* search;
        bool collapseStart;
        bool sortByName;
    };
    // Each case hides Code in a different way, by a search, by collapsing Start, by both, or only
    // sorts by name.
    const Case cases[] = {
        { "hidden by the search", "inv", false, false },
        { "in a section inside a collapsed one", "", true, false },
        { "hidden by search and a collapsed section", "inv", true, false },
        { "sorted by name", "", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingFixture fixture;
        auto& dashboard = *fixture.dashboard;
        if (c.collapseStart)
            fixture.collapse("Start");
        // A non-empty search string is recognized by its first character.
        if (*c.search)
            fixture.search(c.search);
        if (c.sortByName)
            dashboard.headerViewController()->didChooseSortingMenuItem(2);
        // Route::screen names the project and the screen to select.
        dashboard.route(Route::screen("p1", "s3"));
        ASSERT_EQ(dashboard.selectedScreens().size(), 1u);
        EXPECT_EQ(dashboard.selectedScreens().front()->name(), "Code");
        // Filters went only when they hid the screen.
        EXPECT_EQ(dashboard.query().isEmpty(), true);
        // Name sorting stays in place, and sections sorting stays otherwise.
        EXPECT_EQ(dashboard.headerViewController()->selectedSortingKind().kind(),
            c.sortByName ? HeaderViewController::SortingKind::Kind::name : HeaderViewController::SortingKind::Kind::sections);
    }
}
