/*
 * Drives the project's flow-board actions, on nodes, shape nodes, connectors, groups and whole
 * boards, against the scripted server. Each test checks local model changes, completion codes,
 * posted notifications and request bodies. SetUp installs a log sink, gives the project a fixed
 * identifier that the request paths repeat, makes two decoded boards its flows (the first-run
 * board first, an empty one second) and then clears the request log. Many tests check the model
 * twice: right after the call, when most actions have already applied their change, and after
 * completion, when a refusal puts things back and a success swaps local identifiers for the
 * service's. Several actions refuse items that still hold local identifiers before anything is
 * sent.
 */
#include "ModelActionTestSupport.h"

#include <Moxary/Controllers/Flows/Project+FlowActions.h>
#include <Moxary/Controllers/Flows/Project+FlowBoardActions.h>
#include <Moxary/Controllers/Flows/Project+FlowConnectorActions.h>
#include <Moxary/Controllers/Flows/Project+FlowGroupActions.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Dot.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Flow;
using Quendle::Identifier;

namespace {

// Must match the identifier set in SetUp; every expected path below repeats it.
const std::string projectId = "5f1a00000000000000000c01";
// The v1 path of the first board. Shape, node-list, group, connector and transfer requests are
// checked under it, while label and variant-group node updates are checked on a v2 path.
const QString flowPath
    = QStringLiteral("/api/projects/5f1a00000000000000000c01/flows/5f1a00000000000000000f01");

// The seeded boards of the Weather App, as the application holds them once loaded.
constexpr const char* firstRun = R"({"_id": "5f1a00000000000000000f01", "name": "First run",
  "nodes": [
    {"_id": "5f1a00000000000000000f11", "type": "ScreenNode", "position": {"x": 0, "y": 0},
     "screen": {"_id": "5f1a00000000000000000d01", "name": "Welcome"}},
    {"_id": "5f1a00000000000000000f12", "type": "VariantGroupNode", "position": {"x": 480, "y": 0},
     "variantGroup": {"_id": "5f1a00000000000000000v01", "name": "Welcome",
       "screens": [{"_id": "5f1a00000000000000000d01", "variantName": "Light"},
                   {"_id": "5f1a00000000000000000d02", "variantName": "Dark"}]},
     "defaultVariant": "5f1a00000000000000000d02"},
    {"_id": "5f1a00000000000000000f13", "type": "TextLabelNode", "position": {"x": 0, "y": 900}, "text": "Start here", "width": 160},
    {"_id": "5f1a00000000000000000f14", "type": "ShapeNode", "position": {"x": 480, "y": 900}, "shapeType": "pill",
     "text": "Sign in", "width": 200, "height": 80, "color": {"r": 52, "g": 152, "b": 219, "a": 1}, "flexibleHeight": false}
  ],
  "connectors": [
    {"_id": "5f1a00000000000000000f21", "type": "solid-line",
     "start": {"node": "5f1a00000000000000000f11", "nodePosition": {"x": 1, "y": 0.5, "side": "right", "dotIndex": 0}},
     "end": {"node": "5f1a00000000000000000f12", "nodePosition": {"x": 0, "y": 0.5, "side": "left", "dotIndex": 0}},
     "label": {"text": "Continue", "position": {"percentage": 0.5}}, "lineTrajectory": []}
  ],
  "groups": [
    {"_id": "5f1a00000000000000000f31", "name": "Welcome", "color": {"r": 46, "g": 204, "b": 113, "a": 1},
     "nodes": ["5f1a00000000000000000f11", "5f1a00000000000000000f12"]}
  ],
  "dots": []})";

// Builds an opaque color with identifier "c"; the components use the scale the model keeps, e.g.
// the decoded shape's red reads back as 52.
std::shared_ptr<Quendle::Color> color(double red, double green, double blue)
{
    return std::make_shared<Quendle::Color>(
        Identifier("c"), std::nullopt, std::nullopt, red, green, blue, 1.0);
}

// A body that is not a JSON object yields an empty object, so comparisons against it fail instead
// of crashing.
QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class FlowActionsTest : public ModelActionTest
{
protected:
    void SetUp() override
    {
        ModelActionTest::SetUp();
        // Captures log output for the test that expects a refused update to be logged.
        log = RecordingLogSink::install();
        project->identifier = Identifier(projectId);
        // Tests rely on this order: board starts at the front, which the move and delete tests
        // check.
        project->setFlows(Quendle::Barrel::List<Flow> { { board, other } });
        // Keeps setup's own work out of later request checks.
        server.clearRequestLog();
    }

    // Matches the end of the raw identifier, e.g. "f13" finds the label node. Only board's nodes
    // are searched, and the result is nullptr if none matches.
    std::shared_ptr<Flow::Node> node(const char* suffix) const
    {
        for (const auto& held : *board->nodes()) {
            if (held->identifier().rawValue.ends_with(suffix))
                return held;
        }
        return nullptr;
    }

    QList<Standin::RequestRecord> sent(const QByteArray& method, const QString& path) const
    {
        return server.requests(method, path);
    }

    std::shared_ptr<RecordingLogSink> log;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Both boards are decoded fresh for each test, so changes never carry over from one test to
    // the next.
    std::shared_ptr<Flow> board = decodeFlow(firstRun);
    std::shared_ptr<Flow> other
        = decodeFlow(R"({"_id": "5f1a00000000000000000f02", "name": "Forecast",
        "nodes": [], "connectors": [], "groups": [], "dots": []})");
};

