/*
 * Tests decoding, linking and encoding of flow boards and their nodes, connectors, groups and
 * dots, mostly through decodeJson and encodeJson. fixture loads a JSON file from the fixtures
 * directory for the larger board cases. black builds a colour for groups constructed in code. When
 * a board is decoded with a nodes list, every element is linked back to it. Elements added through
 * create, setters or modifyNodes are linked the same way. Encoding leaves out local identifiers
 * and absent optional fields.
 */
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;

namespace {

std::string fixture(const char* name)
{
    // Nothing checks that the file opened; a missing file leaves the returned string empty.
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::shared_ptr<Color> black()
{
    // A colour with fixed identifier c, components 0, 0, 0, 1 and no optional fields, shared by
    // the groups built below.
    return std::make_shared<Color>(Identifier("c"), std::nullopt, std::nullopt, 0, 0, 0, 1);
}

} // namespace

TEST(Flow, ReadsNodesByKindSkippingUnknownAndBrokenOnes)
{
    const auto flow = decodeJson<std::shared_ptr<Flow>>(
        fixture("flow-board-skips-unknown-and-broken-nodes.json"));
    ASSERT_TRUE(flow->nodes());
    const auto& nodes = *flow->nodes();
    // The fixture's nodes with unknown types and broken nodes are dropped, leaving five decoded
    // nodes in file order.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]->identifier().rawValue, "n1");
    const auto screenNode = std::dynamic_pointer_cast<Flow::ScreenNode>(nodes[0]);
    ASSERT_TRUE(screenNode);
    EXPECT_EQ(screenNode->screen()->variantName(), "Empty");

    const auto label = std::dynamic_pointer_cast<Flow::LabelNode>(nodes[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->kind(), Flow::Node::Kind::label);
    EXPECT_EQ(label->position(), (Point { 10, 20 }));
    EXPECT_EQ(label->text(), "Start");
    EXPECT_FALSE(label->width());

    const auto shape = std::dynamic_pointer_cast<Flow::ShapeNode>(nodes[2]);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->shapeKind());
    EXPECT_FALSE(shape->hasFlexibleHeight());
    // Subclass fields are written first, then the base _id, type and position. The absent shape
    // kind is left out, but flexibleHeight false is still written.
    EXPECT_EQ(encodeJson(shape),
        R"({"text":"Decide","width":100,"height":40,"color":{"r":1,"g":2,"b":3,"a":1},)"
        R"("flexibleHeight":false,"_id":"n5","type":"ShapeNode","position":{"x":5,"y":6}})");

    const auto placeholder = std::dynamic_pointer_cast<Flow::PlaceholderNode>(nodes[3]);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->text(), "");
    EXPECT_FALSE(placeholder->templateKind());
    EXPECT_EQ(placeholder->placeholderKind(), Flow::PlaceholderNode::PlaceholderKind::mobile);

    const auto group = std::dynamic_pointer_cast<Flow::VariantGroupNode>(nodes[4]);
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->variantGroup()->screens());
    EXPECT_TRUE(group->variantGroup()->screens()->empty());

    // Every element of the board points back to it.
    for (const auto& node : nodes)
        EXPECT_EQ(node->flow(), flow);
    EXPECT_EQ(flow->connectors()->at(0)->flow(), flow);
    EXPECT_EQ(flow->groups()->at(0)->flow(), flow);
    EXPECT_EQ(flow->dots()->at(0)->flow(), flow);
    EXPECT_EQ(flow->dots()->at(0)->nodeIdentifier(), Identifier("n1"));
}

TEST(Flow, BaseNodeFailuresFailTheBoardAndAbsentNodesLeaveListsUnwired)
{
    // A known node type missing its base position fails the whole board instead of being skipped.
    EXPECT_THROW(decodeJson<std::shared_ptr<Flow>>(
                     R"({"nodes":[{"_id":"n","type":"TextLabelNode","text":"no position"}]})"),
        DecodingError);
    // nodes must be an array; an object in its place fails decoding.
    EXPECT_THROW(decodeJson<std::shared_ptr<Flow>>(R"({"nodes":{}})"), DecodingError);

    // An empty object gives a local identifier, an empty name and no lists at all.
    const auto empty = decodeJson<std::shared_ptr<Flow>>("{}");
    EXPECT_TRUE(empty->identifier().isLocal());
    EXPECT_EQ(empty->name(), "");
    EXPECT_FALSE(empty->nodes() || empty->connectors() || empty->groups() || empty->dots());

    const std::string group = R"({"_id":"g","name":"G","color":{"r":0,"g":0,"b":0,"a":1}})";
    // With no nodes key, decoded groups stay unlinked to the board. Adding even an empty nodes
    // list links them.
    const auto summary = decodeJson<std::shared_ptr<Flow>>(R"({"groups":[)" + group + "]}");
    EXPECT_FALSE(summary->groups()->at(0)->flow());
    const auto board
        = decodeJson<std::shared_ptr<Flow>>(R"({"nodes":[],"groups":[)" + group + "]}");
    EXPECT_TRUE(board->nodes()->empty());
    EXPECT_EQ(board->groups()->at(0)->flow(), board);
}

