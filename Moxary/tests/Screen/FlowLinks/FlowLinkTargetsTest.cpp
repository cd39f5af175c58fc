/*
 * Checks which flow-board nodes appear as link tabs on each side of the screen "screen-1", using
 * boards written as JSON. Small helpers write screen nodes, connectors and whole flows, decode
 * them, and can clear a node's position afterwards. otherNodes lists the node identifiers that
 * FlowLinkTargets::targets returns for one side. The tests cover the side chosen from board x
 * positions, nodes with no position or no connector to the screen, variant groups, and when a
 * tab's arrow points at the screen.
 */
#include <Moxary/Screen/FlowLinks/FlowLinkTargets.h>

#include <Quendle/FlowConnector.h>
#include <Quendle/FlowNode.h>
#include <Quendle/JsonDocument.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Moxary;

namespace {

// The screen whose tabs are asked for. Every board shows it in the node "here", or through a
// variant group.
const Quendle::Identifier shown("screen-1");

// position is a JSON fragment with its own trailing comma, spliced in before the screen object.
std::string screenNode(const std::string& id, const std::string& screen, const std::string& position)
{
    return R"({"_id":")" + id + R"(","type":"ScreenNode",)" + position + R"("screen":{"_id":")" + screen
        + R"(","name":"S"}})";
}

// The connector leaves the right side of from and enters the left side of to. endStyle sets the
// style at the to end, and is arrow unless given.
std::string connector(const std::string& id, const std::string& from, const std::string& to,
    const std::string& endStyle = "arrow")
{
    return R"({"_id":")" + id + R"(","type":"solid-line","start":{"node":")" + from
        + R"(","nodePosition":{"x":1,"y":0.5,"side":"right","dotIndex":0}},"end":{"node":")" + to
        + R"(","nodePosition":{"x":0,"y":0.5,"side":"left","dotIndex":0},"style":")" + endStyle + R"("}})";
}

// Joins node and connector JSON into one flow document with empty groups and dots, then decodes
// it.
std::shared_ptr<Quendle::Flow> flow(const std::vector<std::string>& nodes, const std::vector<std::string>& connectors)
{
    const auto join = [](const std::vector<std::string>& parts) {
        std::string joined;
        for (const auto& part : parts)
            joined += (joined.empty() ? "" : ",") + part;
        return joined;
    };
    const std::string json = R"({"_id":"flow","name":"Flow","nodes":[)" + join(nodes) + R"(],"connectors":[)"
        + join(connectors) + R"(],"groups":[],"dots":[]})";
    return Quendle::decodeJson<std::shared_ptr<Quendle::Flow>>(json);
}

// The service always sends a position; a node may still have none once it is on the board.
void clearPosition(const Quendle::Flow& board, const std::string& node)
{
    // Every node with that identifier loses its position, not only the first.
    for (const auto& candidate : *board.nodes()) {
        if (candidate->identifier().rawValue == node)
            candidate->setPosition(std::nullopt);
    }
}

std::vector<std::string> otherNodes(const Quendle::Flow& board, FlowLinksLocation location)
{
    std::vector<std::string> identifiers;
    for (const auto& target : FlowLinkTargets::targets(board, shown, location))
        identifiers.push_back(target.node->identifier().rawValue);
    return identifiers;
}

using Ids = std::vector<std::string>;