TEST_F(FlowActionsTest, NodeUpdatesSendOnlyWhatTheyAreGiven)
{
    const auto label = std::static_pointer_cast<Flow::LabelNode>(node("f13"));
    // Only text is given, so the body checked below carries text alone.
    ASSERT_TRUE(updateFlowNode(project, label, std::nullopt, std::string("Hello"), std::nullopt,
        board, false, record(), services));
    EXPECT_FALSE(label->width());
    const auto variant = node("f12");
    // A variant-group node takes only the default variant: the text and width passed here do not
    // appear in its body.
    updateFlowNode(project, variant, Identifier("5f1a00000000000000000d01"), std::string("ignored"),
        40.0, board, true, record(), services);
    const auto shape = std::static_pointer_cast<Flow::ShapeNode>(node("f14"));
    // Size and shape kind are sent as width, height and shapeType; the flexible-height flag is
    // applied locally but is not part of the body.
    updateFlowShapeNode(project, shape, std::nullopt, Quendle::Size { 300, 90 }, nullptr,
        Flow::ShapeNode::ShapeKind::diamond, true, board, false, record(), services);
    // Three independent requests, each of which must succeed with code 0.
    ASSERT_TRUE(completed(3));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0, 0 }));

    const auto labelPut = sent("PUT",
        QStringLiteral("/api/v2/projects/5f1a00000000000000000c01/flows/5f1a00000000000000000f01/"
                       "nodes/5f1a00000000000000000f13"));
    ASSERT_EQ(labelPut.size(), 1);
    EXPECT_EQ(bodyOf(labelPut.front()), (QJsonObject { { "text", "Hello" } }));
    const auto variantPut = sent("PUT",
        QStringLiteral("/api/v2/projects/5f1a00000000000000000c01/flows/5f1a00000000000000000f01/"
                       "nodes/5f1a00000000000000000f12"));
    ASSERT_EQ(variantPut.size(), 1);
    EXPECT_EQ(bodyOf(variantPut.front()),
        (QJsonObject { { "defaultVariant", "5f1a00000000000000000d01" } }));
    const auto shapePut = sent("PUT", flowPath + QStringLiteral("/nodes/5f1a00000000000000000f14"));
    ASSERT_EQ(shapePut.size(), 1);
    EXPECT_EQ(bodyOf(shapePut.front()),
        (QJsonObject { { "width", 300 }, { "height", 90 }, { "shapeType", "diamond" } }));
    EXPECT_TRUE(shape->hasFlexibleHeight());
    // Only the call that asked to be told posted.
    EXPECT_EQ(recorder.named(FlowNotification::nodeDidChange).size(), 1U);
}

