#include <Moxary/Controllers/Notes/Dot+CommentModelUpdates.h>
#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Moxary/Controllers/Notes/NoteNotifications.h>
#include <Moxary/Controllers/Notes/Project+FlowDotActions.h>
#include <Moxary/Controllers/Notes/Screen+DotActions.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using namespace Moxary::Testing::Notes;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;

namespace {

class DotActionsTest : public ActionStandinTest
{
protected:
    void SetUp() override
    {
        ActionStandinTest::SetUp();
        configure(environment);
        server.clearRequestLog();
    }

    // A local dot with its first comment, as the note popover hands it over.
    std::shared_ptr<Quendle::Dot> newDotOnScreen()
    {
        auto made = ScreenDots::make(*loaded.screen, color(10, 20, 30), 0.3, 0.4, ada, center);
        DotComments::insert(
            *made, comment(Identifier::local().rawValue, "Why here?", ada), 0, center);
        return made;
    }

    NotificationRecorder recorder { center,
        { NoteNotification::screenDotsDidChange, NoteNotification::dotDidChange,
            NoteNotification::flowDotsDidChange, NoteNotification::flowDotDidChange } };
    ActionEnvironment environment;
    LoadedProject loaded;
    // The v1 route of the screen's dots, used for updates and deletions; creation posts to the
    // "/api/v2" form of the same path.
    const QString screenDots = QStringLiteral("/api/projects/") + QString::fromStdString(projectId)
        + QStringLiteral("/screens/") + QString::fromStdString(screenId) + QStringLiteral("/dots");
};

// Creation sends the dot and its first comment in one request; the reply gives both of them
// service identifiers.
TEST_F(DotActionsTest, ACreatedDotTakesTheServiceIdentifiersOfItselfAndItsFirstComment)
{
    const auto made = newDotOnScreen();
    ASSERT_TRUE(createDot(loaded.screen, made, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(made->identifier().isLocal());
    EXPECT_FALSE(made->comments().front()->identifier().isLocal());

    const auto sent = server.requests("POST",
        QStringLiteral("/api/v2/projects/") + QString::fromStdString(projectId)
            + QStringLiteral("/screens/") + QString::fromStdString(screenId)
            + QStringLiteral("/dots"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = bodyOf(sent.front());
    EXPECT_EQ(body.value("y").toDouble(), 0.4);
    EXPECT_EQ(body.value("comments").toArray().first()["note"].toString(), "Why here?");
    // The local identifier is left out of the body, since the service assigns the identifier.
    EXPECT_FALSE(body.contains("_id"));
    EXPECT_FALSE(
        server.record("dot", QString::fromStdString(made->identifier().rawValue)).isEmpty());
}

// A 200 reply body that lacks part of what creation needs, with the error description expected for
// it.
struct BrokenCreateReply
{
    QByteArray body;
    QString expectedDescription;
};

class DotCreateReplyTest : public DotActionsTest,
                           public ::testing::WithParamInterface<BrokenCreateReply>
{
};

// Every broken reply takes the dot off the screen again: one insertion from making it, then a
// removal (kind 2) at the same index 0.
TEST_P(DotCreateReplyTest, ARefusedOrIncompleteCreationTakesTheDotOutAgain)
{
    server.scriptReply("POST",
        QStringLiteral("/api/v2/projects/") + QString::fromStdString(projectId)
            + QStringLiteral("/screens/") + QString::fromStdString(screenId)
            + QStringLiteral("/dots"),
        Standin::ScriptedReply { 200, GetParam().body, {}, 0 });
    const auto made = newDotOnScreen();
    ASSERT_TRUE(createDot(loaded.screen, made, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(outcomes.front());
    EXPECT_EQ(outcomes.front()->localizedDescription(), GetParam().expectedDescription);
    EXPECT_TRUE(loaded.screen->dots()->empty());
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "ScreenDotsDidChangeNotification 1 @0", "ScreenDotsDidChangeNotification 2 @0" }));
}

// These replies lack, in turn, the comments list, the dot "_id", and a comment "_id".
INSTANTIATE_TEST_SUITE_P(Replies, DotCreateReplyTest,
    ::testing::Values(BrokenCreateReply { R"({"_id":"d1"})", "Finding created comment failed." },
        BrokenCreateReply {
            R"({"comments":[{"_id":"c1"}]})", "Finding partial dot identifier failed." },
        BrokenCreateReply { R"({"_id":"d1","comments":[{"note":"x"}]})",
            "Finding partial comment identifier failed." }));

TEST_F(DotActionsTest, ARefusedStatusChangeReopensTheDot)
{
    const auto stored = dot(seededDotId);
    ScreenDots::insert(*loaded.screen, stored, 0, center);
    server.scriptReply("PUT",
        screenDots + QStringLiteral("/") + QString::fromStdString(seededDotId),
        Standin::ScriptedReply::error(500, "Oops", "Broken"));

    // The dot is already open, so reopening it changes nothing and sends nothing.
    EXPECT_FALSE(updateDotStatus(loaded.screen, stored, false, record(), environment));
    ASSERT_TRUE(updateDotStatus(loaded.screen, stored, true, record(), environment));
    // Resolving shows at once, before the reply.
    EXPECT_EQ(stored->status(), Quendle::Dot::Status::resolved);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_TRUE(outcomes.front());
    EXPECT_EQ(stored->status(), Quendle::Dot::Status::open);
    EXPECT_EQ(recorder.changes().size(), 3U); // insertion, change, undo
    // The refused request still carried the new status.
    EXPECT_EQ(bodyOf(server.requestLog().back()).value("status").toString(), "resolved");
}

TEST_F(DotActionsTest, ARefusedDeletionPutsTheDotBackInItsPlace)
{
    std::vector<std::shared_ptr<Quendle::Dot>> dots;
    // Each insert asks for index 9 and is clamped to the end of the list, so dots[i] sits at index
    // i and the seeded identifier is at index 2.
    for (int i = 0; i < 5; ++i) {
        dots.push_back(dot(i == 2 ? seededDotId : "stored" + std::to_string(i)));
        ScreenDots::insert(*loaded.screen, dots.back(), 9, center);
    }
    recorder.posted.clear();
    server.scriptReply("DELETE",
        screenDots + QStringLiteral("/") + QString::fromStdString(seededDotId),
        Standin::ScriptedReply::error(403, "Forbidden", "No"));
    ASSERT_TRUE(deleteDot(loaded.screen, dots[2], record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(loaded.screen->dots()->at(2), dots[2]);
    // A removal (kind 2) at index 2, then the undoing insertion (kind 1) back at index 2.
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "ScreenDotsDidChangeNotification 2 @2", "ScreenDotsDidChangeNotification 1 @2" }));

    // Unrefused, the service forgets the dot.
    ASSERT_TRUE(deleteDot(loaded.screen, dots[2], record(), environment));
    // The second attempt is expected to succeed, so the scripted refusal covered only the first
    // request.
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_FALSE(outcomes.back());
    EXPECT_TRUE(server.record("dot", QString::fromStdString(seededDotId)).isEmpty());
}

TEST_F(DotActionsTest, LocalDotsAndImpossiblePlacesSendNothing)
{
    const auto local = ScreenDots::make(*loaded.screen, color(1), 0.1, 0.1, ada, center);
    const auto stored = dot(seededDotId);
    ScreenDots::insert(*loaded.screen, stored, 0, center);
    recorder.posted.clear();

    EXPECT_FALSE(moveDot(loaded.screen, local, 0.5, 0.5, record(), environment));
    EXPECT_FALSE(deleteDot(loaded.screen, local, record(), environment));
    EXPECT_FALSE(updateDotColor(loaded.screen, local, color(99), record(), environment));
    // Not-a-number and infinity are refused both as a coordinate and as a colour channel.
    for (const double bad : { std::nan(""), std::numeric_limits<double>::infinity() }) {
        EXPECT_FALSE(moveDot(loaded.screen, stored, bad, 0.5, record(), environment));
        EXPECT_FALSE(updateDotColor(loaded.screen, stored, color(bad), record(), environment));
    }
    // The refused moves left the stored position untouched.
    EXPECT_EQ(stored->x(), 0.25);
    // Runs the queued events, so any callback waiting for later would have arrived before the
    // empty checks below.
    Testing::drainEvents();
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(DotActionsTest, AScreenWhoseProjectWasReleasedSendsNothingAndKeepsRunning)
{
    // The project's only owner is the block's shared pointer, so once the block ends the test
    // expects the screen to reach no project and every action to return false without sending or
    // changing anything.
    const auto orphan = screen();
    orphan->setDots(std::vector { dot(seededDotId) });
    {
        auto released = std::make_shared<Quendle::Project>();
        orphan->setBarrel(released);
    }
    const auto listed = orphan->dots()->front();
    // Making the dot appends it to the orphan's list, so the front entry is still the stored dot
    // checked below.
    EXPECT_FALSE(createDot(
        orphan, ScreenDots::make(*orphan, color(1), 0, 0, ada, center), record(), environment));
    EXPECT_FALSE(updateDotStatus(orphan, listed, true, record(), environment));
    EXPECT_FALSE(deleteDot(orphan, listed, record(), environment));
    EXPECT_EQ(orphan->dots()->front(), listed);
    EXPECT_EQ(listed->status(), Quendle::Dot::Status::open);
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// The screen is dropped while its move is still waiting on a scripted 500 reply; the callback must
// still report the error.
TEST_F(DotActionsTest, AReleasedScreenOnlyHearsTheOutcome)
{
    auto screenToRelease = screen();
    screenToRelease->setBarrel(loaded.project);
    const auto stored = dot(seededDotId);
    screenToRelease->setDots(std::vector { stored });
    server.scriptReply("PUT",
        screenDots + QStringLiteral("/") + QString::fromStdString(seededDotId),
        Standin::ScriptedReply { 500, "{}", {}, 100 });
    ASSERT_TRUE(moveDot(screenToRelease, stored, 0.9, 0.8, record(), environment));
    screenToRelease.reset();
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_TRUE(outcomes.front());
    EXPECT_EQ(stored->x(), 0.9); // nobody is left to show the undo
}

// Setup creates a flow dot on the service and asserts success, then clears outcomes and
// notifications so each test counts only its own.
class FlowDotActionsTest : public DotActionsTest
{
protected:
    void SetUp() override
    {
        DotActionsTest::SetUp();
        const auto made = FlowDots::make(*loaded.flow, color(1), 10, 20, ada, {}, center);
        DotComments::insert(
            *made, comment(Identifier::local().rawValue, "Start here", ada), 0, center);
        ASSERT_TRUE(createDot(loaded.project, loaded.flow, made, record(), environment));
        ASSERT_TRUE(waitForOutcomes(1));
        ASSERT_FALSE(outcomes.front());
        flowDot = made;
        outcomes.clear();
        recorder.posted.clear();
    }

    // Built from the identifier the dot took on creation, so it is only valid once setup has run.
    QString flowDotPath() const
    {
        return QStringLiteral("/api/projects/") + QString::fromStdString(projectId)
            + QStringLiteral("/flows/") + QString::fromStdString(loaded.flow->identifier().rawValue)
            + QStringLiteral("/dots/") + QString::fromStdString(flowDot->identifier().rawValue);
    }

    std::shared_ptr<Quendle::Dot> flowDot;
};

TEST_F(FlowDotActionsTest, ARefusedMoveReturnsTheDotToItsPlaceAndItsNode)
{
    // Puts the dot on "first-node" without moving it, the state the refused move must come back
    // to.
    FlowDots::updatePosition(*loaded.flow, *flowDot, std::nullopt, std::nullopt,
        Identifier("first-node"), false, center);
    server.scriptReply("PUT", flowDotPath(), Standin::ScriptedReply::error(500, "Oops", "Broken"));
    ASSERT_TRUE(moveDot(loaded.project, loaded.flow, flowDot, 50, 60, Identifier("second-node"),
        record(), environment));
    // The new node is taken at once, before the reply.
    EXPECT_EQ(flowDot->nodeIdentifier(), Identifier("second-node"));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(flowDot->x(), 10);
    EXPECT_EQ(flowDot->y(), 20);
    EXPECT_EQ(flowDot->nodeIdentifier(), Identifier("first-node"));
}

// Moving without a node sends "node" as an explicit JSON null instead of leaving the key out.
TEST_F(FlowDotActionsTest, AMoveOffEveryNodeSendsANullNode)
{
    ASSERT_TRUE(
        moveDot(loaded.project, loaded.flow, flowDot, 5, 6, std::nullopt, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    const QJsonObject body = bodyOf(server.requests("PUT", flowDotPath()).front());
    EXPECT_TRUE(body.value("node").isNull());
    EXPECT_EQ(body.value("x").toDouble(), 5);
}

// A fetch sets the flow's dots from the service, ties each dot to the flow, and posts one list
// change with no index.
TEST_F(FlowDotActionsTest, FetchingReplacesTheFlowsDots)
{
    loaded.flow->setDots(std::nullopt);
    ASSERT_TRUE(fetchDots(*loaded.project, loaded.flow, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(loaded.flow->dots());
    ASSERT_EQ(loaded.flow->dots()->size(), 1U);
    EXPECT_EQ(loaded.flow->dots()->front()->identifier(), flowDot->identifier());
    EXPECT_EQ(loaded.flow->dots()->front()->flow(), loaded.flow);
    EXPECT_EQ(recorder.changes(), (std::vector<std::string> { "FlowDotsDidChangeNotification" }));

    // A reply without "dots" leaves an empty list; a flow the project does not hold sends nothing.
    server.scriptReply("GET",
        QStringLiteral("/api/projects/") + QString::fromStdString(projectId)
            + QStringLiteral("/flows/") + QString::fromStdString(loaded.flow->identifier().rawValue)
            + QStringLiteral("/dots"),
        Standin::ScriptedReply { 200, "{}", {}, 0 });
    // The scripted reply has no "dots" key, so the list becomes empty instead of staying unloaded.
    ASSERT_TRUE(fetchDots(*loaded.project, loaded.flow, record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_TRUE(loaded.flow->dots()->empty());
    // A flow the project does not hold has no route, so nothing is sent and the call returns
    // false.
    EXPECT_FALSE(fetchDots(*loaded.project, flow("elsewhere"), record(), environment));
}

} // namespace

namespace {

// When the screen's dots were never loaded there is no list to add the dot to. The dot is still
// sent and takes its service identifier, but the list stays unloaded and no notification is
// posted.
TEST_F(DotActionsTest, ADotForAnUnloadedListIsSentWithoutBeingListed)
{
    loaded.screen->setDots(std::nullopt);
    const auto made = Quendle::Dot::create(Identifier::local(), Quendle::Dot::Status::open, "1",
        ada, 0.1, 0.2, color(1), { comment(Identifier::local().rawValue, "First", ada) });
    ASSERT_TRUE(createDot(loaded.screen, made, record(), environment));
    EXPECT_FALSE(loaded.screen->dots());
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(made->identifier().isLocal());
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(DotActionsTest, IdentifiersStayOneSegmentOfThePath)
{
    const auto stray = dot("../../screens/other");
    ScreenDots::insert(*loaded.screen, stray, 0, center);
    ASSERT_TRUE(deleteDot(loaded.screen, stray, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    // No route takes the escaped identifier: the service refuses and the dot comes back.
    EXPECT_TRUE(outcomes.front());
    EXPECT_EQ(loaded.screen->dots()->front(), stray);
    const auto sent = server.requestLog().back();
    EXPECT_TRUE(sent.encodedPath.endsWith("/dots/..%2F..%2Fscreens%2Fother"))
        << sent.encodedPath.toStdString();
}

} // namespace