TEST(FlowLinkTargetsTest, SidesFollowTheOtherNodesBoardPosition)
{
    const std::string here = screenNode("here", "screen-1", R"("position":{"x":500,"y":0},)");
    struct Case
    {
        const char* name;
        std::string other;
        Ids left;
        Ids right;
        // When set, the other node's position is cleared after decoding, because the JSON always
        // carries one.
        bool withoutPosition = false;
    };
    const std::vector<Case> cases = {
        { "to the left", screenNode("other", "screen-2", R"("position":{"x":100,"y":0},)"), { "other" }, {} },
        { "to the right", screenNode("other", "screen-2", R"("position":{"x":900,"y":0},)"), {}, { "other" } },
        // Straight above or below counts as the right-hand side.
        { "same x", screenNode("other", "screen-2", R"("position":{"x":500,"y":-400},)"), {}, { "other" } },
        { "no position", screenNode("other", "screen-2", R"("position":{"x":100,"y":0},)"), {}, {}, true },
        // The other node's kind plays no part in the choice.
        { "a label", R"({"_id":"other","type":"TextLabelNode","position":{"x":0,"y":0},"text":"Start","width":100})",
            { "other" }, {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh board with one connector running from the other node into here.
        const auto board = flow({ here, test.other }, { connector("c", "other", "here") });
        ASSERT_TRUE(board);
        if (test.withoutPosition)
            clearPosition(*board, "other");
        // here sits at x 500. Nodes at x 100 and x 0 (the label) land on the left, and nodes at x
        // 900 and x 500 land on the right.
        EXPECT_EQ(otherNodes(*board, FlowLinksLocation::left), test.left);
        EXPECT_EQ(otherNodes(*board, FlowLinksLocation::right), test.right);
    }
}

TEST(FlowLinkTargetsTest, NodesWithoutThePositionOrTheScreenGiveNoTab)
{
    // This screen's node has no position: nothing on either side.
    auto board = flow({ screenNode("here", "screen-1", R"("position":{"x":500,"y":0},)"),
                          screenNode("a", "screen-2", R"("position":{"x":0,"y":0},)") },
        { connector("c", "a", "here") });
    clearPosition(*board, "here");
    // Without a position on this screen's own node, neither side gets a tab.
    EXPECT_TRUE(otherNodes(*board, FlowLinksLocation::left).empty());
    EXPECT_TRUE(otherNodes(*board, FlowLinksLocation::right).empty());

    // A connector between two other screens, and one to a node that is not on the board.
    board = flow({ screenNode("here", "screen-1", R"("position":{"x":500,"y":0},)"),
                     screenNode("a", "screen-2", R"("position":{"x":0,"y":0},)"),
                     screenNode("b", "screen-3", R"("position":{"x":900,"y":0},)") },
        { connector("c1", "a", "b"), connector("c2", "here", "gone") });
    // c1 does not touch this screen's node, and c2 ends at a node missing from the board, so
    // neither gives a tab.
    EXPECT_TRUE(otherNodes(*board, FlowLinksLocation::left).empty());
    EXPECT_TRUE(otherNodes(*board, FlowLinksLocation::right).empty());
}

TEST(FlowLinkTargetsTest, AVariantGroupShowsItsDefaultVariantAndEveryNodeAndConnectorCounts)
{
    const std::string group = R"({"_id":"group","type":"VariantGroupNode","position":{"x":500,"y":0},
        "variantGroup":{"_id":"vg","name":"G","screens":[{"_id":"screen-1"},{"_id":"screen-9"}]},
        "defaultVariant":"screen-1"})";
    // The group at x 500 and here at x 700 both show screen-1, and a at x 0 lies left of both, so
    // each connector yields its own tab for a.
    const auto board = flow({ group, screenNode("here", "screen-1", R"("position":{"x":700,"y":0},)"),
                                screenNode("a", "screen-2", R"("position":{"x":0,"y":0},)") },
        { connector("c1", "a", "group"), connector("c2", "a", "here") });
    // One tab per connector and node showing the screen, in connector order.
    EXPECT_EQ(otherNodes(*board, FlowLinksLocation::left), Ids({ "a", "a" }));
    // The group is the first node in the JSON. Of its two screens, its default variant screen-1 is
    // the one it shows.
    const auto shownByGroup = FlowLinkTargets::shownScreen(*board->nodes()->front());
    ASSERT_TRUE(shownByGroup);
    EXPECT_EQ(*shownByGroup, shown);
}

TEST(FlowLinkTargetsTest, TheArrowPointsAtTheScreenOnlyForAConnectorComingInWithAnArrow)
{
    const std::string here = screenNode("here", "screen-1", R"("position":{"x":500,"y":0},)");
    const std::string other = screenNode("other", "screen-2", R"("position":{"x":0,"y":0},)");
    struct Case
    {
        std::string connector;
        bool arrow;
    };
    const std::vector<Case> cases = {
        { connector("c", "other", "here", "arrow"), true },
        { connector("c", "other", "here", "point"), false },
        { connector("c", "here", "other", "arrow"), false },
    };
    for (const auto& test : cases) {
        const auto board = flow({ here, other }, { test.connector });
        const auto targets = FlowLinkTargets::targets(*board, shown, FlowLinksLocation::left);
        // other sits at x 0, left of here at x 500, so every case has exactly one left tab.
        ASSERT_EQ(targets.size(), 1u);
        // node is the other end of the connector. The arrow points at the screen only when that
        // end starts the connector and the end at here is styled arrow.
        EXPECT_EQ(FlowLinkTargets::pointsAtScreen(*targets[0].connector, *targets[0].node), test.arrow)
            << test.connector;
    }
}

} // namespace
