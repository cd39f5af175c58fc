/*
 * Checks what the dashboard reports after section and screen moves, and what it shows when a move
 * is refused. MovesFixture builds a small tree and a dashboard whose move services complete at
 * once with `failure`. A success must send one event tagged with the project id, and a refusal
 * must show one alert and send no event. Each run builds a new fixture, so events and alerts start
 * empty.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Moxary/tests/Support/ProjectTreeBuilder.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// "No Section" (Splash), Start > Login (Sign in), Billing (Invoice); moves answer with `failure`.
struct MovesFixture
{
    MovesFixture()
    {
        project->identifier = Identifier("moves-p1");
        // Every section is removed from the shared collapsed list, so all rows the cases use are
        // expanded.
        Testing::buildSplashLoginBillingTree(project);
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "def", "start", "login", "bill" }, preferencesBarrel(*project));

        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        // Returns an empty pointer, so no user is signed in.
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        // `failure` is read through `this` when the move runs, so a test can set it after the
        // fixture is built.
        services.moveProjectSection = [this](const auto&, int, const auto&, auto completion) { completion(failure); };
        services.moveProjectScreens = [this](const auto&, const auto&, int, auto completion) { completion(failure); };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1000, 1600);
        dashboard->view()->show();
        QCoreApplication::processEvents();
        // The client is set only after the dashboard is shown, so nothing sent while it is built
        // is recorded.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    ~MovesFixture()
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    // Message texts of every alert in `dialogs`, in the order they were shown.
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const auto& shown : dialogs.shown)
            titles << shown.alert.messageText;
        return titles;
    }

    std::shared_ptr<DashboardSection> record(const char* id) const
    {
        return dashboard->sectionRecord(Identifier(id));
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    std::optional<Error> failure;
    Testing::RecordingDialogs dialogs;
};

} // namespace

TEST(DashboardMoveAnalyticsTest, AMovedSectionReportsItsLevelsTheSortingAndWhoMovedIt)
{
    // Levels count depth from the top: "bill" dropped under "login", which is under "start", goes
    // from L1 to L3.
    const struct
    {
        const char* what;
        std::function<bool(MovesFixture&)> move;
        QVariantMap properties;
    } cases[] = {
        // The rows: "No Section" (it has a screen), Start, Login, Billing.
        { "a top-level section in the elevator's rows",
            [](MovesFixture& f) { return f.dashboard->elevatorViewControllerMoveSection(3, 1); },
            { { "fromLevel", "L1" }, { "toLevel", "L1" }, { "sortedBy", "Sections" }, { "source", "Section elevator" } } },
        { "a subsection out to the top level",
            [](MovesFixture& f) {
                // This overload returns nothing, so the lambda returns true itself.
                f.dashboard->elevatorViewControllerMoveSection(*f.record("login"), 0, std::nullopt);
                return true;
            },
            { { "fromLevel", "L2" }, { "toLevel", "L1" }, { "sortedBy", "Sections" }, { "source", "Section elevator" } } },
        { "a top-level section into a subsection's parent",
            [](MovesFixture& f) {
                f.dashboard->elevatorViewControllerMoveSection(*f.record("bill"), 1, Identifier("start"));
                return true;
            },
            { { "fromLevel", "L1" }, { "toLevel", "L2" }, { "sortedBy", "Sections" }, { "source", "Section elevator" } } },
        { "a section moved by the dashboard itself, under a subsection",
            [](MovesFixture& f) { return f.dashboard->moveSection(*f.record("bill"), 0, Identifier("login")); },
            { { "fromLevel", "L1" }, { "toLevel", "L3" }, { "sortedBy", "Sections" }, { "source", "Project dashboard" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice, once successful and once refused, each time with a new fixture.
        for (const bool fails : { false, true }) {
            MovesFixture fixture;
            if (fails)
                fixture.failure = Error(QStringLiteral("test"), 1, QStringLiteral("refused"));
            ASSERT_TRUE(c.move(fixture));
            if (fails) {
                // A refused move is an alert, not an event.
                EXPECT_TRUE(fixture.analytics->events.empty());
                EXPECT_EQ(fixture.alertTitles(), QStringList { "Reordering section failed" });
                continue;
            }
            // One success sends exactly one event, whichever entry point made the move.
            ASSERT_EQ(fixture.analytics->eventNames(), QStringList { "Reordered screen section" });
            const auto& event = fixture.analytics->events.front();
            for (const auto& [key, value] : c.properties.asKeyValueRange())
                EXPECT_EQ(event.properties.value(key).toString(), value.toString()) << key.toStdString();
            // The project's identifier must be among the event's group values.
            EXPECT_TRUE(event.groups.values().contains(QStringLiteral("moves-p1"))) << event.groups.size();
        }
    }
}

TEST(DashboardMoveAnalyticsTest, ScreensMovedToASectionFromTheMenuAreReportedOnceDone)
{
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails);
        MovesFixture fixture;
        if (fails)
            fixture.failure = Error(QStringLiteral("test"), 1, QStringLiteral("refused"));
        // Index path of "s0", the screen in "No Section"; the test needs exactly one.
        const auto splash = fixture.dashboard->indexPaths({ fixture.project->screensByIdentifier()->at(Identifier("s0")) });
        ASSERT_EQ(splash.size(), 1u);
        fixture.dashboard->collectionView()->setSelectedIndexPaths({ splash.front() });
        // The selected screen moves to "bill". The result is checked only after the service's
        // completion, which here runs at once.
        fixture.dashboard->moveSelectedScreens(fixture.project->sectionsByIdentifier()->at(Identifier("bill")));
        if (fails) {
            EXPECT_TRUE(fixture.analytics->events.empty());
            EXPECT_EQ(fixture.alertTitles(), QStringList { "Moving screens failed" });
            continue;
        }
        ASSERT_EQ(fixture.analytics->eventNames(), QStringList { "Moved screen" });
        // A screen move sends no properties, only the project group.
        EXPECT_TRUE(fixture.analytics->events.front().properties.isEmpty());
        EXPECT_TRUE(fixture.analytics->events.front().groups.values().contains(QStringLiteral("moves-p1")));
    }
}

// Screens dropped in the grid are reordered: a refusal says so, and nothing is reported.
TEST(DashboardMoveAnalyticsTest, ARefusedDropOfScreensIsAReorderingFailure)
{
    MovesFixture fixture;
    fixture.failure = Error(QStringLiteral("test"), 1, QStringLiteral("refused"));
    const auto invoice = fixture.project->screensByIdentifier()->at(Identifier("s2"));
    const auto splash = fixture.dashboard->indexPaths({ fixture.project->screensByIdentifier()->at(Identifier("s0")) });
    ASSERT_EQ(splash.size(), 1u);
    // Drops "s2" at "s0"'s index path. The call returns true although the service refuses, since
    // the refusal comes through the completion. The alert calls it a reordering failure, not a
    // move failure.
    ASSERT_TRUE(fixture.dashboard->moveScreens({ invoice }, splash.front()));
    EXPECT_EQ(fixture.alertTitles(), QStringList { "Reordering screens failed" });
    EXPECT_TRUE(fixture.analytics->events.empty());
}