TEST(Flow, AssignmentWiresNewElementsAndDroppedOnesKeepTheirBoard)
{
    const auto first = std::make_shared<Flow::Group>(Identifier("g1"), "A", black(), std::nullopt);
    // create links the groups it is given to the new board right away, before any setter runs.
    const auto flow = Flow::create(Identifier::local(), "Board", std::nullopt, std::nullopt,
        Flow::Groups { first }, std::nullopt);
    EXPECT_EQ(first->flow(), flow);
    EXPECT_FALSE(flow->barrel());

    const auto second = std::make_shared<Flow::Group>(Identifier("g2"), "B", black(), std::nullopt);
    // Replacing the list links the new group. The dropped group is not unlinked and still points
    // at the board.
    flow->setGroups(Flow::Groups { second });
    EXPECT_EQ(second->flow(), flow);
    EXPECT_EQ(first->flow(), flow);

    const auto label = std::make_shared<Flow::LabelNode>(Identifier("n"), Point { 1, 2 }, 80, "L");
    EXPECT_FALSE(label->flow());
    // Nodes placed in the list inside the closure are linked once modifyNodes returns.
    flow->modifyNodes([&](auto& nodes) { nodes = Flow::Nodes { label }; });
    EXPECT_EQ(label->flow(), flow);
}

TEST(FlowNode, EncodingLeavesOutLocalIdentifiersAndAbsentFields)
{
    auto screen
        = std::make_shared<Flow::Screen>(Identifier::local(), std::nullopt, nullptr, std::nullopt);
    auto node = std::make_shared<Flow::ScreenNode>(Identifier::local(), std::nullopt, screen);
    // With local identifiers and no position, only type is written. The screen reference is left
    // out because the screen's identifier is local too.
    EXPECT_EQ(encodeJson(node), R"({"type":"ScreenNode"})");
    screen->setIdentifier(Identifier("s1"));
    node->setIdentifier(Identifier("n1"));
    node->setPosition(Point { 3, 4 });
    // Encoding through the base pointer still writes the subclass screen field first, then the
    // base fields.
    EXPECT_EQ(encodeJson(std::static_pointer_cast<Flow::Node>(node)),
        R"({"screen":"s1","_id":"n1","type":"ScreenNode","position":{"x":3,"y":4}})");
    // With the kind cleared, type is no longer written; with the position cleared, position is
    // gone too.
    node->setKind(std::nullopt);
    node->setPosition(std::nullopt);
    EXPECT_EQ(encodeJson(node), R"({"screen":"s1","_id":"n1"})");

    // width must be a number; the string "wide" fails the label.
    EXPECT_THROW(decodeJson<std::shared_ptr<Flow::LabelNode>>(
                     R"({"_id":"n","position":{"x":0,"y":0},"text":"t","width":"wide"})"),
        DecodingError);
    EXPECT_EQ(Flow::PlaceholderNode::allTemplates().size(), 7u);
}

