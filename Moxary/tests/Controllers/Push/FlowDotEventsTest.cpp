/*
 * Pushes board dot events through the ScreenFlowPushTest fixture, then checks each board dot's
 * node pin, its comments, the posted change summaries and any delivered mentions. board addresses
 * fixture dot fd1 on board f1 of project p1, with actor u2. Routes decoded from delivered userInfo
 * show where a mention opens.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/Comment.h>

namespace Moxary::Testing {
namespace {

using FlowDotEvents = ScreenFlowPushTest;

const std::string board = R"({"pid":"p1","flid":"f1","did":"fd1","uid":"u2"})";

// Fixture dot fd1 starts pinned to node n1. Every update reports nodeIdentifier, even when the pin
// is unchanged. An absent node keeps n1, a named node repins, and an explicit null unpins.
TEST_F(FlowDotEvents, AnUpdateRepinsTheDotOnlyWhenItNamesTheNode)
{
    struct Case
    {
        std::string body;
        std::optional<std::string> node;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        { R"({"x":7})", "n1", { "FlowDotDidChangeNotification x,nodeIdentifier" } },
        { R"({"node":"n2","y":1})", "n2", { "FlowDotDidChangeNotification y,nodeIdentifier" } },
        { R"({"node":null})", std::nullopt, { "FlowDotDidChangeNotification nodeIdentifier" } },
        { R"({"status":"resolved"})", "n1",
            { "FlowDotDidChangeNotification nodeIdentifier",
                "FlowDotDidChangeNotification status" } },
    };
    for (const auto& testCase : cases) {
        SetUp();
        recorder.posted.clear();
        push("UpdateFlowDot", board, testCase.body);
        // flow(0) is board f1, and fd1 is its first dot.
        const auto& node = flow(0)->dots()->front()->nodeIdentifier();
        EXPECT_EQ(node ? std::optional(node->rawValue) : std::nullopt, testCase.node)
            << testCase.body;
        EXPECT_EQ(changes(), testCase.changes) << testCase.body;
    }
}

TEST_F(FlowDotEvents, CommentsComeAndGoAndTheLastOneTakesTheDot)
{
    // With nobody signed in, no mention work applies, and a comment without an author is still
    // accepted.
    signedIn = nullptr;
    push("CreateFlowDotComment", board,
        R"({"_id":"fc2","note":"Reply","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})");
    EXPECT_EQ(flow(0)->dots()->front()->comments().size(), 2u);
    push("DeleteFlowDotComment", R"({"pid":"p1","flid":"f1","did":"fd1","cmid":"fc1"})");
    // Deleting the last comment posts the comment removal first and then the dot's removal from
    // the board. On a screen, removing the last comment posts only the dots summary.
    push("DeleteFlowDotComment", R"({"pid":"p1","flid":"f1","did":"fd1","cmid":"fc2"})");
    EXPECT_TRUE(flow(0)->dots()->empty());
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "DotCommentsDidChangeNotification 1 @1",
            "DotCommentsDidChangeNotification 2 @0", "FlowDotsDidChangeNotification 2 @0" }));
}

TEST_F(FlowDotEvents, AMentionOnABoardRoutesToTheBoardsDot)
{
    push("CreateFlowDot", R"({"pid":"p1","flid":"f1","uid":"u2"})",
        R"({"_id":"fd9","name":"2","x":1,"y":2,"color":{"r":0,"g":0,"b":1,"a":1},"comments":[{"_id":"fc9","note":"@ada &amp; co","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"}]})");
    EXPECT_EQ(flow(0)->dots()->size(), 2u);
    ASSERT_EQ(delivered.size(), 1u);
    // The body keeps the pushed entity text as it is; only the handle is replaced.
    EXPECT_EQ(delivered[0].body, "@Ada Lovelace &amp; co");
    const auto route = Route::fromUserNotification(delivered[0].userInfo);
    ASSERT_TRUE(route);
    // Unlike a screen dot, the route names the board and the new dot fd9.
    EXPECT_EQ(route->destination(), Route::Destination::flowDot);
    EXPECT_EQ(route->flowIdentifier, "f1");
    EXPECT_EQ(route->dotIdentifier, "fd9");
}

TEST_F(FlowDotEvents, OnABoardWorkspaceWordsLeaveTheDecisionToTheNames)
{
    // On a screen this author, no member, could not address anyone with "workspace".
    push("CreateFlowDotComment", board,
        R"({"_id":"fc2","note":"@workspace and @ada","author":{"_id":"u9"},"created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})");
    // The body's author u9 is the non-member, and @ada still delivers one mention.
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(FlowDotEvents, IdentifiersEnterTheRouteAsEncodedQueryItems)
{
    push("UpdateFlowDotCommentNote",
        R"({"pid":"p1","flid":"f1","did":"fd1","cmid":"fc1","uid":"u2"})", R"({"note":"@ada"})");
    ASSERT_EQ(delivered.size(), 1u);
    // An identifier that carries query syntax cannot add items of its own.
    project->identifier = Quendle::Identifier("p1&sid=x");
    barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    push("UpdateFlowDotCommentNote",
        R"({"pid":"p1&sid=x","flid":"f1","did":"fd1","cmid":"fc1","uid":"u2"})",
        R"({"note":"@ada again"})");
    ASSERT_EQ(delivered.size(), 2u);
    const auto route = Route::fromUserNotification(delivered[1].userInfo);
    ASSERT_TRUE(route);
    // The identifier comes back whole, and no screen identifier appears, so the embedded sid=x
    // never became a query item of its own.
    EXPECT_EQ(route->barrelIdentifier->identifier, "p1&sid=x");
    EXPECT_FALSE(route->screenIdentifier);
}

TEST_F(FlowDotEvents, EventsForAnUnloadedBoardChangeNothingAndTellNobody)
{
    // Board f9 is not loaded, so even the mention in the new dot's comment is not delivered. On an
    // unloaded screen the mention still goes out.
    push("CreateFlowDot", R"({"pid":"p1","flid":"f9","uid":"u2"})",
        R"({"_id":"fd9","name":"2","x":1,"y":2,"color":{"r":0,"g":0,"b":1,"a":1},"comments":[{"_id":"fc9","note":"@ada","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"}]})");
    push("CreateFlowDotComment", R"({"pid":"p1","flid":"f1","did":"nope","uid":"u2"})",
        R"({"_id":"fc2","note":"@ada","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})");
    // Without a flid, the delete finds no board and is ignored.
    push("DeleteFlowDot", R"({"pid":"p1","did":"fd1"})");
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(delivered.empty());
}

} // namespace
} // namespace Moxary::Testing
