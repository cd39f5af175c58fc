/*
 * Tests TreeLayoutGeometry::compute, which turns sections into positioned trees. Each section
 * holds an active flag, a level per item, a parent index per item and an optional header. The
 * helpers build one fixed set of parameters, parallel level and parent lists, and frame lists. The
 * tests trace the expected frames, connector geometry, kinds, row and band breaks, centring, and
 * content size through those numbers. They also check that any malformed parameter or section
 * yields no trees at all, while an out-of-range parent only drops that link.
 */
#include <Moxary/Foundation/TreeLayoutGeometry.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

namespace {

using Geometry = TreeLayoutGeometry;
using Kind = Geometry::Kind;

// Items 100 × 50; left inset 10 (the start x), top 20, right 10, bottom 30 (also the gap between
// levels); 10 between siblings, 40 between families.
Geometry::Parameters parameters(qreal width = 1000)
{
    // visibleWidth and calculatedHorizontalMargin keep their defaults here, so nothing is centred
    // unless a test sets them.
    Geometry::Parameters p;
    p.width = width;
    p.itemSize = QSizeF(100, 50);
    p.insets = QMarginsF(10, 20, 10, 30);
    p.interitemHorizontalMargin = 10;
    p.interitemMaximumHorizontalMargin = 40;
    return p;
}

// Aggregate order is active, levels, parents, header. levels and parents are parallel, and a
// parent is an index into the same section's items.
Geometry::Section section(std::vector<int> levels, std::vector<std::optional<int>> parents,
    bool active = true)
{
    return { active, std::move(levels), std::move(parents), std::nullopt };
}

Geometry::Section single(bool active = true)
{
    return section({ 0 }, { std::nullopt }, active);
}

std::vector<QRectF> framesOf(const Geometry::Tree& tree)
{
    std::vector<QRectF> frames;
    for (const auto& node : tree.nodes)
        frames.push_back(node.frame);
    return frames;
}

} // namespace

// One item gives an individual kind and any other count, including zero, gives a tree kind; the
// active flag picks the plain or archived variant of each.
TEST(TreeLayoutGeometry, KindsFollowActivityAndItemCount)
{
    const std::vector<Geometry::Section> sections = { single(), single(false),
        section({}, {}), section({ 0, 0 }, { std::nullopt, std::nullopt }, false),
        section({ 0, 1 }, { std::nullopt, 0 }) };
    const auto result = Geometry::compute(parameters(), sections);
    ASSERT_EQ(result.trees.size(), 5u);
    const Kind kinds[] = { Kind::individual, Kind::archivedIndividual, Kind::tree,
        Kind::archivedTree, Kind::tree };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(result.trees[i].kind, kinds[i]) << i;
}

// Children's y is 20 + 50 + 30 = 100. Siblings step by 100 + 10, so x runs 10, 120, 230; the
// second family starts at 330 + 40 = 370.
TEST(TreeLayoutGeometry, SiblingsFamiliesLevelsAndConnectors)
{
    // Two roots; the first has three children, the second one.
    const auto result = Geometry::compute(parameters(),
        { section({ 0, 0, 1, 1, 1, 1 }, { std::nullopt, std::nullopt, 0, 0, 0, 1 }) });
    ASSERT_EQ(result.trees.size(), 1u);
    const auto& tree = result.trees[0];
    // Level 1 at 20 + 50 + 30: siblings 10 apart, the other family 40 after; level 0 (right edge
    // 220) shifted right by half of 470 − 220.
    const std::vector<QRectF> frames = { QRectF(135, 20, 100, 50), QRectF(245, 20, 100, 50),
        QRectF(10, 100, 100, 50), QRectF(120, 100, 100, 50), QRectF(230, 100, 100, 50),
        QRectF(370, 100, 100, 50) };
    EXPECT_EQ(framesOf(tree), frames);
    EXPECT_EQ(tree.nodesOfLevels, (std::vector<std::vector<int>> { { 0, 1 }, { 2, 3, 4, 5 } }));
    EXPECT_DOUBLE_EQ(result.layoutWidth, 1000);

    ASSERT_EQ(tree.connections.size(), 6u);
    ASSERT_TRUE(tree.connections[0]);
    const auto& first = *tree.connections[0];
    // Connector points are relative to the frame's x of 58. Child centres 60, 170 and 280 give 2,
    // 112 and 222, and root centre 135 + 50 = 185 gives 127.
    EXPECT_EQ(first.frame, QRectF(58, 67, 224, 54));
    EXPECT_EQ(first.root, QPointF(127, 54));
    EXPECT_EQ(first.nodes, (std::vector<QPointF> { { 2, 0 }, { 112, 0 }, { 222, 0 } }));
    ASSERT_TRUE(tree.connections[1]);
    EXPECT_EQ(tree.connections[1]->frame, QRectF(293, 67, 129, 54));
    EXPECT_EQ(first.intersectionCount, 1);
    EXPECT_EQ(tree.connections[1]->intersectionCount, 1);
    // Connections are indexed by item; only a root with children has one, so all four child slots
    // are empty.
    for (size_t slot = 2; slot < 6; ++slot)
        EXPECT_FALSE(tree.connections[slot]);
    // Each root with a connector gets a bottom margin and every other item gets none; the two
    // connectors here do not overlap and both get 24.
    EXPECT_EQ(Geometry::connectorBottomMargins(tree),
        (std::vector<std::optional<qreal>> { 24.0, 24.0, {}, {}, {}, {} }));
}

