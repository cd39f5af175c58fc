/*
 * Exercises the board model update functions against boards and projects built in memory, checking
 * both the resulting lists and the notifications each call posts. Each fixture owns a
 * NotificationCenter and a FlowNotificationRecorder that observes it, so every posted notification
 * lands in recorder.entries in posting order. The recorder is declared after the center, so it is
 * destroyed first and unregisters its observers while the center still exists. gtest builds a
 * fresh fixture per test, so each test starts from an untouched sample board and an empty log.
 */
#include "FlowTestSupport.h"

#include <Moxary/Controllers/Flows/Flow+ItemReplacement.h>
#include <Moxary/Controllers/Flows/Flow+ModelUpdates.h>
#include <Quendle/Color.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Flow;
using Quendle::Identifier;

namespace {

// Shared state for the board-list, node, connector and group update tests.
class FlowModelUpdatesTest : public ::testing::Test
{
protected:
    // Builds a project whose flow list is loaded and holds one flow per identifier, each named
    // after its identifier.
    std::shared_ptr<Quendle::Project> projectWithFlows(std::vector<std::string> identifiers)
    {
        auto project = std::make_shared<Quendle::Project>();
        Quendle::Barrel::List<Flow> flows;
        // Turns the empty optional into an empty loaded list; without it the project would look
        // unloaded, and insertFlow leaves such a project untouched.
        flows.emplace();
        for (const auto& identifier : identifiers)
            flows->push_back(Flow::create(Identifier(identifier), identifier, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt));
        project->setFlows(std::move(flows));
        return project;
    }

