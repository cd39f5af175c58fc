// What the push controller does with an event before and around its family's handler: the
// own-channel flag, the protocol's own events and names no table holds.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>

#include <gtest/gtest.h>

namespace Moxary::Testing {
namespace {

// The signed-in user identifier that every test here passes as the owner, both to
// `isOwnPusherChannel` and to `handlePusherEvent`.
const std::string user = "5f1a00000000000000000a01";

// Only an exact match of the lowercase "private-user@" prefix plus this user counts as the user's
// own channel. Another prefix, another user, a trailing extra character, a capitalised prefix or
// an empty name each give false.
TEST(PushOwnChannel, OnlyTheSignedInUsersChannelIsOwn)
{
    const struct
    {
        std::string channel;
        bool own;
    } cases[] = {
        { "private-user@" + user, true },
        { "private-project@" + user, false },
        { "private-user@5f1a00000000000000000a02", false },
        { "private-user@" + user + "x", false },
        { "Private-user@" + user, false },
        { "", false },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(isOwnPusherChannel(testCase.channel, user), testCase.own) << testCase.channel;
    // An empty user identifier does not make the bare prefix count as own.
    EXPECT_FALSE(isOwnPusherChannel("private-user@", ""));
}

// Builds one controller over its own barrels, organizations and center, and records each log line
// the controller writes while handling an event.
class PushEventHandlingTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so `center` exists before `barrels` and
    // `organizations` take its address, and `environment` binds to all three after they are built.
    PushEventHandlingTest()
        : barrels(&center)
        , organizations(&center)
        , environment { barrels, organizations, center }
    {
        PusherController::Configuration configuration;
        configuration.barrels = &barrels;
        configuration.organizations = &organizations;
        configuration.center = &center;
        configuration.environment = &environment;
        controller = std::make_unique<PusherController>(std::move(configuration));
        sink = RecordingLogSink::install();
    }

    QStringList handle(const QString& name, std::optional<QString> channel, std::optional<QString> data)
    {
        // Clearing first means each call returns only the lines logged for this one event.
        sink->payloads.clear();
        controller->handlePusherEvent(PushClientEvent { name, std::move(channel), std::move(data) }, user);
        return sink->texts();
    }

    NotificationCenter center;
    BarrelController barrels;
    OrganizationController organizations;
    PushEnvironment environment;
    std::unique_ptr<PusherController> controller;
    std::shared_ptr<RecordingLogSink> sink;
};

TEST_F(PushEventHandlingTest, ProtocolEventsAndUnknownNamesLeaveTheirLines)
{
    const QString channel = QStringLiteral("private-project@p1");
    // A successful subscription is handled without any log line.
    EXPECT_TRUE(handle(QStringLiteral("pusher:subscription_succeeded"), channel, QStringLiteral("{}")).isEmpty());

    // A subscription error gives exactly one line, quoting the channel and the raw data text.
    const QStringList refused = handle(QStringLiteral("pusher:subscription_error"), channel, QStringLiteral("{\"status\":401}"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.front(), QStringLiteral("Subscribing to Pusher “private-project@p1” channel failed with data {\"status\":401}"));

    // Other protocol events are logged as ignored, with their channel, name and data.
    const QStringList other = handle(QStringLiteral("pusher:member_added"), channel, QStringLiteral("{}"));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other.front(), QStringLiteral("Ignoring Pusher “private-project@p1” channel event “pusher:member_added” with data {}"));

    // Letter case counts: a listed name in other case is not dispatched.
    EXPECT_EQ(handle(QStringLiteral("updateUser"), channel, QStringLiteral("{}")), QStringList { QStringLiteral("Ignoring Pusher event “updateUser”") });
    // A name with no route gets the short "Ignoring" line, whether or not a channel is given.
    EXPECT_EQ(handle(QStringLiteral("NoSuchEvent"), std::nullopt, QStringLiteral("{}")), QStringList { QStringLiteral("Ignoring Pusher event “NoSuchEvent”") });
}

TEST_F(PushEventHandlingTest, EventsWithoutDataAreDroppedSilently)
{
    // With no data, neither an unrouted name nor a subscription error logs anything.
    EXPECT_TRUE(handle(QStringLiteral("NoSuchEvent"), QStringLiteral("private-user@") + QString::fromStdString(user), std::nullopt).isEmpty());
    EXPECT_TRUE(handle(QStringLiteral("pusher:subscription_error"), QStringLiteral("c"), std::nullopt).isEmpty());
}

TEST_F(PushEventHandlingTest, HandlersAskTheControllerWhichChannelsAreSubscribed)
{
    // While the controller lives, the environment holds a callable that answers whether a channel
    // is subscribed. Here it answers false for a channel that was never subscribed.
    ASSERT_TRUE(environment.isChannelSubscribed);
    EXPECT_FALSE(environment.isChannelSubscribed("private-organization@o1"));
    // Destroying the controller leaves the environment's callable empty.
    controller.reset();
    EXPECT_FALSE(environment.isChannelSubscribed);
}

TEST(PushProtocolEvent, ReadsTheThreeRequiredStrings)
{
    // Keys other than the three are ignored, and "data" stays the raw JSON text rather than being
    // parsed.
    const Quendle::JsonDocument good(std::string(R"({"event":"UpdateUser","channel":"private-user@u","data":"{\"body\":{}}","extra":1})"));
    const PusherEvent event = good.root().decode<PusherEvent>();
    EXPECT_EQ(event.name, "UpdateUser");
    EXPECT_EQ(event.channelName, "private-user@u");
    EXPECT_EQ(event.data, R"({"body":{}})");

    // Each of these throws `DecodingError`: a missing channel, data given as an object, a numeric
    // event, or an array instead of an object.
    for (const std::string text : { R"({"event":"E","data":"{}"})", R"({"event":"E","channel":"c","data":{}})",
             R"({"event":1,"channel":"c","data":"{}"})", R"(["E"])" }) {
        const Quendle::JsonDocument bad(text);
        EXPECT_THROW((void)bad.root().decode<PusherEvent>(), Quendle::DecodingError) << text;
    }
}

} // namespace
} // namespace Moxary::Testing