TEST(TreeLayoutGeometry, OnlyChildAndOverlappingConnectors)
{
    const auto only = Geometry::compute(parameters(), { section({ 0, 1 }, { std::nullopt, 0 }) });
    const auto& connection = *only.trees[0].connections[0];
    // A single child's connector is 4 wide around its centre at 60, from 58 to 62.
    EXPECT_EQ(connection.frame, QRectF(58, 67, 4, 54));
    EXPECT_EQ(connection.root, QPointF(2, 54));
    EXPECT_EQ(connection.nodes, std::vector<QPointF> { QPointF(2, 0) });

    // Crossing families: the second root's child comes first, so the connectors overlap.
    const auto crossing = Geometry::compute(
        parameters(), { section({ 0, 0, 1, 1 }, { std::nullopt, std::nullopt, 1, 0 }) });
    const auto& tree = crossing.trees[0];
    EXPECT_EQ(tree.connections[1]->frame, QRectF(58, 67, 129, 54));
    EXPECT_EQ(tree.connections[0]->frame, QRectF(73, 67, 129, 54));
    // Overlapping connectors each count two intersections and get different bottom margins, 16 and
    // 32, instead of the shared 24.
    EXPECT_EQ(tree.connections[0]->intersectionCount, 2);
    EXPECT_EQ(tree.connections[1]->intersectionCount, 2);
    EXPECT_EQ(Geometry::connectorBottomMargins(tree),
        (std::vector<std::optional<qreal>> { 16.0, 32.0, {}, {} }));
}

TEST(TreeLayoutGeometry, BandsRowsHeadersAndActiveTreesBelowEarlierBands)
{
    auto headed = section({ 0, 0 }, { std::nullopt, std::nullopt });
    headed.header = Geometry::Header { Geometry::HeaderState::shortHeader, 5 };
    const auto result = Geometry::compute(parameters(350),
        { single(), single(), single(), single(), single(false), headed });
    ASSERT_EQ(result.trees.size(), 6u);
    struct Expected
    {
        QRectF firstNode;
        std::optional<QRectF> header;
    };
    const Expected expected[] = {
        { QRectF(10, 20, 100, 50), {} },
        { QRectF(120, 20, 100, 50), {} },
        { QRectF(230, 20, 100, 50), {} },
        // 100 + 340 + 10 passes 350: a new row 50 + 30 / 2 lower, at the start.
        { QRectF(10, 85, 100, 50), {} },
        // A band change without header: 50 + 30 lower.
        { QRectF(10, 165, 100, 50), {} },
        // A short header 83 high, 5 + 50 below the last row; the trees 20 below the header rather
        // than at the top inset, over the standalone items.
        { QRectF(10, 323, 100, 50), QRectF(10, 220, 350, 83) },
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.trees[i].nodes.at(0).frame, expected[i].firstNode);
        EXPECT_EQ(result.trees[i].headerFrame, expected[i].header);
    }
    EXPECT_EQ(result.trees[5].nodes.at(1).frame, QRectF(120, 323, 100, 50));
    // The last trees' bottom is 323 + 50 = 373; the bottom inset 30 is added.
    EXPECT_DOUBLE_EQ(Geometry::contentHeight(result, parameters().insets), 373 + 30);
    EXPECT_DOUBLE_EQ(Geometry::minimumLayoutWidth(result, parameters().insets), 220 + 10);

    // Without a header the trees start one row and gap below the standalone items.
    const auto plain = Geometry::compute(
        parameters(), { single(), section({ 0, 0 }, { std::nullopt, std::nullopt }) });
    // 20 + 50 + 30: one item row and the gap below it.
    EXPECT_EQ(plain.trees[1].nodes.at(0).frame, QRectF(10, 100, 100, 50));
}

