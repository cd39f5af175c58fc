/*
 * Tests for VisitLog, which sends "Visited app" events through Tracker. The fixture installs a
 * recording analytics client with sending switched on, removes it afterwards, and counts the
 * recorded events with that name. The first test checks that each appearance after a disappearance
 * logs once, that bringing the window back after a long absence logs at once and absorbs the
 * appearance that follows, and where the boundary of a long absence lies. The second test checks
 * workspace group lookup and the mapping from project tabs to locations.
 */
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Common/VisitLog.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/Organization.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Location = TrackerValues::VisitedAppLocation;

namespace {

struct VisitLogFixture : ::testing::Test
{
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    VisitLog log;
    const VisitLog::Visit workspace { Location::workspace, std::nullopt };

    void SetUp() override
    {
        // Tracker state is global, so it is set for each test and cleared in TearDown.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override { Tracker::setClient(nullptr); }
    std::size_t visits() const
    {
        // Only visit events are counted, so other events sent through the tracker leave the counts
        // unchanged.
        return std::size_t(std::count_if(analytics->events.begin(), analytics->events.end(),
            [](const auto& event) { return event.name == QStringLiteral("Visited app"); }));
    }
};

} // namespace

TEST_F(VisitLogFixture, OnePerAppearanceAndOnePerLongAbsence)
{
    EXPECT_TRUE(log.logOnAppearance(workspace));
    ASSERT_EQ(visits(), 1u);
    EXPECT_EQ(analytics->events.back().properties.value(QStringLiteral("Location")).toString(), QStringLiteral("Workspace"));
    log.didDisappear();
    EXPECT_TRUE(log.logOnAppearance(workspace));
    EXPECT_EQ(visits(), 2u);

    // Back after 31 minutes: one visit now, none for the appearance the return causes.
    log.windowDidReturn(31, workspace);
    EXPECT_EQ(visits(), 3u);
    // False means the appearance was absorbed by the visit already logged for the return.
    EXPECT_FALSE(log.logOnAppearance(workspace));
    EXPECT_EQ(visits(), 3u);
    // Back after 10 minutes: nothing, and the next appearance logs nothing either.
    log.windowDidReturn(10, workspace);
    EXPECT_FALSE(log.logOnAppearance(workspace));
    EXPECT_EQ(visits(), 3u);
    // Exactly 29 minutes is not long.
    log.windowDidReturn(29, workspace);
    EXPECT_EQ(visits(), 3u);
}

TEST_F(VisitLogFixture, GroupsAndTabLocations)
{
    OrganizationController organizations;
    auto acme = std::make_shared<Quendle::Organization>();
    acme->identifier = Quendle::Identifier("w1");
    organizations.setOrganizations(OrganizationController::Organizations { acme });
    // A group is found only for an organization source whose identifier is among the controller's
    // organizations; unknown identifiers and the personal source give none.
    const auto group = VisitLog::workspaceGroup(BarrelSource::organization(Quendle::Identifier("w1")), organizations);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->identifier, QStringLiteral("w1"));
    EXPECT_FALSE(VisitLog::workspaceGroup(BarrelSource::organization(Quendle::Identifier("gone")), organizations));
    EXPECT_FALSE(VisitLog::workspaceGroup(BarrelSource::personal(), organizations));

    // Tab indexes 0, 1 and 2 map to project, flow and project styleguide.
    EXPECT_EQ(VisitLog::projectTabLocation(0), Location::project);
    EXPECT_EQ(VisitLog::projectTabLocation(1), Location::flow);
    EXPECT_EQ(VisitLog::projectTabLocation(2), Location::projectStyleguide);
    log.logOnAppearance({ VisitLog::projectTabLocation(1), group });
    EXPECT_EQ(analytics->events.back().properties.value(QStringLiteral("Location")).toString(), QStringLiteral("Flow"));
    // Passing a group attaches it to the event.
    EXPECT_FALSE(analytics->events.back().groups.isEmpty());
}
