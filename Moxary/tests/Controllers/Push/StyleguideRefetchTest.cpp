/*
 * Checks that a pushed event moving a project's colours, text styles or component sections into a
 * styleguide triggers a refetch of that styleguide. The styleguide is fetched once only when its
 * details were already loaded and the push environment has a client, and the matching list
 * notification is posted on the styleguide only after the fetch succeeds. The fixture signs in as
 * ada against the test server and registers one project and one styleguide summary. `fetchDetails`
 * loads the styleguide's details and clears the request log, so `styleguideFetches` counts only
 * the GET requests made after that.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/NotificationRecorder.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using namespace Testing::BarrelSeed;
using Testing::waitUntil;

// Lists moved into a styleguide: the styleguide is fetched again when its details are loaded,
// and announced once the fetch succeeded.
class StyleguideRefetchTest : public Testing::StandinTest
{
protected:
    // The base class's `SetUp` runs first. The token issued for ada is stored in the session
    // before the client is made and handed to the barrel controller.
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        barrels.setNetworkClient(client.get());
        barrels.setProjectsBySource({ { workspace, { project } } });
        barrels.setStyleguidesBySource({ { workspace, { styleguide } } });
    }

    // Waits for the detail fetch to complete whatever its error, asserts that the styleguide
    // became detailed, and then clears the log so this fetch is not counted as a refetch.
    void fetchDetails()
    {
        bool done = false;
        barrels.fetchBarrel(styleguide, nullptr, false, [&](const std::optional<Error>&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        ASSERT_TRUE(barrels.isDetailed(styleguide->identifier));
        server.clearRequestLog();
    }

    // The project id is always the pid, and `target` becomes tstid. The dispatch is asserted to
    // have accepted the event.
    void push(const std::string& name, const std::string& target)
    {
        ASSERT_TRUE(dispatchPusherEvent({ name, "private-project",
                                            R"({"params":{"pid":")" + weatherAppId + R"(","tstid":")" + target
                                                + R"("},"body":{"componentSections":[]}})" },
            false, nullptr, environment));
    }

    // Time for a request or completion the handler might have started to show.
    static void settle() { waitUntil([] { return false; }, 300); }

    // Counts the GET requests to this styleguide's path since the request log was last cleared.
    qsizetype styleguideFetches() const
    {
        return server.requests("GET", QStringLiteral("/api/styleguides/") + QString::fromStdString(designSystemId))
            .size();
    }

    // Members are built in declaration order, so the centre comes before the two controllers and
    // they come before `environment`, which holds references to them. The environment starts
    // without a client, and each test sets one when it needs it.
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    std::unique_ptr<NetworkClient> client;
    PushEnvironment environment { barrels, organizations, center, nullptr };
    std::shared_ptr<Quendle::Project> project = summary<Quendle::Project>(weatherAppId);
    std::shared_ptr<Quendle::Styleguide> styleguide = summary<Quendle::Styleguide>(designSystemId);
};

TEST_F(StyleguideRefetchTest, ADetailedStyleguideIsFetchedOnceAndAnnouncedForEachKindOfList)
{
    environment.client = client.get();
    fetchDetails();
    // Each kind of moved list is paired with the notification it must post on the styleguide.
    const std::pair<const char*, QString> cases[] = {
        { "UpdateProjectColorsStyleguide", BarrelNotification::colorsDidChange },
        { "UpdateProjectTextStylesStyleguide", BarrelNotification::textStylesDidChange },
        { "UpdateProjectComponentSectionsStyleguide", BarrelNotification::componentSectionsDidChange },
    };
    // One recorder for the test: the center keeps its observers.
    Testing::NotificationRecorder recorder(center,
        { BarrelNotification::colorsDidChange, BarrelNotification::textStylesDidChange,
            BarrelNotification::componentSectionsDidChange });
    // Both the recorder and the request log are cleared for each case, so every check covers only
    // that push.
    for (const auto& [name, notification] : cases) {
        recorder.posted.clear();
        server.clearRequestLog();
        push(name, designSystemId);
        // The binding is copied into an init-capture because structured bindings can't be captured
        // implicitly before C++20.
        ASSERT_TRUE(waitUntil([&, notification = notification] {
            return std::any_of(recorder.posted.cbegin(), recorder.posted.cend(), [&](const Notification& posted) {
                return posted.object == styleguide.get() && posted.name == notification;
            });
        })) << name;
        // Exactly one GET per event, even though the styleguide was already detailed.
        EXPECT_EQ(styleguideFetches(), 1) << name;
    }
}

TEST_F(StyleguideRefetchTest, NothingIsFetchedForStyleguidesNeverOpenedProjectsOrWithoutAClient)
{
    environment.client = client.get();
    // This push comes before the details are loaded. The next push names the project instead of a
    // styleguide.
    push("UpdateProjectColorsStyleguide", designSystemId);
    push("UpdateProjectColorsStyleguide", weatherAppId);
    fetchDetails();
    environment.client = nullptr;
    // The details are loaded now, but the environment no longer has a client to fetch with.
    push("UpdateProjectTextStylesStyleguide", designSystemId);
    settle();
    EXPECT_EQ(styleguideFetches(), 0);
}

TEST_F(StyleguideRefetchTest, AFailedFetchAnnouncesNothing)
{
    environment.client = client.get();
    fetchDetails();
    // The styleguide fetch now answers with status 500.
    server.scriptReply("GET", QStringLiteral("/api/styleguides/") + QString::fromStdString(designSystemId),
        Standin::ScriptedReply { 500, QByteArray("{}") }, 1);
    int announced = 0;
    // Counts only colour announcements whose object is the styleguide.
    center.addObserver(BarrelNotification::colorsDidChange, styleguide.get(), nullptr,
        [&](const Notification&) { ++announced; });
    push("UpdateProjectColorsStyleguide", designSystemId);
    // The refetch is started; `settle` then gives a late announcement time to show.
    ASSERT_TRUE(waitUntil([&] { return styleguideFetches() == 1; }));
    settle();
    EXPECT_EQ(announced, 0);
}

} // namespace
} // namespace Moxary