TEST_F(FlowActionsTest, ItemsTheServiceDoesNotKnowYetAreLeftAlone)
{
    // Appended locally with a local identifier, as an item the service has not stored yet.
    auto local
        = std::make_shared<Flow::LabelNode>(Identifier::local(), Quendle::Point {}, 10.0, "New");
    board->modifyNodes([&](auto& nodes) { nodes->push_back(local); });
    auto localConnector = std::make_shared<Flow::Connector>(Identifier::local(), std::nullopt,
        nullptr, board->connectors()->front()->startPoint(),
        board->connectors()->front()->endPoint(), nullptr, std::nullopt);
    // Each action returns false for a local item and does nothing else: no completion, no
    // notification, no request.
    EXPECT_FALSE(updateFlowNode(
        project, local, std::nullopt, std::string("x"), 1.0, board, true, record(), services));
    EXPECT_FALSE(updateFlowConnectorLabel(project, localConnector,
        std::make_shared<Flow::Connector::Label>("x", 0.5, std::nullopt), board, true, record(),
        services));
    EXPECT_FALSE(deleteFlowConnectors(project, { localConnector }, board, record(), services));
    EXPECT_FALSE(deleteFlowNodes(
        project, { local }, board->connectors().value(), board, record(), services));
    // Lets any queued work run before asserting that nothing happened.
    drainEvents();
    EXPECT_EQ(local->text(), "New");
    EXPECT_EQ(board->connectors()->size(), 1U);
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(FlowActionsTest, UserNumbersThatAreNotFiniteAreRefusedBeforeAnythingChanges)
{
    const auto shape = std::static_pointer_cast<Flow::ShapeNode>(node("f14"));
    // A NaN width, an infinite width and an infinite position are each rejected on the spot with
    // false.
    EXPECT_FALSE(
        updateFlowShapeNode(project, shape, std::nullopt, Quendle::Size { std::nan(""), 10 },
            nullptr, std::nullopt, std::nullopt, board, true, record(), services));
    const auto label = std::static_pointer_cast<Flow::LabelNode>(node("f13"));
    EXPECT_FALSE(updateFlowNode(
        project, label, std::nullopt, std::nullopt, INFINITY, board, true, record(), services));
    EXPECT_FALSE(updateFlowNodePositions(project, { label },
        { { label->identifier(), { INFINITY, 0 } } }, {}, board, record(), services));
    drainEvents();
    // The values stay as decoded: shape width 200, label width 160, label y 900.
    EXPECT_EQ(shape->size().width, 200);
    EXPECT_EQ(label->width(), 160);
    EXPECT_EQ(label->position()->y, 900);
    EXPECT_TRUE(server.requestLog().isEmpty());
    EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(FlowActionsTest, ARefusedUpdatePutsTheValuesBackAnnouncesItAndLogs)
{
    const auto shape = std::static_pointer_cast<Flow::ShapeNode>(node("f14"));
    // Every PUT for the shape node is answered with an error, which completes with code refused.
    refuse("PUT", flowPath + QStringLiteral("/nodes/5f1a00000000000000000f14"));
    updateFlowShapeNode(project, shape, std::string("Log in"), Quendle::Size { 10, 10 },
        color(0, 0, 0), Flow::ShapeNode::ShapeKind::rectangle, true, board, false, record(),
        services);
    // The new text is applied locally before the reply arrives.
    EXPECT_EQ(shape->text(), "Log in");
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    // After the refusal every field returns to its decoded value: text, size, kind, flexible
    // height and color.
    EXPECT_EQ(shape->text(), "Sign in");
    EXPECT_EQ(shape->size().width, 200);
    EXPECT_EQ(shape->shapeKind(), Flow::ShapeNode::ShapeKind::pill);
    EXPECT_FALSE(shape->hasFlexibleHeight());
    EXPECT_EQ(shape->color()->red(), 52);
    // The rollback posts a change even though the call passed false for notifying.
    EXPECT_EQ(recorder.named(FlowNotification::nodeDidChange).size(), 1U);
    // A refusal is also written to the log.
    EXPECT_FALSE(log->texts().isEmpty());
}

TEST_F(FlowActionsTest, AReplyAfterTheProjectWasReleasedStillCompletesButChangesNothing)
{
    const auto label = std::static_pointer_cast<Flow::LabelNode>(node("f13"));
    auto stalled
        = Standin::ScriptedReply::error(500, QStringLiteral("Refused"), QStringLiteral("No."));
    // The error reply is held back 300 ms so that the project can be released first.
    stalled.delayMilliseconds = 300;
    server.scriptReply("PUT",
        QStringLiteral("/api/v2/projects/5f1a00000000000000000c01/flows/5f1a00000000000000000f01/"
                       "nodes/5f1a00000000000000000f13"),
        stalled);
    updateFlowNode(
        project, label, std::nullopt, std::string("Gone"), 50.0, board, true, record(), services);
    // With the project gone the completion still reports refused, but the label keeps its local
    // text because no rollback takes place.
    project.reset();
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    EXPECT_EQ(label->text(), "Gone");
}

TEST_F(FlowActionsTest, AddedNodesTakeTheServicesIdentifiersByPosition)
{
    auto first = std::make_shared<Flow::LabelNode>(
        Identifier::local(), Quendle::Point { 1, 2 }, std::nullopt, "One");
    auto second = std::make_shared<Flow::LabelNode>(
        Identifier::local(), Quendle::Point { 3, 4 }, std::nullopt, "Two");
    // Both nodes are on the board before the reply, taking the count from 4 to 6.
    addFlowNodes(project, { first, second }, board, record(), services);
    EXPECT_EQ(board->nodes()->size(), 6U);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_FALSE(first->identifier().isLocal());
    EXPECT_FALSE(second->identifier().isLocal());
    // Each local node takes the identifier at its own position in the reply, so the two end up
    // distinct.
    EXPECT_NE(first->identifier(), second->identifier());
    const auto posts = sent("POST", flowPath + QStringLiteral("/nodes"));
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = bodyOf(posts.front());
    // Plain additions ask the service to ignore links and send no _id.
    EXPECT_EQ(body.value("ignoreLinks"), QJsonValue(true));
    EXPECT_FALSE(body.value("nodes").toArray().first().toObject().contains("_id"));

    // Copies carry no "ignoreLinks", and a refusal takes them off the board without a
    // permanent removal.
    refuse("POST", flowPath + QStringLiteral("/nodes"));
    recorder.entries.clear();
    auto copy = std::make_shared<Flow::LabelNode>(
        first->identifier(), Quendle::Point { 5, 5 }, std::nullopt, "One");
    addFlowNodeCopies(project, { copy }, board, record(), services);
    EXPECT_TRUE(copy->identifier().isLocal());
    ASSERT_TRUE(completed(2));
    EXPECT_EQ(codes.back(), refused);
    // The refused copy is taken off the board again, leaving 6 nodes.
    EXPECT_EQ(board->nodes()->size(), 6U);
    EXPECT_FALSE(
        bodyOf(sent("POST", flowPath + QStringLiteral("/nodes")).back()).contains("ignoreLinks"));
    EXPECT_TRUE(recorder.named(FlowNotification::flowDidRemoveNodesPermanently).empty());
}

TEST_F(FlowActionsTest, ANewBoardFromNodesTakesTheReplysNameAndIdentifier)
{
    auto shape = std::make_shared<Flow::ShapeNode>(Identifier::local(), Quendle::Point { 0, 0 },
        Flow::ShapeNode::ShapeKind::rectangle, Quendle::Size { 10, 10 }, "Box", color(1, 2, 3),
        false);
    std::optional<Flow::Nodes> reported;
    createFlowFromNodes(
        project, { shape },
        [&](const std::optional<Flow::Nodes>& nodes, const std::optional<Error>& error) {
            reported = nodes;
            codes.push_back(error ? error->code() : 0);
        },
        services);
    // A local board with a locally chosen name is appended before the reply arrives.
    ASSERT_EQ(project->flows()->size(), 3U);
    const auto created = project->flows()->back();
    EXPECT_EQ(created->name(), "Board 1");
    EXPECT_TRUE(created->identifier().isLocal());
    ASSERT_TRUE(completed());
    // Both the board and its node take identifiers from the reply.
    EXPECT_FALSE(created->identifier().isLocal());
    EXPECT_FALSE(shape->identifier().isLocal());
    ASSERT_TRUE(reported);
    // The callback receives the same node object that was placed on the board.
    EXPECT_EQ(reported->front(), shape);
    EXPECT_EQ(recorder.named(FlowNotification::flowDidChange).size(), 1U);
}

TEST_F(FlowActionsTest, DeletingNodesSendsOnlyStoredOnesAndARefusalRestoresMemberships)
{
    auto local = std::make_shared<Flow::LabelNode>(
        Identifier::local(), Quendle::Point {}, std::nullopt, "Draft");
    // A local node is added both to the board and to the group's membership.
    board->modifyNodes([&](auto& nodes) { nodes->push_back(local); });
    board->groups()->front()->setNodes(
        std::vector { node("f11")->identifier(), node("f12")->identifier(), local->identifier() });
    refuse("DELETE", flowPath + QStringLiteral("/nodes"));
    const auto connectors = *board->connectors();
    // Deletes one stored node and the local one; the connectors passed are those that may be
    // removed along with them.
    deleteFlowNodes(project, { node("f11"), local }, connectors, board, record(), services);
    EXPECT_EQ(identifiersOf(board->nodes()).size(), 4U);
    // The only connector touches f11, so it leaves together with that node.
    EXPECT_TRUE(board->connectors()->empty());
    ASSERT_TRUE(completed());
    const auto request = sent("DELETE", flowPath + QStringLiteral("/nodes"));
    ASSERT_EQ(request.size(), 1);
    // Only the stored node is named in the request; the local one is never sent.
    EXPECT_EQ(bodyOf(request.front()).value("nodes").toArray(),
        QJsonArray { "5f1a00000000000000000f11" });
    // Back at the ends of their lists, memberships included.
    EXPECT_EQ(board->nodes()->back()->identifier().rawValue, "5f1a00000000000000000f11");
    EXPECT_EQ(board->connectors()->size(), 1U);
    const auto members = *board->groups()->front()->nodes();
    // Membership is restored too: three members, with the local node last.
    EXPECT_EQ(members.size(), 3U);
    EXPECT_EQ(members.back(), local->identifier());
}

TEST_F(FlowActionsTest, GroupsADeletionEmptiesGoOnceTheServiceAgrees)
{
    std::vector<std::string> order;
    // Observes group-list changes so their order relative to the completion can be recorded.
    center.addObserver(FlowNotification::flowGroupsDidChange, nullptr, nullptr,
        [&](const Notification&) { order.push_back("groups"); });
    // Deleting both members of the only group empties it.
    deleteFlowNodes(
        project, { node("f11"), node("f12") }, {}, board,
        [&](const std::optional<Error>& error) {
            order.push_back("completion");
            codes.push_back(error ? error->code() : 0);
        },
        services);
    // The emptied group stays until the service agrees.
    EXPECT_EQ(board->groups()->size(), 1U);
    ASSERT_TRUE(completed());
    EXPECT_TRUE(board->groups()->empty());
    // The completion runs before the group removal is announced.
    EXPECT_EQ(order, (std::vector<std::string> { "completion", "groups" }));
}

TEST_F(FlowActionsTest, TransferringNodesCleansTheSourceAndFillsTheTarget)
{
    // A dot attached to f11, so moving that node must take the dot off this board.
    auto pin
        = Quendle::Dot::create(Identifier("dot1"), std::nullopt, "1", nullptr, 0, 0, nullptr, {});
    pin->setNodeIdentifier(node("f11")->identifier());
    board->setDots(Flow::Dots { pin });
    const auto moved = node("f11");
    transferFlowNodes(project, { moved }, other, board, record(), services);
    EXPECT_EQ(board->nodes()->size(), 4U); // nothing changes before the answer
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // After the answer, f11, its connector and its dot have all left board.
    EXPECT_EQ(board->nodes()->size(), 3U);
    EXPECT_TRUE(board->connectors()->empty());
    EXPECT_TRUE(board->dots()->empty());
    ASSERT_EQ(other->nodes()->size(), 1U);
    // The target board receives a new node object, not the one that left.
    EXPECT_NE(other->nodes()->front(), moved);
    const auto dots = recorder.named(FlowNotification::flowDotsDidChange);
    ASSERT_EQ(dots.size(), 1U);
    // Dot lists are observed per board: the removal names the board it left.
    EXPECT_EQ(dots.front().object, board.get());
    // The dot change gives the index in the list the dot left, here 0.
    EXPECT_EQ(dots.front().index, 0);
    EXPECT_EQ(recorder.named(FlowNotification::flowDidRemoveConnectorsPermanently).size(), 1U);
    const auto request = sent("POST", flowPath + QStringLiteral("/nodes/transfer"));
    ASSERT_EQ(request.size(), 1);
    // The body names the target board under targetFlid.
    EXPECT_EQ(bodyOf(request.front()).value("targetFlid").toString(),
        QStringLiteral("5f1a00000000000000000f02"));
}

TEST_F(FlowActionsTest, AGroupCreationWithoutAnIdentifierIsUndone)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> reply;
        int code;
    };
    // Three replies: an empty groups list gives findingFailedCode, a group without _id gives some
    // nonzero code that is not pinned down, and a refusal gives refused.
    for (const Case& test :
        { Case { "no group", QByteArray(R"({"groups": []})"), Error::findingFailedCode },
            Case { "a group without _id", QByteArray(R"({"groups": [{"name": "x"}]})"), 0 },
            Case { "refused", std::nullopt, refused } }) {
        SCOPED_TRACE(test.name);
        codes.clear();
        if (test.reply) {
            Standin::ScriptedReply reply;
            reply.status = 201;
            reply.body = *test.reply;
            server.scriptReply("POST", flowPath + QStringLiteral("/groups"), reply);
        } else {
            refuse("POST", flowPath + QStringLiteral("/groups"));
        }
        auto group = std::make_shared<Flow::Group>(
            Identifier::local(), "", color(1, 2, 3), std::vector { node("f13")->identifier() });
        createFlowGroup(project, group, board, record(), services);
        // The group is added locally before the reply arrives.
        EXPECT_EQ(board->groups()->size(), 2U);
        ASSERT_TRUE(completed());
        EXPECT_NE(codes.front(), 0);
        if (test.code != 0) {
            EXPECT_EQ(codes.front(), test.code);
        }
        // Every case ends with only the decoded group left.
        EXPECT_EQ(identifiersOf(board->groups()),
            std::vector<std::string> { "5f1a00000000000000000f31" });
    }
}