    NotificationCenter center;
    FlowNotificationRecorder recorder { center };
    // The decoded sample board: n1 and n2 joined by c1, label n3, and groups g1 (n1, n2) and g2
    // (n3).
    std::shared_ptr<Flow> flow = sampleFlow();
};

// Both a missing index and 100 append, -3 clamps to the front, and 1 lands between a and b. Each
// case posts one flowsDidChange, so four in total, and the new flow's barrel becomes the project.
TEST_F(FlowModelUpdatesTest, InsertingABoardClampsItsPlaceAndLeavesAnUnloadedListAlone)
{
    struct Case
    {
        std::optional<qsizetype> index;
        std::vector<std::string> expected;
    };
    for (const Case& test :
        { Case { std::nullopt, { "a", "b", "new" } }, Case { 100, { "a", "b", "new" } },
            Case { -3, { "new", "a", "b" } }, Case { 1, { "a", "new", "b" } } }) {
        auto project = projectWithFlows({ "a", "b" });
        auto added = Flow::create(
            Identifier("new"), "New", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        insertFlow(*project, added, test.index, center);
        EXPECT_EQ(identifiersOf(project->flows()), test.expected);
        EXPECT_EQ(added->barrel(), project);
    }
    EXPECT_EQ(recorder.named(FlowNotification::flowsDidChange).size(), 4U);

    // A project that never loaded its flows keeps no list after the insert and gets no
    // notification, so the count stays at four.
    auto unloaded = std::make_shared<Quendle::Project>();
    insertFlow(*unloaded, flow, 0, center);
    EXPECT_FALSE(unloaded->flows());
    EXPECT_EQ(recorder.named(FlowNotification::flowsDidChange).size(), 4U);
}

// Removal goes by object identity. A separate flow sharing identifier "a" removes nothing and
// posts nothing, while removing the held front object posts exactly one entry whose object is the
// project.
TEST_F(FlowModelUpdatesTest, RemovingABoardTakesOnlyThatVeryObject)
{
    auto project = projectWithFlows({ "a", "b" });
    auto twin = Flow::create(
        Identifier("a"), "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    removeFlow(*project, twin, center);
    EXPECT_EQ(identifiersOf(project->flows()), (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(recorder.entries.empty());

    removeFlow(*project, project->flows()->front(), center);
    EXPECT_EQ(identifiersOf(project->flows()), (std::vector<std::string> { "b" }));
    ASSERT_EQ(recorder.entries.size(), 1U);
    EXPECT_EQ(recorder.entries.front().object, project.get());
}

// The moved flows keep the order they were given in, not their list order. For instance d and b at
// 0 give d, b, a, c, e, and previous reports d at 3 and b at 1.
TEST_F(FlowModelUpdatesTest, MovingBoardsKeepsTheirOrderAndReturnsWhereTheyWere)
{
    struct Case
    {
        std::vector<std::string> moved;
        qsizetype index;
        std::vector<std::string> expected;
    };
    for (const Case& test : { Case { { "d", "b" }, 0, { "d", "b", "a", "c", "e" } },
             Case { { "a" }, 4, { "b", "c", "d", "e", "a" } },
             // Places outside the list land at its nearest end instead of corrupting it.
             Case { { "a" }, 99, { "b", "c", "d", "e", "a" } },
             Case { { "e" }, -5, { "e", "a", "b", "c", "d" } },
             Case { { "zz" }, 0, { "a", "b", "c", "d", "e" } } }) {
        auto project = projectWithFlows({ "a", "b", "c", "d", "e" });
        std::vector<Identifier> identifiers;
        for (const auto& name : test.moved)
            identifiers.emplace_back(name);
        // previous pairs each moved flow with the index it held before the move.
        const auto previous = moveFlows(*project, identifiers, test.index, center);
        EXPECT_EQ(identifiersOf(project->flows()), test.expected);
        if (test.moved == std::vector<std::string> { "d", "b" }) {
            ASSERT_EQ(previous.size(), 2U);
            EXPECT_EQ(previous[0].first->identifier().rawValue, "d");
            EXPECT_EQ(previous[0].second, 3);
            EXPECT_EQ(previous[1].second, 1);
        }
    }
    // Also posted when nothing matched.
    EXPECT_EQ(recorder.named(FlowNotification::flowsDidChange).size(), 5U);
}

// A node the board does not hold leaves n1 to n3 in place, yet the removal is still posted as a
// remove change followed by a permanent-removal notice carrying the stranger's address.
TEST_F(FlowModelUpdatesTest, NodeRemovalsAreAnnouncedEvenWhenNothingMatched)
{
    auto stranger = std::make_shared<Flow::Node>(Identifier("nx"), std::nullopt, std::nullopt);
    removeFlowNodes({ stranger }, *flow, true, center);
    EXPECT_EQ(identifiersOf(flow->nodes()), (std::vector<std::string> { "n1", "n2", "n3" }));
    ASSERT_EQ(recorder.entries.size(), 2U);
    EXPECT_EQ(recorder.entries[0].name, FlowNotification::flowNodesDidChange);
    EXPECT_EQ(recorder.entries[0].type, ChangeType::remove);
    EXPECT_EQ(recorder.entries[1].name, FlowNotification::flowDidRemoveNodesPermanently);
    EXPECT_EQ(recorder.entries[1].children, QVariantList { child(stranger) });
}

// Updates aimed at a node or connector the board does not hold leave both the outsider and the
// board untouched and post nothing.
TEST_F(FlowModelUpdatesTest, EditsOfItemsTheBoardDoesNotHoldChangeNothing)
{
    auto outsider
        = std::make_shared<Flow::LabelNode>(Identifier("nx"), Quendle::Point {}, 50.0, "Old");
    replaceFlowNode(*outsider,
        std::make_shared<Flow::LabelNode>(Identifier("nx"), Quendle::Point {}, 1.0, "x"), *flow,
        true, center);
    applyFlowNodeUpdate(
        *outsider, std::nullopt, std::string("New"), std::nullopt, *flow, true, center);
    EXPECT_EQ(outsider->text(), "Old");
    auto connector = std::make_shared<Flow::Connector>(Identifier("cx"),
        Flow::Connector::Kind::solid, nullptr, nullptr, nullptr, nullptr, std::nullopt);
    applyFlowConnectorUpdate(*connector, Flow::Connector::Kind::dashed, nullptr, nullptr, nullptr,
        nullptr, std::vector<Quendle::Point> { { 1, 1 } }, *flow, true, center);
    EXPECT_EQ(connector->kind(), Flow::Connector::Kind::solid);
    // Only n1 has a new position, but n1 is not among the given nodes. Neither n1's position nor
    // c1's path is applied, and no notification is posted.
    moveFlowNodes({ outsider }, { { Identifier("n1"), { 5, 5 } } },
        { { flow->connectors()->front(), std::nullopt } }, *flow, center);
    EXPECT_EQ(flow->nodes()->front()->position()->x, 0);
    EXPECT_TRUE(flow->connectors()->front()->pathPoints());
    EXPECT_TRUE(recorder.entries.empty());
}

// n3 starts with width 120. Setting its text with no width clears the width rather than keeping
// 120, and with the flag false nothing is recorded.
TEST_F(FlowModelUpdatesTest, ALabelGivenTextButNoWidthSizesItself)
{
    auto label = std::static_pointer_cast<Flow::LabelNode>((*flow->nodes())[2]);
    applyFlowNodeUpdate(
        *label, std::nullopt, std::string("Longer note"), std::nullopt, *flow, false, center);
    EXPECT_EQ(label->text(), "Longer note");
    EXPECT_FALSE(label->width());
    EXPECT_TRUE(recorder.entries.empty());
}

// n2 moves to (7, 8) and c1's path is cleared by the given nullopt. The node notification lists
// all three nodes that were passed in, not only the one that moved.
TEST_F(FlowModelUpdatesTest, MovingNodesSetsEveryMatchAndTheGivenConnectorPaths)
{
    const auto connector = flow->connectors()->front();
    moveFlowNodes(*flow->nodes(), { { Identifier("n2"), { 7, 8 } } },
        { { connector, std::nullopt } }, *flow, center);
    EXPECT_EQ((*flow->nodes())[1]->position()->x, 7);
    EXPECT_FALSE(connector->pathPoints());
    EXPECT_EQ(recorder.names(),
        (QStringList {
            FlowNotification::flowNodesDidChange, FlowNotification::flowConnectorsDidChange }));
    EXPECT_EQ(recorder.entries[0].children.size(), 3);
}

// The returned list has one entry per group that actually lost an identifier. Only g1 held n1, and
// nx matches no group, so the list holds g1 alone.
TEST_F(FlowModelUpdatesTest, GroupMembershipEdits)
{
    // A group without a member list takes none, but the change is still told.
    (*flow->groups())[1]->setNodes(std::nullopt);
    addNodeIdentifiers({ Identifier("n1") }, Identifier("g2"), *flow, center);
    EXPECT_FALSE((*flow->groups())[1]->nodes());
    EXPECT_EQ(recorder.named(FlowNotification::flowGroupDidChange).size(), 1U);

    const auto left = removeNodeIdentifiersFromFlowGroups(
        { Identifier("n1"), Identifier("nx") }, *flow, center);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].second->identifier().rawValue, "g1");
    EXPECT_EQ(*(*flow->groups())[0]->nodes(), (std::vector<Identifier> { Identifier("n2") }));

    recorder.entries.clear();
    // The second call finds nothing empty and posts nothing, so the count stays at one.
    removeEmptyFlowGroups(*flow, center);
    // g2 lost its member list: it is empty and goes; g1 keeps n2.
    EXPECT_EQ(identifiersOf(flow->groups()), (std::vector<std::string> { "g1" }));
    removeEmptyFlowGroups(*flow, center);
    EXPECT_EQ(recorder.named(FlowNotification::flowGroupsDidChange).size(), 1U);
}

// Index 10 clamps to the last slot (1) of the two groups. The single update notification names
// that clamped index, and previous keeps g1's old index 0.
TEST_F(FlowModelUpdatesTest, MovingGroupsNamesTheClampedDestination)
{
    const auto previous = moveFlowGroups({ Identifier("g1") }, 10, *flow, center);
    EXPECT_EQ(identifiersOf(flow->groups()), (std::vector<std::string> { "g2", "g1" }));
    ASSERT_EQ(previous.size(), 1U);
    EXPECT_EQ(previous[0].second, 0);
    const auto moves = recorder.named(FlowNotification::flowGroupsDidChange);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].type, ChangeType::update);
    EXPECT_EQ(moves[0].index, 1);
}

// The pushed n1 replaces the held n1 and is moved to the end as the pushed object itself. c1
// touched the old n1, and connectors were not pushed (nullopt), so the board ends with no
// connectors. g9 is appended, posted as a remove followed by an insert.
TEST_F(FlowModelUpdatesTest, ReplacedItemsGoToTheEndAndTakeTheirConnectorsAlong)
{
    auto pushed = decodeFlow(R"({"_id": "f1", "nodes": [
        {"_id": "n1", "type": "ScreenNode", "position": {"x": 9, "y": 9}, "screen": {"_id": "s1", "name": "Home 2"}}],
        "groups": [{"_id": "g9", "name": "New", "color": {"r": 0, "g": 0, "b": 0, "a": 1}, "nodes": []}]})");
    replaceFlowItems(pushed->nodes(), std::nullopt, pushed->groups(), *flow, center);
    EXPECT_EQ(identifiersOf(flow->nodes()), (std::vector<std::string> { "n2", "n3", "n1" }));
    EXPECT_EQ(flow->nodes()->back(), pushed->nodes()->front());
    // The connector touched the replaced node and was not pushed again.
    EXPECT_TRUE(flow->connectors()->empty());
    EXPECT_EQ(identifiersOf(flow->groups()), (std::vector<std::string> { "g1", "g2", "g9" }));
    const auto groupChanges = recorder.named(FlowNotification::flowGroupsDidChange);
    ASSERT_EQ(groupChanges.size(), 2U);
    EXPECT_EQ(groupChanges[0].type, ChangeType::remove);
    EXPECT_EQ(groupChanges[1].type, ChangeType::insert);

    recorder.entries.clear();
    // With only an empty connector list pushed, the recorder logs a connector change, a permanent
    // removal and a second connector change, in that order.
    replaceFlowItems(std::nullopt, Flow::Connectors {}, std::nullopt, *flow, center);
    EXPECT_EQ(recorder.names(),
        (QStringList { FlowNotification::flowConnectorsDidChange,
            FlowNotification::flowDidRemoveConnectorsPermanently,
            FlowNotification::flowConnectorsDidChange }));
}

