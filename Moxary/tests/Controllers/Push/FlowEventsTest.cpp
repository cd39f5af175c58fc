/*
 * Pushes board events through the ScreenFlowPushTest fixture and checks the results on fixture
 * board f1 (nodes n1 to n4, connectors c1 and c2, groups g1 and g2) and on the project's board
 * order f1 to f4. names and groupMembers flatten lists into identifier strings so they can be
 * compared as vectors. Each test compares the final lists with the ordered change summaries.
 * Table-driven tests re-run SetUp and clear the recorder for each case. The first test calls
 * flowEventIndex directly, without the fixture.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/Controllers/Push/PusherController+FlowEvents.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

namespace Moxary::Testing {
namespace {

using FlowEvents = ScreenFlowPushTest;

const std::string f1 = R"({"pid":"p1","flid":"f1"})";

// Returns an empty vector for an unloaded list, so an empty result does not tell an unloaded list
// from an empty one.
template <class T>
std::vector<std::string> names(const std::optional<std::vector<std::shared_ptr<T>>>& list)
{
    std::vector<std::string> result;
    if (list)
        for (const auto& element : *list)
            result.push_back(element->identifier().rawValue);
    return result;
}

// Dereferences the board's groups, so the board must have a loaded group list. Each entry is
// "identifier:" followed by each node and a space; a group with no node list gives just
// "identifier:".
std::vector<std::string> groupMembers(const Quendle::Flow& board)
{
    std::vector<std::string> result;
    for (const auto& group : *board.groups()) {
        std::string members = group->identifier().rawValue + ":";
        for (const auto& node : group->nodes().value_or(std::vector<Quendle::Identifier> {}))
            members += node.rawValue + " ";
        result.push_back(members);
    }
    return result;
}

// flowEventIndex matches names exactly and case-sensitively. A lowercase first letter, a leading
// space, the empty string and an event from another family all return the same value, 23, which is
// above every real index shown.
TEST(FlowEventNames, AnIndexOnlyForTheExactName)
{
    const std::pair<const char*, std::size_t> cases[] = {
        { "AddFlowNodes", 0 },
        { "UpdateFlowNode", 8 },
        { "SwapFlowNode", 22 },
        { "addFlowNodes", 23 },
        { " AddFlowNodes", 23 },
        { "", 23 },
        { "CreateFlowDot", 23 },
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(flowEventIndex(name), index) << name;
}

TEST_F(FlowEvents, TheFrameStopsSilentlyAtWhatIsNotLoaded)
{
    // Loads a styleguide sg1 that has no board f1, so that the second params set finds its barrel
    // but not the board.
    const auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Quendle::Identifier("sg1");
    barrels.setStyleguidesBySource({ { BarrelSource::personal(), { styleguide } } });
    auto sink = RecordingLogSink::install();
    // Params without a flid, a styleguide without the board, an unknown board and an unknown
    // project. Each stops without a change, a log line or a rename.
    for (const char* params : { R"({"pid":"p1"})", R"({"stid":"sg1","flid":"f1"})",
             R"({"pid":"p1","flid":"f9"})", R"({"pid":"nope","flid":"f1"})" }) {
        push("UpdateFlowName", params, R"({"name":"Renamed"})");
        push("DeleteFlowConnectors", params, R"({"connectorIds":["c1"]})");
    }
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(sink->texts().isEmpty());
    EXPECT_EQ(flow(0)->name(), "Board");
}

TEST_F(FlowEvents, BadBodiesAreDroppedWholeWithOneLogLineEach)
{
    auto sink = RecordingLogSink::install();
    // Five malformed bodies: connectorIds missing, connectorIds null, groups without an index, an
    // index given as a string, and a numeric flid. Each yields exactly one log line.
    push("DeleteFlowNodes", f1, R"({"nodeIds":["n1"]})");
    push("DeleteFlowNodes", f1, R"({"nodeIds":["n1"],"connectorIds":null})");
    push("UpdateFlowGroupsOrder", f1, R"({"groups":["g1"]})");
    push("UpdateFlowsOrder", R"({"pid":"p1"})", R"({"index":"1","flows":["f1"]})");
    push("UpdateFlowName", R"({"pid":"p1","flid":7})", R"({"name":"X"})");
    EXPECT_EQ(sink->texts().size(), 5);
    EXPECT_TRUE(changes().empty());
    // All four nodes remain, so even the well-formed nodeIds part of a rejected body was not
    // applied.
    EXPECT_EQ(names(flow(0)->nodes()).size(), 4u);
}

TEST_F(FlowEvents, DeletingNodesTakesTheListedConnectorsAndTheFirstGroupMemberships)
{
    // n2 is removed and the unknown zz is ignored. Only the listed c2 goes; c1 stays.
    push("DeleteFlowNodes", f1, R"({"nodeIds":["n2","zz"],"connectorIds":["c2"]})");
    EXPECT_EQ(names(flow(0)->nodes()), (std::vector<std::string> { "n1", "n3", "n4" }));
    EXPECT_EQ(names(flow(0)->connectors()), std::vector<std::string> { "c1" });
    // n2 is still listed under g2, so only the first group that held it lost it. The summaries
    // come in order: connectors, nodes, then the group.
    EXPECT_EQ(groupMembers(*flow(0)), (std::vector<std::string> { "g1:n1 ", "g2:n3 n2 " }));
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "FlowConnectorsDidChangeNotification 2",
            "FlowDidRemoveConnectorsPermanentlyNotification 2", "FlowNodesDidChangeNotification 2",
            "FlowDidRemoveNodesPermanentlyNotification 2",
            "FlowGroupDidChangeNotification nodes" }));
}

TEST_F(FlowEvents, DeletingNodesFromABoardWithoutConnectorsStillRemovesThem)
{
    // Starts from a board whose connector list is unloaded.
    flow(0)->setConnectors(std::nullopt);
    push("DeleteFlowNodes", f1, R"({"nodeIds":["n1"],"connectorIds":["c1"]})");
    EXPECT_EQ(names(flow(0)->nodes()), (std::vector<std::string> { "n2", "n3", "n4" }));
    // The connector list stays unloaded instead of being created by the delete.
    EXPECT_FALSE(flow(0)->connectors());
}

TEST_F(FlowEvents, AddedNodesSkipThoseTheBoardHasAndNeedANodeList)
{
    // A body without a node list changes nothing.
    push("AddFlowNodes", f1, R"({"_id":"f1","name":"Board","connectors":[]})");
    EXPECT_TRUE(changes().empty());
    push("AddFlowNodes", f1,
        R"({"_id":"f1","name":"Board","nodes":[{"_id":"n1","type":"TextLabelNode","position":{"x":0,"y":0},"text":"again"},
            {"_id":"n9","type":"TextLabelNode","position":{"x":0,"y":0},"text":"new"}]})");
    // n1 already exists and is skipped. Only n9 is appended, after the existing nodes, with a
    // single summary.
    EXPECT_EQ(names(flow(0)->nodes()), (std::vector<std::string> { "n1", "n2", "n3", "n4", "n9" }));
    EXPECT_EQ(changes(), std::vector<std::string> { "FlowNodesDidChangeNotification 1" });
}

TEST_F(FlowEvents, PositionsMoveListedNodesAndRouteListedConnectors)
{
    // n1 moves, n3 comes without a position, and zz is unknown. Of the connectors, c2 gets a
    // route, the one without an _id is ignored, and c1 comes without a route.
    push("UpdateFlowNodesPositions", f1,
        R"({"nodes":[{"_id":"n1","type":"ScreenNode","position":{"x":5,"y":6}},{"_id":"n3"},{"_id":"zz","position":{"x":1,"y":1}}],
            "connectors":[{"_id":"c2","lineTrajectory":[{"x":1,"y":2}]},{"lineTrajectory":[]},{"_id":"c1"}]})");
    const auto& nodes = *flow(0)->nodes();
    EXPECT_EQ(nodes[0]->position(), (Quendle::Point { 5, 6 }));
    // Sent without a position: to the origin.
    EXPECT_EQ(nodes[2]->position(), (Quendle::Point { 0, 0 }));
    // n2 was not listed and keeps its fixture position.
    EXPECT_EQ(nodes[1]->position(), (Quendle::Point { 400, 0 }));
    EXPECT_EQ(
        flow(0)->connectors()->at(1)->pathPoints().value_or(std::vector<Quendle::Point> {}).size(),
        1u);
    // Named without a route: the connector's route is cleared.
    EXPECT_EQ(flow(0)->connectors()->at(0)->pathPoints(), std::vector<Quendle::Point> {});
    EXPECT_EQ(changes(),
        (std::vector<std::string> {
            "FlowNodesDidChangeNotification 3", "FlowConnectorsDidChangeNotification 3" }));

    recorder.posted.clear();
    // A push that names only unknown nodes posts nothing.
    push("UpdateFlowNodesPositions", f1, R"({"nodes":[{"_id":"zz","position":{"x":1,"y":1}}]})");
    EXPECT_TRUE(changes().empty());
}

TEST_F(FlowEvents, ASwappedNodeKeepsItsPlaceUnderItsNewKind)
{
    push("SwapFlowNode", f1,
        R"({"node":{"_id":"n4","type":"PlaceholderNode","position":{"x":1,"y":2},"placeholderType":"mobile","width":3,"height":4,"template":"list"}})");
    // The swapped n4 keeps index 3 under its new type.
    const auto swapped = flow(0)->nodes()->at(3);
    EXPECT_NE(dynamic_cast<Quendle::Flow::PlaceholderNode*>(swapped.get()), nullptr);
    EXPECT_EQ(changes(), std::vector<std::string> { "FlowNodesDidChangeNotification 0" });

    recorder.posted.clear();
    // A node without a type, and a node the board lacks, are both ignored without a notification.
    push("SwapFlowNode", f1, R"({"node":{"_id":"n4","position":{"x":1,"y":2}}})");
    push("SwapFlowNode", f1,
        R"({"node":{"_id":"zz","type":"TextLabelNode","position":{"x":1,"y":2},"text":"x"}})");
    EXPECT_TRUE(changes().empty());
}

TEST_F(FlowEvents, AnUpdatedNodeChangesTheBoardsOwnNodeAndAnnouncesIt)
{
    const auto label = std::dynamic_pointer_cast<Quendle::Flow::LabelNode>(flow(0)->nodes()->at(2));
    push("UpdateFlowNode", f1,
        R"({"_id":"n3","type":"TextLabelNode","position":{"x":0,"y":0},"text":"Renamed","width":300})");
    // The label captured before the push sees the new text and width, so the update changes the
    // existing object in place.
    EXPECT_EQ(label->text(), "Renamed");
    EXPECT_EQ(label->width(), 300);
    // The pushed position (0, 0) is not applied; the label keeps its fixture position.
    EXPECT_EQ(label->position(), (Quendle::Point { 0, 800 }));
    ASSERT_EQ(changes(), std::vector<std::string> { "NodeDidChangeNotification" });
    // The notification's object is the updated node itself.
    EXPECT_EQ(objectAt(0), label.get());

    // A shape pushed for a label, or for a node the board lacks, changes nothing.
    recorder.posted.clear();
    push("UpdateFlowNode", f1,
        R"({"_id":"n3","type":"ShapeNode","position":{"x":0,"y":0},"width":1,"height":1,"text":"x","color":{"r":0,"g":0,"b":0,"a":1}})");
    push("UpdateFlowNode", f1,
        R"({"_id":"zz","type":"TextLabelNode","position":{"x":0,"y":0},"text":"x"})");
    EXPECT_TRUE(changes().empty());

    const auto shape = std::dynamic_pointer_cast<Quendle::Flow::ShapeNode>(flow(0)->nodes()->at(3));
    push("UpdateFlowNode", f1,
        R"({"_id":"n4","type":"ShapeNode","position":{"x":0,"y":0},"width":9,"height":8,"text":"Big","color":{"r":0,"g":0,"b":0,"a":1},"flexibleHeight":true})");
    // On a shape node the text and the flexible height are applied, and the kind reads rectangle.
    EXPECT_EQ(shape->text(), "Big");
    EXPECT_EQ(shape->shapeKind(), Quendle::Flow::ShapeNode::ShapeKind::rectangle);
    EXPECT_TRUE(shape->hasFlexibleHeight());
}

TEST_F(FlowEvents, ConnectorsAreCreatedOnceReplacedWholeAndRelabelled)
{
    const std::string connector = R"({"_id":"c3","type":"solid-line",
        "start":{"node":"n3","nodePosition":{"x":1,"y":0.5,"side":"right","dotIndex":0}},
        "end":{"node":"n4","nodePosition":{"x":0,"y":0.5,"side":"left","dotIndex":0}}})";
    push("CreateFlowConnector", f1, connector);
    // The repeated create is ignored, so c3 appears once.
    push("CreateFlowConnector", f1, connector);
    EXPECT_EQ(names(flow(0)->connectors()), (std::vector<std::string> { "c1", "c2", "c3" }));

    const auto first = flow(0)->connectors()->at(0);
    std::string update = connector;
    // Replaces the first c3, the _id, so the same body now targets c1.
    update.replace(update.find("c3"), 2, "c1");
    push("UpdateFlowConnector", f1, update);
    // The list still holds the same c1 object: the update replaces its contents in place. Because
    // the body has no label, the old label is cleared.
    EXPECT_EQ(flow(0)->connectors()->at(0), first);
    EXPECT_FALSE(first->label());
    EXPECT_EQ(first->startPoint()->nodeIdentifier().rawValue, "n3");

    push("UpdateFlowConnectorLabel", R"({"pid":"p1","flid":"f1","conid":"c2"})",
        R"({"text":"Back","position":{"percentage":0.25}})");
    EXPECT_EQ(flow(0)->connectors()->at(1)->label()->text(), "Back");
    push("RemoveFlowConnectorLabel", R"({"pid":"p1","flid":"f1","conid":"c2"})");
    // Without a conid, the label removal finds no connector and does nothing.
    push("RemoveFlowConnectorLabel", f1);
    EXPECT_FALSE(flow(0)->connectors()->at(1)->label());
    push("DeleteFlowConnectors", f1, R"({"connectorIds":["c3","c1"]})");
    EXPECT_EQ(names(flow(0)->connectors()), std::vector<std::string> { "c2" });
    // The three ConnectorDidChangeNotification entries come from the c1 update, the label being
    // set on c2 and the label being removed from c2.
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "FlowConnectorsDidChangeNotification 1",
            "ConnectorDidChangeNotification", "ConnectorDidChangeNotification",
            "ConnectorDidChangeNotification", "FlowConnectorsDidChangeNotification 2",
            "FlowDidRemoveConnectorsPermanentlyNotification 2" }));
}

TEST_F(FlowEvents, GroupEditsFollowTheNamedGroup)
{
    // g1 already exists and is skipped; only g3 is added, with one summary.
    push("CreateFlowGroups", f1,
        R"({"groups":[{"_id":"g1","name":"Again","color":{"r":0,"g":0,"b":0,"a":1}},{"_id":"g3","name":"New","color":{"r":0,"g":0,"b":0,"a":1},"nodes":[]}]})");
    // n4 is listed twice and both copies are kept, so group members are not de-duplicated.
    push("AddNodesToFlowGroup", R"({"pid":"p1","flid":"f1","fgid":"g3"})",
        R"({"nodes":["n4","n4"]})");
    // With no fgid, n2 is removed from the first group that holds it, and the unknown zz is
    // ignored.
    push("RemoveNodesFromFlowGroup", f1, R"({"nodes":["n2","zz"]})");
    // An empty name is applied, but a body without a name, the next push, posts nothing.
    push("UpdateFlowGroupName", R"({"pid":"p1","flid":"f1","fgid":"g2"})", R"({"name":""})");
    push("UpdateFlowGroupName", R"({"pid":"p1","flid":"f1","fgid":"g2"})", R"({})");
    push("UpdateFlowGroupColor", R"({"pid":"p1","flid":"f1","fgid":"g2"})",
        R"({"color":{"r":0,"g":1,"b":0,"a":1}})");
    // An unknown group identifier is ignored.
    push("DeleteFlowGroup", R"({"pid":"p1","flid":"f1","fgid":"zz"})");
    EXPECT_EQ(
        groupMembers(*flow(0)), (std::vector<std::string> { "g1:n1 ", "g2:n3 n2 ", "g3:n4 n4 " }));
    EXPECT_EQ(flow(0)->groups()->at(1)->name(), "");
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "FlowGroupsDidChangeNotification 1",
            "FlowGroupDidChangeNotification nodes", "FlowGroupDidChangeNotification nodes",
            "FlowGroupDidChangeNotification name", "FlowGroupDidChangeNotification color" }));
    push("DeleteFlowGroup", R"({"pid":"p1","flid":"f1","fgid":"g1"})");
    EXPECT_EQ(names(flow(0)->groups()), (std::vector<std::string> { "g2", "g3" }));
}

TEST_F(FlowEvents, OrdersAreClampedAndMoveARepeatedIdentifierOnce)
{
    struct Case
    {
        std::string body;
        std::vector<std::string> order;
        std::string change;
    };
    // A repeated group identifier moves once. Even a move that leaves the order as g1, g2 posts a
    // summary. An index of -4 clamps to 0, and an index of 40 clamps to the last position.
    const Case groupCases[] = {
        { R"({"index":1,"groups":["g2","g2"]})", { "g1", "g2" },
            "FlowGroupsDidChangeNotification 3 @1" },
        { R"({"index":-4,"groups":["g2"]})", { "g2", "g1" },
            "FlowGroupsDidChangeNotification 3 @0" },
        { R"({"index":40,"groups":["g1"]})", { "g2", "g1" },
            "FlowGroupsDidChangeNotification 3 @1" },
    };
    for (const auto& testCase : groupCases) {
        SetUp();
        recorder.posted.clear();
        push("UpdateFlowGroupsOrder", f1, testCase.body);
        EXPECT_EQ(names(flow(0)->groups()), testCase.order) << testCase.body;
        EXPECT_EQ(changes(), std::vector<std::string> { testCase.change }) << testCase.body;
    }
    // For boards, the listed items are taken out first and then inserted at the index among the
    // rest. Taking f4 and f1 out leaves f2, f3; inserting them at 1 gives f2, f4, f1, f3. An index
    // of 99 or -1 clamps to the end or the front.
    const Case flowCases[] = {
        { R"({"index":1,"flows":["f4","f1"]})", { "f2", "f4", "f1", "f3" },
            "FlowsDidChangeNotification" },
        { R"({"index":99,"flows":["f1","f1"]})", { "f2", "f3", "f4", "f1" },
            "FlowsDidChangeNotification" },
        { R"({"index":-1,"flows":["f3"]})", { "f3", "f1", "f2", "f4" },
            "FlowsDidChangeNotification" },
        { R"({"index":0,"flows":["f3","f9"]})", { "f1", "f2", "f3", "f4" }, "" },
    };
    for (const auto& testCase : flowCases) {
        SetUp();
        recorder.posted.clear();
        push("UpdateFlowsOrder", R"({"pid":"p1"})", testCase.body);
        EXPECT_EQ(names(project->flows()), testCase.order) << testCase.body;
        EXPECT_EQ(changes().size(), testCase.change.empty() ? 0u : 1u) << testCase.body;
    }
}

TEST_F(FlowEvents, BoardsAreCreatedOnceRenamedAndDeleted)
{
    push("CreateProjectFlow", R"({"pid":"p1"})", R"({"_id":"f5","name":"New","nodes":[]})");
    // The repeated create of f5 posts nothing.
    push("CreateProjectFlow", R"({"pid":"p1"})", R"({"_id":"f5","name":"Again","nodes":[]})");
    // A board without a node list is not created.
    push("CreateProjectFlow", R"({"pid":"p1"})", R"({"_id":"f6","name":"No nodes"})");
    push("UpdateFlowName", R"({"pid":"p1","flid":"f5"})", R"({"name":"New"})");
    push("DeleteFlow", R"({"pid":"p1","flid":"f2"})");
    EXPECT_EQ(names(project->flows()), (std::vector<std::string> { "f1", "f3", "f4", "f5" }));
    // The rename to New posts a name change, and f2's deletion posts the last board-list summary.
    EXPECT_EQ(project->flows()->back()->name(), "New");
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "FlowsDidChangeNotification", "FlowDidChangeNotification name",
            "FlowsDidChangeNotification" }));
}

TEST_F(FlowEvents, ATransferMovesThePushedItemsAndDropsConnectorsLeftBehind)
{
    // The pushed body holds the items to move. f1 loses n1, g1 and connector c1, keeping c2; the
    // target board f2 receives n1 and g1.
    push("TransferNodesToAnotherFlow", R"({"pid":"p1","flid":"f1","targetFlid":"f2"})",
        R"({"_id":"x","name":"x","nodes":[{"_id":"n1","type":"ScreenNode","position":{"x":0,"y":0},"screen":{"_id":"s1","name":"Home"}}],
            "groups":[{"_id":"g1","name":"Screens","color":{"r":1,"g":2,"b":3,"a":1},"nodes":["n1"]}]})");
    EXPECT_EQ(names(flow(0)->nodes()), (std::vector<std::string> { "n2", "n3", "n4" }));
    EXPECT_EQ(names(flow(0)->connectors()), std::vector<std::string> { "c2" });
    EXPECT_EQ(names(flow(0)->groups()), std::vector<std::string> { "g2" });
    EXPECT_EQ(names(flow(1)->nodes()), std::vector<std::string> { "n1" });
    EXPECT_EQ(names(flow(1)->groups()), std::vector<std::string> { "g1" });

    recorder.posted.clear();
    // The target board f9 is not loaded, so the transfer changes nothing and posts nothing.
    push("TransferGroupsToAnotherFlow", R"({"pid":"p1","flid":"f1","targetFlid":"f9"})",
        R"({"_id":"x","name":"x","nodes":[]})");
    EXPECT_TRUE(changes().empty());
}

} // namespace
} // namespace Moxary::Testing
