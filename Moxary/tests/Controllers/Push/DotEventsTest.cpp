/*
 * Pushes dot and dot-comment events for screens through the ScreenFlowPushTest fixture, then
 * checks the screen's dots, the posted change summaries and any delivered mention notifications.
 * Each test calls push with an event name, a params JSON and an optional body JSON, and reads the
 * outcome back through screen(), changes() and delivered. The comment and dot helpers build bodies
 * by plain string concatenation, so the values passed in must not contain quotes or backslashes.
 * Table-driven tests call SetUp again for each case and clear the recorded output, so every case
 * starts from the fixture's initial state. The last test calls resolvingMentions directly, without
 * the fixture.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/Controllers/Notes/Comment+Mentions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Comment.h>

namespace Moxary::Testing {
namespace {

using DotEvents = ScreenFlowPushTest;

// Builds one comment body with the given identifier, note and author identifier. The default
// author u2 is the author whose @workspace is honoured in the screen cases below.
std::string comment(
    const std::string& identifier, const std::string& note, const std::string& author = "u2")
{
    return R"({"_id":")" + identifier + R"(","note":")" + note + R"(","author":{"_id":")" + author
        + R"("},"created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})";
}

// Builds a dot body that carries exactly one comment, cm9, with the given note. Creating such a
// dot can therefore deliver a mention on its own.
std::string dot(const std::string& identifier, const std::string& note)
{
    return R"({"_id":")" + identifier
        + R"(","name":"3","x":1,"y":2,"color":{"r":0,"g":0,"b":1,"a":1},"comments":[)"
        + comment("cm9", note) + "]}";
}

TEST_F(DotEvents, NewDotsAndCommentsArriveWithoutTheSignedInMembership)
{
    // The signed-in user is replaced by an identifier that belongs to no member, so no handle or
    // group word can address them. Even @everyone delivers nothing.
    signedIn = std::make_shared<Quendle::User>(Quendle::Identifier("stranger"));
    push("CreateDotV2", R"({"pid":"p1","sid":"s1","uid":"u2"})", dot("d9", "Hello @everyone"));
    push("CreateDotCommentV2", R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})",
        comment("cm8", "Reply"));
    const auto home = screen("s1");
    // The fixture screen starts with two dots, so the new dot d9 lands at index 2, the @2 in the
    // first summary.
    EXPECT_EQ(home->dots()->size(), 3u);
    // d1 already holds two comments, so the appended cm8 is last in its list and sits at the @2 of
    // the second summary.
    EXPECT_EQ(home->dots()->front()->comments().back()->identifier().rawValue, "cm8");
    EXPECT_EQ(changes(),
        (std::vector<std::string> {
            "ScreenDotsDidChangeNotification 1 @2", "DotCommentsDidChangeNotification 1 @2" }));
    EXPECT_TRUE(delivered.empty());
}

// d1 and cm1 already exist. Re-pushing their creates leaves both counts at two and posts nothing,
// so a create is matched by identifier.
TEST_F(DotEvents, ARepeatedCreateIsTheSameCreateAgain)
{
    push("CreateDotV2", R"({"pid":"p1","sid":"s1"})", dot("d1", "Again"));
    push("CreateDotCommentV2", R"({"pid":"p1","sid":"s1","did":"d1"})", comment("cm1", "Again"));
    EXPECT_EQ(screen("s1")->dots()->size(), 2u);
    EXPECT_EQ(screen("s1")->dots()->front()->comments().size(), 2u);
    EXPECT_TRUE(changes().empty());
}

// Each case updates fixture dot d1. A name change alone posts nothing. The third case shows that
// the colour and the open status already match the fixture, so only x and y are reported. Position
// fields share one notification, while status is reported apart from colour.
TEST_F(DotEvents, UpdateMovesRecoloursAndResolvesOnlyWhatChanged)
{
    struct Case
    {
        std::string body;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        { R"({"name":"9"})", {} },
        { R"({"x":3})", { "DotDidChangeNotification x" } },
        { R"({"x":3,"y":4,"color":{"r":0,"g":0,"b":1,"a":1},"status":"open"})",
            { "DotDidChangeNotification x,y" } },
        { R"({"color":{"r":1,"g":0,"b":0,"a":1},"status":"resolved"})",
            { "DotDidChangeNotification color", "DotDidChangeNotification status" } },
    };
    for (const auto& testCase : cases) {
        // Re-running SetUp discards the previous case's update. Clearing posted then drops
        // anything posted while setting up.
        SetUp();
        recorder.posted.clear();
        push("UpdateDot", R"({"pid":"p1","sid":"s1","did":"d1"})", testCase.body);
        EXPECT_EQ(changes(), testCase.changes) << testCase.body;
    }
}

TEST_F(DotEvents, DeletingTheOnlyCommentTakesTheDotAlong)
{
    // cm3 is d2's only comment, so deleting it removes d2 itself, the dot at index 1. Only the
    // dots summary is posted, not a comments one.
    push("DeleteDotComment", R"({"pid":"p1","sid":"s1","did":"d2","cmid":"cm3"})");
    push("DeleteDotComment", R"({"pid":"p1","sid":"s1","did":"d1","cmid":"cm1"})");
    // An unknown dot identifier is ignored without a notification.
    push("DeleteDot", R"({"pid":"p1","sid":"s1","did":"nope"})");
    EXPECT_EQ(screen("s1")->dots()->size(), 1u);
    EXPECT_EQ(screen("s1")->dots()->front()->comments().size(), 1u);
    EXPECT_EQ(changes(),
        (std::vector<std::string> {
            "ScreenDotsDidChangeNotification 2 @1", "DotCommentsDidChangeNotification 2 @0" }));
}

TEST_F(DotEvents, AnEditedNoteTakesTheLocalTimeEvenWhenUnchanged)
{
    // An empty body changes nothing and posts nothing.
    push("UpdateDotCommentNote", R"({"pid":"p1","sid":"s1","did":"d1","cmid":"cm1"})", "{}");
    EXPECT_TRUE(changes().empty());
    // cm1's note is already First, yet updateDate is still reported: any note edit takes the local
    // time. With a real change, note is reported before updateDate.
    push("UpdateDotCommentNote", R"({"pid":"p1","sid":"s1","did":"d1","cmid":"cm1"})",
        R"({"note":"First"})");
    push("UpdateDotCommentNote", R"({"pid":"p1","sid":"s1","did":"d1","cmid":"cm2"})",
        R"({"note":"Changed"})");
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "CommentDidChangeNotification updateDate",
            "CommentDidChangeNotification note", "CommentDidChangeNotification updateDate" }));
    EXPECT_EQ(screen("s1")->dots()->front()->comments().back()->note(), "Changed");
}

TEST_F(DotEvents, AMentionOfTheSignedInMemberOpensTheDotWithTheCommentHighlighted)
{
    push("CreateDotCommentV2", R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})",
        comment("cm8", "Look @ada: <b>now</b> & @grace"));
    // The params uid u2 is the actor, and the comment's default author is also u2.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].title, "grace@example.test mentioned you");
    // Only the signed-in member's handle becomes a name; markup stays text for the shell to escape.
    EXPECT_EQ(delivered[0].body, "Look @Ada Lovelace: <b>now</b> & @grace");
    // The route is decoded back from the delivered userInfo. It opens the dot destination on
    // screen s1 at dot d1, with only the new comment highlighted.
    const auto route = Route::fromUserNotification(delivered[0].userInfo);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->destination(), Route::Destination::dot);
    EXPECT_EQ(route->screenIdentifier, "s1");
    EXPECT_EQ(route->dotIdentifier, "d1");
    EXPECT_EQ(route->highlightedCommentIdentifiers, QStringList { "cm8" });
}

TEST_F(DotEvents, MentionsAreDeliveredOnlyWhenResolvedForAKnownActor)
{
    struct Case
    {
        std::string params;
        std::string note;
        bool delivered;
    };
    const Case cases[] = {
        // The name alone counts as a mention but resolves to nothing.
        { R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})", "Hi @Ada Lovelace", false },
        { R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})", "Hi @everyone", true },
        { R"({"pid":"p1","sid":"s1","did":"d1","uid":"u7"})", "Hi @ada", false },
        { R"({"pid":"p1","sid":"s1","did":"d1"})", "Hi @ada", false },
        { R"({"pid":"p1","sid":"s1","did":"d1","uid":"u1"})", "Note to self @u1", true },
        { R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})", "Hi @adam", false },
    };
    for (const auto& testCase : cases) {
        SetUp();
        delivered.clear();
        push("CreateDotCommentV2", testCase.params, comment("cm8", testCase.note));
        EXPECT_EQ(!delivered.empty(), testCase.delivered) << testCase.note << testCase.params;
    }
}

TEST_F(DotEvents, WorkspaceWideWordsOnAScreenAreDecidedByTheAuthorsRightAlone)
{
    struct Case
    {
        std::string author;
        std::string note;
        bool delivered;
    };
    // The actor stays u2 in every case, so only the body's author changes the outcome.
    const Case cases[] = {
        { "u2", "Hi @workspace", true },
        // An author who is no member may not address the workspace, and then names count for
        // nothing.
        { "u9", "Hi @workspace and @ada", false },
        { "u9", "Hi @ada", true },
    };
    for (const auto& testCase : cases) {
        SetUp();
        delivered.clear();
        push("CreateDotCommentV2", R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})",
            comment("cm8", testCase.note, testCase.author));
        EXPECT_EQ(!delivered.empty(), testCase.delivered) << testCase.author << testCase.note;
    }
}

TEST_F(DotEvents, ANewDotOnAnUnloadedScreenStillMentionsAndRoutesToItself)
{
    // Screen s2 is not loaded, so no change summary is posted. The mention is still delivered, and
    // its route names the new dot d9 taken from the pushed body.
    push("CreateDotV2", R"({"pid":"p1","sid":"s2","uid":"u2"})", dot("d9", "@ada look"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(Route::fromUserNotification(delivered[0].userInfo)->dotIdentifier, "d9");
    EXPECT_TRUE(changes().empty());
}

TEST(MentionResolution, RewritesMembersAndRecordsGroupsWhereTheyNowStand)
{
    // A single owner member with identifier u1 is the whole member list passed to
    // resolvingMentions.
    const auto ada = std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier("u1"), "ada@example.test"),
        Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt);
    // This is the handle that @ada is matched against; @u1 matches by identifier.
    ada->user->username = "ada";
    struct Case
    {
        QString text;
        QString resolved;
        std::map<QString, std::vector<std::pair<qsizetype, qsizetype>>> ranges;
    };
    const Case cases[] = {
        { "ada at start", "ada at start", {} },
        { "Hi @ada: and @u1, @everyone @Everyone",
            "Hi @ada@example.test: and @ada@example.test, @everyone @Everyone",
            { { "u1", { { 3, 17 }, { 26, 17 } } }, { "everyone", { { 45, 9 } } } } },
        { "Hi @grace", "Hi @grace", {} },
    };
    for (const auto& testCase : cases) {
        const auto result = resolvingMentions(testCase.text, { ada });
        EXPECT_EQ(result.text, testCase.resolved);
        EXPECT_EQ(result.ranges, testCase.ranges) << testCase.text.toStdString();
    }
}

} // namespace
} // namespace Moxary::Testing