// Projects for refreshVariantGroupNodes: three screens s1 Home, s2 List and s3 Detail, with the
// sample board as the project's only flow.
class VariantGroupNodeRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project = std::make_shared<Quendle::Project>();
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [id, name] :
            { std::pair { "s1", "Home" }, { "s2", "List" }, { "s3", "Detail" } })
            screens.emplace(Identifier(id),
                Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        project->setScreensByIdentifier(std::move(screens));
        // Boards not marked as fetched are skipped by the refresh, as the last test shows.
        flow->isFlowDetailFetched = true;
        project->setFlows(Quendle::Barrel::List<Flow> { { flow } });
    }

    void setGroups(std::vector<std::shared_ptr<Quendle::VariantGroup>> groups)
    {
        project->setVariantGroups(std::move(groups));
    }

    // Makes a variant group named "Group " plus its identifier, whose screens are the given
    // (screen identifier, variant name) pairs in order.
    static std::shared_ptr<Quendle::VariantGroup> group(
        const std::string& identifier, std::vector<std::pair<std::string, std::string>> members)
    {
        std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>> screens;
        for (const auto& [id, variant] : members)
            screens.push_back(
                std::make_shared<Quendle::VariantGroup::Screen>(Identifier(id), variant));
        return std::make_shared<Quendle::VariantGroup>(
            Identifier(identifier), "Group " + identifier, std::move(screens));
    }

    NotificationCenter center;
    FlowNotificationRecorder recorder { center };
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Flow> flow = sampleFlow();
};