TEST(TreeLayoutGeometry, CentringInTheVisibleWidth)
{
    auto p = parameters();
    p.visibleWidth = 1050;
    const auto centred
        = Geometry::compute(p, { section({ 0, 0 }, { std::nullopt, std::nullopt }), single() });
    // Nine columns fit in 1030: C = (1050 − 900 − 80) / 2.
    EXPECT_EQ(centred.calculatedHorizontalMargin, 35);
    // The single tree (10 to 220) is centred on 525.
    EXPECT_EQ(centred.trees[0].nodes[0].frame, QRectF(420, 20, 100, 50));
    EXPECT_EQ(centred.trees[0].nodes[1].frame.right(), 630);
    // The standalone item of the next band moves by C − s.
    EXPECT_EQ(centred.trees[1].nodes[0].frame, QRectF(35, 100, 100, 50));

    p.visibleWidth = 300;
    // At 300 no margin is found, so the result carries none.
    EXPECT_FALSE(Geometry::compute(p, { single() }).calculatedHorizontalMargin);
    // The next computation starts at the margin found.
    p.visibleWidth.reset();
    // A margin passed in replaces the left inset of 10 as the starting x.
    p.calculatedHorizontalMargin = 65;
    EXPECT_EQ(Geometry::compute(p, { single() }).trees[0].nodes[0].frame.x(), 65);
}

TEST(TreeLayoutGeometry, UnusableInputGivesNoTrees)
{
    struct Case
    {
        const char* name;
        std::function<void(Geometry::Parameters&, std::vector<Geometry::Section>&)> spoil;
    };
    // Each row spoils one value of an otherwise valid one-tree input; every such input must give
    // an empty result, not a partial layout.
    const Case cases[] = {
        { "NaN width", [](auto& p, auto&) { p.width = std::nan(""); } },
        { "huge width", [](auto& p, auto&) { p.width = 1e300; } },
        { "negative inset", [](auto& p, auto&) { p.insets.setBottom(-1); } },
        { "no item size", [](auto& p, auto&) { p.itemSize = QSizeF(0, 50); } },
        { "infinite margin", [](auto& p, auto&) { p.calculatedHorizontalMargin = INFINITY; } },
        { "levels without parents", [](auto&, auto& s) { s[0].parents.pop_back(); } },
        { "NaN header margin",
            [](auto&, auto& s) {
                s[0].header = Geometry::Header { Geometry::HeaderState::normal, std::nan("") };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = parameters();
        std::vector<Geometry::Section> sections = { section({ 0, 1 }, { std::nullopt, 0 }) };
        c.spoil(p, sections);
        EXPECT_TRUE(Geometry::compute(p, sections).trees.empty());
    }
    // A parent outside the section is no parent: no connector, no crash.
    const auto stray
        = Geometry::compute(parameters(), { section({ 0, 1 }, { std::nullopt, 7 }) });
    ASSERT_EQ(stray.trees.size(), 1u);
    EXPECT_FALSE(stray.trees[0].nodes[1].parentIndex);
    EXPECT_FALSE(stray.trees[0].connections[0]);
}