TEST(FlowConnector, LenientKeysNeverFailAndRoundTripInKeyOrder)
{
    const auto flow = decodeJson<std::shared_ptr<Flow>>(
        fixture("flow-board-skips-unknown-and-broken-nodes.json"));
    const auto connector = flow->connectors()->at(0);
    // In the fixture connector, type and route are absent, and the end point's side decodes as no
    // edge instead of failing.
    EXPECT_FALSE(connector->kind());
    EXPECT_FALSE(connector->pathPoints());
    EXPECT_EQ(connector->startPoint()->nodePosition()->edge(),
        Flow::Connector::Point::NodePosition::Edge::top);
    EXPECT_FALSE(connector->endPoint()->nodePosition()->edge());

    const std::string json
        = R"({"_id":"c1","type":"dashed-line","color":{"r":1,"g":1,"b":1,"a":1},)"
          R"("start":{"node":"n1","nodePosition":{"x":0,"y":0,"dotIndex":0},)"
          R"("style":"point","layerSourceId":"l1"},)"
          R"("end":{"node":"n2","nodePosition":{"x":1,"y":1,"side":"left","dotIndex":3}},)"
          R"("label":{"text":"Next","position":{"percentage":0.5},"width":40},)"
          R"("lineTrajectory":[]})";
    const auto decoded = decodeJson<std::shared_ptr<Flow::Connector>>(json);
    ASSERT_TRUE(decoded->pathPoints());
    EXPECT_TRUE(decoded->pathPoints()->empty());
    // Re-encoding reproduces the input text exactly, including key order. The empty lineTrajectory
    // decodes as a present, empty route and is written back as [].
    EXPECT_EQ(encodeJson(decoded), json);

    decoded->setIdentifier(Identifier::local());
    // The test expects identifiers with this prefix to be left out like local ones, so start loses
    // node and layerSourceId.
    decoded->startPoint()->setNodeIdentifier(Identifier("MACOS-n"));
    decoded->startPoint()->setLayerSourceIdentifier(Identifier("MACOS-l"));
    // A label at the centre ratio with no width writes percentage 0.5 and no width key.
    decoded->setLabel(std::make_shared<Flow::Connector::Label>(
        "Mid", Flow::Connector::Label::centerPositionRatio, std::nullopt));
    const std::string local = encodeJson(decoded);
    EXPECT_EQ(local.find("\"_id\""), std::string::npos);
    EXPECT_NE(local.find(R"("start":{"nodePosition":{"x":0,"y":0,"dotIndex":0},"style":"point"})"),
        std::string::npos);
    EXPECT_NE(
        local.find(R"("label":{"text":"Mid","position":{"percentage":0.5}})"), std::string::npos);

    // The start nodePosition lacks dotIndex, and this fails the whole connector even though other
    // keys are read leniently.
    EXPECT_THROW(decodeJson<std::shared_ptr<Flow::Connector>>(
                     R"({"_id":"c","start":{"node":"a","nodePosition":{"x":0,"y":0}},)"
                     R"("end":{"node":"b","nodePosition":{"x":0,"y":0,"dotIndex":1}}})"),
        DecodingError);
}

TEST(FlowConnector, PartialReadsRouteLeniently)
{
    // Partial reads only the identifier and the route. A lineTrajectory that is not an array
    // yields no route instead of an error.
    const auto onlyIdentifier = decodeJson<Flow::Connector::Partial>(R"({"_id":"c1"})");
    EXPECT_EQ(onlyIdentifier.identifier, Identifier("c1"));
    EXPECT_FALSE(onlyIdentifier.pathPoints);
    const auto text = decodeJson<Flow::Connector::Partial>(R"({"lineTrajectory":"none"})");
    EXPECT_FALSE(text.identifier || text.pathPoints);
    const auto route
        = decodeJson<Flow::Connector::Partial>(R"({"lineTrajectory":[{"x":1,"y":2}]})");
    EXPECT_EQ(route.pathPoints, (std::vector<Point> { { 1, 2 } }));
}

TEST(FlowGroup, WritesNameColourAndMembersButNeverIdentifier)
{
    const auto group = decodeJson<std::shared_ptr<Flow::Group>>(
        R"({"_id":"g1","name":"G","color":{"r":0,"g":0,"b":0,"a":1}})");
    EXPECT_FALSE(group->nodes());
    // _id is never written. Unset nodes are left out, while an empty list set through setNodes is
    // written as [].
    EXPECT_EQ(encodeJson(group), R"({"name":"G","color":{"r":0,"g":0,"b":0,"a":1}})");
    group->setNodes(std::vector<Identifier> {});
    EXPECT_EQ(encodeJson(group), R"({"name":"G","color":{"r":0,"g":0,"b":0,"a":1},"nodes":[]})");
    // color is required, so a group without it fails to decode.
    EXPECT_THROW(
        decodeJson<std::shared_ptr<Flow::Group>>(R"({"_id":"g1","name":"G"})"), DecodingError);
}