TEST_F(FlowActionsTest, ANewGroupIsSentUntitledAndTakesTheFirstIdentifier)
{
    auto group
        = std::make_shared<Flow::Group>(Identifier::local(), "", color(1, 2, 3), std::nullopt);
    createFlowGroup(project, group, board, record(), services);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_FALSE(group->identifier().isLocal());
    // The local name stays empty while the body sends "Untitled" and an empty nodes array.
    EXPECT_EQ(group->name(), "");
    const auto request = sent("POST", flowPath + QStringLiteral("/groups"));
    ASSERT_EQ(request.size(), 1);
    const auto sentGroup = bodyOf(request.front()).value("groups").toArray().first().toObject();
    EXPECT_EQ(sentGroup.value("name").toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(sentGroup.value("nodes").toArray(), QJsonArray {});
}

TEST_F(FlowActionsTest, DeletingTheSelectedBoardPassesTheSelectionAndARefusalTakesItBack)
{
    // The board about to be deleted is the selected one.
    board->isFlowSelected = true;
    refuse("DELETE", flowPath);
    deleteFlow(project, board, record(), services);
    EXPECT_EQ(
        identifiersOf(project->flows()), std::vector<std::string> { "5f1a00000000000000000f02" });
    // When the board is removed, the selection passes to the remaining board.
    EXPECT_TRUE(other->isFlowSelected);
    ASSERT_TRUE(completed());
    // The refusal puts the board back in its place and moves the selection back to it.
    EXPECT_EQ(identifiersOf(project->flows()),
        (std::vector<std::string> { "5f1a00000000000000000f01", "5f1a00000000000000000f02" }));
    EXPECT_TRUE(board->isFlowSelected);
    EXPECT_FALSE(other->isFlowSelected);
}

TEST_F(FlowActionsTest, ABoardCreationAnsweredWithoutAnIdentifierIsUndone)
{
    Standin::ScriptedReply reply;
    reply.status = 201;
    // A 201 reply that carries a name but no _id.
    reply.body = R"({"name": "Checkout"})";
    server.scriptReply(
        "POST", QStringLiteral("/api/projects/5f1a00000000000000000c01/flows"), reply);
    auto created = Flow::create(
        Identifier::local(), "Checkout", Flow::Nodes {}, std::nullopt, std::nullopt, Flow::Dots {});
    createFlow(project, created, record(), services);
    EXPECT_EQ(project->flows()->size(), 3U);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { Error::findingFailedCode });
    // The board added before the reply is removed again.
    EXPECT_EQ(project->flows()->size(), 2U);

    // The same object is sent again, this time with the default reply; it succeeds and stays at
    // the end.
    createFlow(project, created, record(), services);
    ASSERT_TRUE(completed(2));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_FALSE(created->identifier().isLocal());
    EXPECT_EQ(project->flows()->back(), created);
}