// v0 holds a single screen, so n2, which shows s2, stays a screen node. v1 holds s3 and s1, so n1,
// which shows s1, is replaced at the end by a variant-group node that defaults to s1. The group's
// screens take their names from the project, so the first one, s3, reads "Detail".
TEST_F(VariantGroupNodeRefreshTest, AScreenInAGroupOfTwoBecomesAVariantGroupNodeAtTheEnd)
{
    setGroups({ group("v0", { { "s2", "Only" } }),
        group("v1", { { "s3", "Dark" }, { "s1", "Light" } }) });
    refreshVariantGroupNodes(*project, center);
    ASSERT_EQ(identifiersOf(flow->nodes()), (std::vector<std::string> { "n2", "n3", "n1" }));
    auto* node = dynamic_cast<Flow::VariantGroupNode*>(flow->nodes()->back().get());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->defaultVariantIdentifier().rawValue, "s1");
    EXPECT_EQ(node->variantGroup()->identifier().rawValue, "v1");
    ASSERT_EQ(node->variantGroup()->screens()->size(), 2U);
    EXPECT_EQ(*(*node->variantGroup()->screens())[0]->name(), "Detail");
    // A group of one screen leaves its screen node alone.
    EXPECT_TRUE(dynamic_cast<Flow::ScreenNode*>(flow->nodes()->front().get()));
    EXPECT_EQ(recorder.names(),
        (QStringList {
            FlowNotification::flowDidRemoveNodesPermanently, FlowNotification::nodeDidChange }));
}

// After the first refresh turns the nodes into a group node, removing every group makes the last
// node a screen node again, showing s2 with the variant name "Dark" from the removed group's
// entry.
TEST_F(VariantGroupNodeRefreshTest, AVariantGroupNodeWhoseGroupIsGoneShowsItsDefaultVariant)
{
    setGroups({ group("v1", { { "s1", "Light" }, { "s2", "Dark" } }) });
    refreshVariantGroupNodes(*project, center);
    setGroups({});
    recorder.entries.clear();
    refreshVariantGroupNodes(*project, center);
    auto* screenNode = dynamic_cast<Flow::ScreenNode*>(flow->nodes()->back().get());
    ASSERT_TRUE(screenNode);
    EXPECT_EQ(screenNode->screen()->identifier().rawValue, "s2");
    EXPECT_EQ(screenNode->screen()->variantName(), "Dark");
}

// With the detail unfetched, the same groups that would otherwise convert n1 change no node and
// post nothing.
TEST_F(VariantGroupNodeRefreshTest, BoardsWhoseDetailsWereNeverFetchedAreLeftAlone)
{
    flow->isFlowDetailFetched = false;
    setGroups({ group("v1", { { "s1", "Light" }, { "s2", "Dark" } }) });
    refreshVariantGroupNodes(*project, center);
    EXPECT_EQ(identifiersOf(flow->nodes()), (std::vector<std::string> { "n1", "n2", "n3" }));
    EXPECT_TRUE(recorder.entries.empty());
}

} // namespace
