/*
 * These tests check how `decodeEventData` reads an event's data text into its "params" and a typed
 * "body". When decoding fails, it returns no value and logs one line naming the body's model and
 * the event. They also check how `pusherEventRoute` maps each event name to a family number and a
 * kind number, with kind equal to the name's index in its family table.
 */
#include <Moxary/Controllers/Push/MoveComponentSectionsBody.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Controllers/Push/PusherController+FlowEvents.h>
#include <Moxary/Controllers/Push/PusherController+NotificationEvents.h>
#include <Moxary/Controllers/Push/PusherController+ScreenEvents.h>
#include <Moxary/Controllers/Push/PusherEventDecoding.h>

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Moxary {
namespace {

// Builds an event on a project channel. The default name, "DeleteScreen", is what the failure log
// lines are expected to quote.
PusherEvent eventWith(std::string data, std::string name = "DeleteScreen")
{
    return PusherEvent { std::move(name), "private-project@p1", std::move(data) };
}

TEST(PushEventDecoding, ReadsPresentParametersAndLeavesTheOthersAbsent)
{
    // Wrong-case keys such as "PID", null values and unknown keys at both levels are present in
    // this data, yet decoding still succeeds.
    const auto data = decodeEventData<EmptyDataBody>(eventWith(
        R"({"params":{"pid":"p1","index":-3,"unorderedBatch":true,"tcsid":"a/b","PID":"x","sid":null},"body":{},"extra":1})"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->parameters.projectIdentifier, Quendle::Identifier("p1"));
    EXPECT_EQ(data->parameters.index, -3);
    EXPECT_EQ(data->parameters.isUnorderedBatch, true);
    EXPECT_EQ(data->parameters.targetComponentSectionIdentifierPathComponent, "a/b");
    // Keys differing in case are not the parameter; null is absent.
    EXPECT_FALSE(data->parameters.screenIdentifier);
    EXPECT_FALSE(data->parameters.styleguideIdentifier);
}

TEST(PushEventDecoding, EmptyBodyNeedsOnlyTheKey)
{
    struct Case
    {
        const char* data;
        bool decodes;
    };
    // For an empty body, the "body" key only has to exist: null and an array both decode, and
    // "params" may be null. A missing body fails. So do wrongly typed params (a numeric pid, a
    // fractional or string index, a string flag), text that is not JSON, a top-level array and an
    // empty string.
    const Case cases[] = {
        { R"({"body":null})", true },
        { R"({"params":null,"body":{}})", true },
        { R"({"body":[1,2]})", true },
        { R"({"params":{"pid":"p1"}})", false },
        { R"({"params":{"pid":7},"body":{}})", false },
        { R"({"params":"pid","body":{}})", false },
        { R"({"params":{"index":1.5},"body":{}})", false },
        { R"({"params":{"index":"2"},"body":{}})", false },
        { R"({"params":{"unorderedBatch":"yes"},"body":{}})", false },
        { R"(not json)", false },
        { R"([])", false },
        { "", false },
    };
    for (const auto& testCase : cases) {
        // A sink is installed per case, so each failure's log lines are counted on their own.
        auto sink = Testing::RecordingLogSink::install();
        const auto data = decodeEventData<EmptyDataBody>(eventWith(testCase.data));
        EXPECT_EQ(data.has_value(), testCase.decodes) << testCase.data;
        if (!testCase.decodes) {
            const auto texts = sink->texts();
            ASSERT_EQ(texts.size(), 1) << testCase.data;
            // The failure line names the body model and the event name in the quoted form given
            // here.
            EXPECT_TRUE(texts.front().startsWith(QStringLiteral(
                "Decoding response data to EmptyDataBody model failed with user info: [\"Event Name\": DeleteScreen]")))
                << texts.front().toStdString();
        }
    }
}

TEST(PushEventDecoding, BodiesReadAsTheirTypesAndLogUnderTheirInnermostNames)
{
    // A body whose array holds two identifiers decodes into a `componentSectionIdentifiers` list
    // of size two.
    const auto moved = decodeEventData<MoveComponentSectionsBody>(
        eventWith(R"({"body":{"componentSections":["c1","c2"]}})"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->body.componentSectionIdentifiers.size(), 2u);

    struct Case
    {
        std::string logged;
        // A plain function pointer, which the capture-free lambdas below convert to.
        bool (*decode)(const PusherEvent&);
    };
    // The logged model name is the innermost type: "Partial" for `Project::Partial`, "Project" for
    // a shared pointer to a `Project`, and "Array<Identifier>" for a vector of identifiers.
    const Case cases[] = {
        { "Partial",
            [](const PusherEvent& event) { return decodeEventData<Quendle::Project::Partial>(event).has_value(); } },
        { "Project",
            [](const PusherEvent& event) {
                return decodeEventData<std::shared_ptr<Quendle::Project>>(event).has_value();
            } },
        { "Array<Identifier>",
            [](const PusherEvent& event) {
                return decodeEventData<std::vector<Quendle::Identifier>>(event).has_value();
            } },
    };
    for (const auto& testCase : cases) {
        auto sink = Testing::RecordingLogSink::install();
        // A string body fails to decode for every one of the three types and logs a single line.
        EXPECT_FALSE(testCase.decode(eventWith(R"({"body":"text"})")));
        const auto texts = sink->texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().startsWith(QString::fromStdString(
            "Decoding response data to " + testCase.logged + " model failed")))
            << texts.front().toStdString();
    }
}

TEST(PushEventDispatch, EveryNameHasOneRouteAndCaseCounts)
{
    std::set<std::pair<int, int>> seen;
    int names = 0;
    // For each name in a table, checks that its route has the given family and a kind equal to its
    // index. It then records the (family, kind) pair and counts the name.
    const auto count = [&](int family, const auto& table) {
        for (std::size_t index = 0; index < table.size(); ++index) {
            const auto route = pusherEventRoute(table[index]);
            ASSERT_TRUE(route) << table[index];
            EXPECT_EQ(route->family, family) << table[index];
            EXPECT_EQ(route->kind, static_cast<int>(index)) << table[index];
            seen.insert({ route->family, route->kind });
            ++names;
        }
    };
    count(6, screenEventNames);
    count(24, flowEventNames);
    // These names outside the tables each route to a family of their own: 26, 10, 5 and 25.
    EXPECT_EQ(pusherEventRoute(emailNotificationSettingsEventName)->family, 26);
    EXPECT_EQ(pusherEventRoute("UpdateEmailNotifications")->family, 10);
    EXPECT_EQ(pusherEventRoute("CreateDotV2")->family, 5);
    EXPECT_EQ(pusherEventRoute("CreateFlowDot")->family, 25);
    // Routing is case-sensitive, and protocol "pusher:" names have no route.
    EXPECT_FALSE(pusherEventRoute("deletescreen"));
    EXPECT_FALSE(pusherEventRoute("pusher:subscription_succeeded"));
    // The tables hold 3 + 23 names. Since 26 distinct pairs were seen, no two of these names share
    // a route.
    EXPECT_EQ(names, 3 + 23);
    EXPECT_EQ(seen.size(), 26u);
    EXPECT_EQ(flowEventKind("SwapFlowNode"), FlowEventKind::swapFlowNode);
    // "CreateDotV2" routes to family 5 but is not a flow event kind.
    EXPECT_FALSE(flowEventKind("CreateDotV2"));
}

} // namespace
} // namespace Moxary