TEST_F(FlowActionsTest, ARefusedBoardMoveGoesBack)
{
    refuse("PUT", QStringLiteral("/api/projects/5f1a00000000000000000c01/flows/order"));
    // Moving board to index 1 of two boards puts it last at once, and the refusal returns it to
    // the front; the body sends the index.
    moveFlow(project, board, 1, record(), services);
    EXPECT_EQ(project->flows()->back(), board);
    ASSERT_TRUE(completed());
    EXPECT_EQ(project->flows()->front(), board);
    const auto request
        = sent("PUT", QStringLiteral("/api/projects/5f1a00000000000000000c01/flows/order"));
    ASSERT_EQ(request.size(), 1);
    EXPECT_EQ(bodyOf(request.front()).value("index").toInt(), 1);
}

TEST_F(FlowActionsTest, AConnectorUpdateSendsACopyWithoutIdentifierAndWithItsPath)
{
    const auto connector = board->connectors()->front();
    // Kind dashed, a null label and no trajectory.
    updateFlowConnector(project, connector, Flow::Connector::Kind::dashed, nullptr,
        connector->startPoint(), connector->endPoint(), nullptr, std::nullopt, board, true,
        record(), services);
    ASSERT_TRUE(completed());
    const auto request
        = sent("PUT", flowPath + QStringLiteral("/connectors/5f1a00000000000000000f21"));
    ASSERT_EQ(request.size(), 1);
    const auto body = bodyOf(request.front());
    // The body is a copy without the identifier, which appears only in the path. Kind dashed is
    // sent as "dashed-line", and the absent trajectory as an empty array.
    EXPECT_FALSE(body.contains("_id"));
    EXPECT_EQ(body.value("lineTrajectory").toArray(), QJsonArray {});
    EXPECT_EQ(body.value("type").toString(), QStringLiteral("dashed-line"));
    // The null label is applied locally.
    EXPECT_FALSE(connector->label());
}

