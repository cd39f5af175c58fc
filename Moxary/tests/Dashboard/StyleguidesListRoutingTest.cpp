/*
 * Tests for StyleguidesListRouting, which decides which routes the styleguides list takes and, for
 * one styleguide, either shows the route at once or keeps it until that styleguide is opened from
 * its preview. The fixture builds the routing from five callbacks: one looks up barrels, one
 * records opens and answers whether pages open, one records shown routes, one records highlighted
 * identifiers and one counts finished navigations. Tests drive route and openFromPreview, then
 * inspect those records and postponedRoute.
 */
#include <Moxary/Dashboard/StyleguidesListRouting.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <map>

using namespace Moxary;

namespace {

// A list with two styleguides, one project, and a switch for whether opening shows the
// styleguide's pages (a member) or its preview (not yet joined).
struct StyleguidesListRoutingFixture : ::testing::Test
{
    // The lookup callback checks contains first, because indexing a std::map with a missing key
    // would insert an empty entry; unknown keys give nullptr.
    std::map<QString, std::shared_ptr<Quendle::Barrel>> barrels;
    // Read each time the open callback runs, so a test can flip it between calls.
    bool opensPages = false;
    QStringList opened;
    std::vector<std::shared_ptr<Route>> shown;
    QStringList highlighted;
    int finished = 0;
    StyleguidesListRouting routing { StyleguidesListRouting::Seams {
        [this](const QString& id) { return barrels.contains(id) ? barrels[id] : nullptr; },
        [this](const Quendle::Styleguide& styleguide) {
            // Every open attempt is recorded by identifier, including those answered with false.
            opened << QString::fromStdString(styleguide.identifier.rawValue);
            return opensPages;
        },
        [this](const std::shared_ptr<Route>& route) { shown.push_back(route); },
        [this](const QStringList& ids) { highlighted << ids; },
        [this] { ++finished; },
    } };

    StyleguidesListRoutingFixture()
    {
        // s1 and s2 are styleguides, and p1 is added as a project, so a styleguide-kind identifier
        // that names a project can be tried.
        for (const char* id : { "s1", "s2" }) {
            auto styleguide = std::make_shared<Quendle::Styleguide>();
            styleguide->identifier = Quendle::Identifier(id);
            barrels[id] = styleguide;
        }
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("p1");
        barrels["p1"] = project;
    }
};

} // namespace

TEST(StyleguidesListRouting, TakesStyleguidePlacesOnly)
{
    const auto sg = BarrelIdentifier::styleguide("s1");
    const auto pr = BarrelIdentifier::project("p1");
    // Each route is paired with whether canRoute should accept it. The list, a single styleguide,
    // and places scoped to a styleguide barrel are taken; the same places scoped to a project, and
    // project routes, are not.
    const struct {
        std::shared_ptr<Route> route;
        bool taken;
    } cases[] = {
        { Route::styleguides(std::nullopt), true },
        { Route::styleguide("s1"), true },
        { Route::colors(sg), true },
        { Route::colors(pr), false },
        { Route::textStyles(pr), false },
        { Route::projects(std::nullopt), false },
        { Route::project("p1"), false },
    };
    // The streamed title names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(StyleguidesListRouting::canRoute(*c.route), c.taken) << Route::title(c.route->destination()).toStdString();
}

TEST_F(StyleguidesListRoutingFixture, MemberSeesThePageAtOnceAndNothingIsKept)
{
    opensPages = true;
    const auto route = Route::colors(BarrelIdentifier::styleguide("s1"));
    routing.route(route);
    EXPECT_EQ(opened, QStringList { "s1" });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], route);
    // An empty postponedRoute shows that a route shown at once is not also kept.
    EXPECT_FALSE(routing.postponedRoute());
}

TEST_F(StyleguidesListRoutingFixture, UnknownOrProjectBarrelsOpenNothing)
{
    routing.route(Route::colors(BarrelIdentifier::styleguide("gone")));
    // The lookup finds p1, but because it is a project nothing is opened and no route is kept.
    routing.route(Route::colors(BarrelIdentifier::styleguide("p1"))); // the identifier names a project
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(routing.postponedRoute());
}

TEST_F(StyleguidesListRoutingFixture, KeptRouteGoesOnlyToTheStyleguideItNamesAndOnlyOnce)
{
    const auto route = Route::colors(BarrelIdentifier::styleguide("s1"));
    routing.route(route); // not a member yet: the preview shows, the route waits
    EXPECT_EQ(routing.postponedRoute(), route);
    EXPECT_TRUE(shown.empty());

    opensPages = true;
    // Opening s2 from its preview while the kept route names s1 leaves the route waiting.
    routing.openFromPreview(barrels["s2"]);
    EXPECT_TRUE(shown.empty()) << "a route to s1 must not be shown on s2";
    EXPECT_EQ(routing.postponedRoute(), route);

    routing.openFromPreview(barrels["s1"]);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], route);
    EXPECT_FALSE(routing.postponedRoute());

    // A second open of s1 shows nothing more, because the kept route was cleared when it was used.
    routing.openFromPreview(barrels["s1"]);
    EXPECT_EQ(shown.size(), 1u) << "the used route came back";
}

TEST_F(StyleguidesListRoutingFixture, StyleguidesPlaceHighlightsAndEndsNavigationUnlessARouteWaits)
{
    // The styleguides place carries identifiers to highlight; with no route waiting, navigation
    // finishes once.
    routing.route(Route::styleguides(std::nullopt, QStringList { "s2" }));
    EXPECT_EQ(highlighted, QStringList { "s2" });
    EXPECT_EQ(finished, 1);

    routing.route(Route::styleguide("s1")); // kept: preview
    // With a route to s1 kept, the styleguides place does not finish navigation, so the count
    // stays at 1.
    routing.route(Route::styleguides(std::nullopt));
    EXPECT_EQ(finished, 1);
}