TEST_F(FlowActionsTest, TransferringAGroupTakesTheConnectorsOfItsNodes)
{
    const auto group = board->groups()->front();
    // The group holds f11 and f12, so both nodes, the group and the connector between them all
    // move to other.
    transferFlowGroups(project, { group }, other, board, record(), services);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // board keeps only the label and the shape.
    EXPECT_EQ(board->nodes()->size(), 2U);
    EXPECT_TRUE(board->groups()->empty());
    EXPECT_TRUE(board->connectors()->empty());
    EXPECT_EQ(other->nodes()->size(), 2U);
    EXPECT_EQ(other->groups()->size(), 1U);
    EXPECT_EQ(recorder.named(FlowNotification::flowDidRemoveConnectorsPermanently).size(), 1U);
}

} // namespace

namespace {

TEST_F(FlowActionsTest, JoiningAGroupTakesTheLastNodeOfAnotherGroupAndThatGroupGoesAfterwards)
{
    // A second group holding the label, inserted locally only.
    auto labels = std::make_shared<Flow::Group>(Identifier("5f1a00000000000000000f32"), "Labels",
        color(1, 2, 3), std::vector { node("f13")->identifier() });
    insertFlowGroups({ labels }, *board, center);
    const auto welcomeGroup = board->groups()->front();
    // Grouping the label into the first group takes it out of Labels, where it was the last
    // member.
    groupFlowNodes(project, { node("f13") }, welcomeGroup, board, record(), services);
    EXPECT_EQ(welcomeGroup->nodes()->size(), 3U);
    EXPECT_EQ(board->groups()->size(), 2U); // the emptied group waits for the answer
    // The stand-in does not hold that second group: its answer for the membership is about
    // the first only, which it accepts.
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_EQ(
        identifiersOf(board->groups()), std::vector<std::string> { "5f1a00000000000000000f31" });
}

TEST_F(FlowActionsTest, LeavingAGroupSendsEveryNodeButOnlyMembersLeave)
{
    const auto welcomeGroup = board->groups()->front();
    refuse("DELETE", flowPath + QStringLiteral("/groups/5f1a00000000000000000f31/nodes"));
    // f13 is not a member of the group; both nodes are sent, but only f11 leaves locally.
    ungroupFlowNodes(
        project, { node("f11"), node("f13") }, welcomeGroup, board, record(), services);
    EXPECT_EQ(*welcomeGroup->nodes(), std::vector { node("f12")->identifier() });
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    // After the refusal, f11 rejoins at the end.
    EXPECT_EQ(*welcomeGroup->nodes(),
        (std::vector { node("f12")->identifier(), node("f11")->identifier() }));
    const auto request
        = sent("DELETE", flowPath + QStringLiteral("/groups/5f1a00000000000000000f31/nodes"));
    ASSERT_EQ(request.size(), 1);
    // Both nodes are named in the body, members or not.
    EXPECT_EQ(bodyOf(request.front()).value("nodes").toArray().size(), 2);

    // Removing the last two members empties the group, which goes once the service agrees.
    ungroupFlowNodes(
        project, { node("f11"), node("f12") }, welcomeGroup, board, record(), services);
    ASSERT_TRUE(completed(2));
    EXPECT_TRUE(board->groups()->empty());
}

TEST_F(FlowActionsTest, SwappingANodeSendsItsNewKindAndARefusalPutsTheOldOneBack)
{
    const auto old = node("f11");
    // Same identifier and position as f11, but a variant-group node whose default variant is the
    // second screen.
    auto replacement = std::make_shared<Flow::VariantGroupNode>(old->identifier(), old->position(),
        std::make_shared<Flow::VariantGroup>(
            Identifier("5f1a00000000000000000v01"), "Welcome", std::nullopt),
        Identifier("5f1a00000000000000000d02"));
    const QString swapPath = flowPath + QStringLiteral("/nodes/5f1a00000000000000000f11/swap");
    refuse("PUT", swapPath);
    swapFlowNode(project, old, replacement, board, record(), services);
    // The replacement takes the old node's place at once.
    EXPECT_EQ(board->nodes()->front(), replacement);
    ASSERT_TRUE(completed());
    // The refusal puts the old node back at the front.
    EXPECT_EQ(board->nodes()->front(), old);
    const auto request = sent("PUT", swapPath);
    ASSERT_EQ(request.size(), 1);
    // The body carries the new type, the variant group's identifier and the default variant.
    EXPECT_EQ(bodyOf(request.front()),
        (QJsonObject { { "type", "VariantGroupNode" },
            { "variantGroup", "5f1a00000000000000000v01" },
            { "defaultVariant", "5f1a00000000000000000d02" } }));
}

TEST_F(FlowActionsTest, CreatedConnectorsTakeTheServicesIdentifiersAndARefusedDeletionAppendsThem)
{
    const auto template_ = board->connectors()->front();
    Flow::Connectors created;
    // Two dashed connectors with local identifiers and the same ends as the decoded connector.
    for (int i = 0; i < 2; ++i)
        created.push_back(
            std::make_shared<Flow::Connector>(Identifier::local(), Flow::Connector::Kind::dashed,
                nullptr, template_->startPoint(), template_->endPoint(), nullptr, std::nullopt));
    createFlowConnectors(project, created, board, true, record(), services);
    ASSERT_TRUE(completed());
    // Both take identifiers from the reply, by position.
    EXPECT_FALSE(created[0]->identifier().isLocal());
    EXPECT_FALSE(created[1]->identifier().isLocal());
    EXPECT_FALSE(bodyOf(sent("POST", flowPath + QStringLiteral("/connectors")).front())
                     .value("connectors")
                     .toArray()
                     .first()
                     .toObject()
                     .contains("_id"));

    refuse("DELETE", flowPath + QStringLiteral("/connectors"));
    // Deletes the decoded connector and the first created one, leaving only created[1] until the
    // reply arrives.
    deleteFlowConnectors(project, { template_, created[0] }, board, record(), services);
    EXPECT_EQ(board->connectors()->size(), 1U);
    ASSERT_TRUE(completed(2));
    // The refused deletions are appended after the surviving connector, in the order they were
    // given.
    EXPECT_EQ(identifiersOf(board->connectors()),
        (std::vector<std::string> { created[1]->identifier().rawValue,
            template_->identifier().rawValue, created[0]->identifier().rawValue }));
}

TEST_F(FlowActionsTest, ABoardFromScreensAppearsOnlyWithTheServicesAnswer)
{
    auto welcome = Quendle::Screen::make(Identifier("5f1a00000000000000000d01"), "Welcome", "",
        nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt);
    auto forecast = Quendle::Screen::make(Identifier("5f1a00000000000000000d02"), "Forecast", "",
        nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt);
    // Both screens belong to the one variant group, as its Light and Dark variants.
    project->setScreensByIdentifier(
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
            { welcome->identifier(), welcome }, { forecast->identifier(), forecast } });
    project->setVariantGroups(std::vector { std::make_shared<Quendle::VariantGroup>(
        Identifier("5f1a00000000000000000v01"), "Welcome",
        std::vector {
            std::make_shared<Quendle::VariantGroup::Screen>(welcome->identifier(), "Light"),
            std::make_shared<Quendle::VariantGroup::Screen>(forecast->identifier(), "Dark") }) });
    std::shared_ptr<Flow> created;
    // Asks for a board built from the forecast screen alone.
    createFlowWithScreens(
        project, { forecast },
        [&](const std::shared_ptr<Flow>& flow, const std::optional<Error>& error) {
            created = flow;
            codes.push_back(error ? error->code() : 0);
        },
        services);
    // No board is added before the reply arrives.
    EXPECT_EQ(project->flows()->size(), 2U);
    ASSERT_TRUE(completed());
    ASSERT_TRUE(created);
    EXPECT_EQ(project->flows()->back(), created);
    // The board holds a single node, a variant-group node whose default variant is the forecast
    // screen.
    ASSERT_EQ(created->nodes()->size(), 1U);
    auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(created->nodes()->front().get());
    ASSERT_TRUE(variantNode);
    EXPECT_EQ(variantNode->defaultVariantIdentifier(), forecast->identifier());
    const auto body = bodyOf(
        sent("POST", QStringLiteral("/api/projects/5f1a00000000000000000c01/flows")).front());
    // The body carries neither a name nor ignoreLinks.
    EXPECT_FALSE(body.contains("name"));
    EXPECT_FALSE(body.contains("ignoreLinks"));

    // A reply that names no board adds none.
    Standin::ScriptedReply unnamed;
    unnamed.status = 200;
    // A body without _id.
    unnamed.body = R"({"name": "Board", "nodes": []})";
    server.scriptReply(
        "POST", QStringLiteral("/api/projects/5f1a00000000000000000c01/flows"), unnamed);
    createFlowWithScreens(
        project, { welcome },
        [&](const std::shared_ptr<Flow>& flow, const std::optional<Error>& error) {
            EXPECT_FALSE(flow);
            codes.push_back(error ? error->code() : 0);
        },
        services);
    ASSERT_TRUE(completed(2));
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
    // The flow count stays at 3 because no board is added.
    EXPECT_EQ(project->flows()->size(), 3U);
}

} // namespace

namespace {

TEST_F(FlowActionsTest, AMalformedReplyToAnAdditionTakesTheNodesOffAgain)
{
    for (const QByteArray& reply :
        { QByteArray(R"({"_id": "x", "nodes": "none"})"), QByteArray("[1, 2]"), QByteArray("{") }) {
        SCOPED_TRACE(reply.toStdString());
        codes.clear();
        Standin::ScriptedReply scripted;
        scripted.status = 200;
        scripted.body = reply;
        server.scriptReply("POST", flowPath + QStringLiteral("/nodes"), scripted);
        auto added = std::make_shared<Flow::LabelNode>(
            Identifier::local(), Quendle::Point {}, std::nullopt, "New");
        addFlowNodes(project, { added }, board, record(), services);
        ASSERT_TRUE(completed());
        // Each body fails with a nonzero code; the board is back to 4 nodes and the added node
        // keeps its local identifier.
        EXPECT_NE(codes.front(), 0);
        EXPECT_EQ(board->nodes()->size(), 4U);
        EXPECT_TRUE(added->identifier().isLocal());
    }
}

} // namespace
