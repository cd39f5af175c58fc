// Reading orders of artboards, names and colours built from Sketch values.
#include <Quendle/Color.h>
#include <Quendle/Grid.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>
#include <Tarnwick/Color+Tarnwick.h>
#include <Tarnwick/Color.h>
#include <Tarnwick/Grid+Tarnwick.h>
#include <Tarnwick/Layout.h>
#include <Tarnwick/NameRules.h>
#include <Tarnwick/PrecedenceSort.h>
#include <Tarnwick/SketchAdapter+PositionOrder.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tarnwick;

// One artboard frame on the canvas: origin first, then size, in the argument order Quendle::Rect
// takes.
struct Box
{
    double x, y, width, height;
};

// Gives each box a new screen identified as "s" plus its index, so the expected orders below read
// directly as input positions.
std::vector<ArtboardPair> pairsOf(const std::vector<Box>& boxes)
{
    std::vector<ArtboardPair> pairs;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        auto version = Quendle::Version::make(Quendle::Identifier("v"), nullptr, {});
        auto screen = Quendle::Screen::make(Quendle::Identifier("s" + std::to_string(i)),
            "Screen " + std::to_string(i), "", version, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, nullptr, std::nullopt);
        pairs.push_back({ screen, Quendle::Rect(box.x, box.y, box.width, box.height) });
    }
    return pairs;
}

// Runs the position sort over the boxes and returns the screen identifiers in the order it
// produced.
std::vector<std::string> namesInPositionOrder(const std::vector<Box>& boxes)
{
    std::vector<std::string> names;
    for (const auto& collection :
        orderedVersionCollections(pairsOf(boxes), SketchAdapterSortKind::position))
        names.push_back(collection->identifier().rawValue);
    return names;
}

struct PositionCase
{
    const char* what;
    std::vector<Box> boxes;
    std::vector<std::string> expected;
};

// CTest names each case by what this prints.
void PrintTo(const PositionCase& row, std::ostream* out) { *out << row.what; }

class PositionOrderTest : public testing::TestWithParam<PositionCase>
{
};

TEST_P(PositionOrderTest, readsTheCanvas)
{
    EXPECT_EQ(namesInPositionOrder(GetParam().boxes), GetParam().expected) << GetParam().what;
}

// For the first grid, s1 and s4 sit at x 0, s3 and s2 at x 150, and s5 and s0 at x 300, so each
// column reads top to bottom before the next. In the phone case the two artboards at y 0 lead
// although they are listed last, since the 2000-point drop starts a later group.
INSTANTIATE_TEST_SUITE_P(Canvas, PositionOrderTest,
    testing::Values(PositionCase { "empty", {}, {} },
        PositionCase { "two rows of three read column by column",
            { { 300, 150, 100, 100 }, { 0, 0, 100, 100 }, { 150, 150, 100, 100 },
                { 150, 0, 100, 100 }, { 0, 150, 100, 100 }, { 300, 0, 100, 100 } },
            { "s1", "s4", "s3", "s2", "s5", "s0" } },
        PositionCase { "phones far below form a second group",
            { { 0, 2000, 375, 667 }, { 475, 2000, 375, 667 }, { 0, 0, 375, 667 },
                { 475, 0, 375, 667 } },
            { "s2", "s3", "s0", "s1" } },
        PositionCase { "groups stacked far apart read top first",
            { { 0, 300, 100, 100 }, { 1000, 0, 100, 100 } }, { "s1", "s0" } },
        PositionCase { "lone artboards on a row read left to right",
            { { 800, 0, 100, 100 }, { 0, 0, 100, 100 }, { 400, 0, 100, 100 } },
            { "s1", "s2", "s0" } },
        PositionCase { "a right-hand neighbour follows the artboard on its left",
            { { 0, 0, 375, 667 }, { 475, 0, 375, 667 }, { 0, 717, 375, 667 },
                { 475, 717, 375, 667 }, { 950, 717, 375, 667 } },
            { "s0", "s2", "s1", "s3", "s4" } },
        PositionCase { "identical frames keep their order",
            { { 0, 0, 100, 100 }, { 0, 0, 100, 100 } }, { "s0", "s1" } }));

// The threshold follows the gap between neighbours: one artboard alone gives 120, a horizontal gap
// of 100 (475 minus 375) gives 115, and one of 50 gives 55.
TEST(PositionOrder, thresholdComesFromTheUsualGap)
{
    auto items = [](const std::vector<Box>& boxes) {
        std::vector<VersionCollectionWithFrame> result;
        for (auto& pair : pairsOf(boxes))
            result.push_back({ pair.versionCollection, pair.frame, false });
        return result;
    };
    EXPECT_DOUBLE_EQ(groupThreshold(items({ { 0, 0, 100, 100 } })), 120);
    EXPECT_DOUBLE_EQ(groupThreshold(items({ { 0, 0, 375, 667 }, { 475, 0, 375, 667 } })), 115);
    EXPECT_DOUBLE_EQ(groupThreshold(items({ { 0, 0, 100, 100 }, { 150, 0, 100, 100 } })), 55);
    // Only vertical neighbours: their gap decides.
    EXPECT_DOUBLE_EQ(groupThreshold(items({ { 0, 0, 100, 100 }, { 0, 130, 100, 100 } })), 35);
}

TEST(PositionOrder, rowAndColumnToleranceIncludesFivePoints)
{
    const Quendle::Rect a(10, 0, 10, 10);
    // A y offset of exactly 5 still shares a row, so the left frame leads either way; at 5.01 the
    // rows differ and the lower frame no longer precedes a.
    EXPECT_TRUE(isBeforeInRowOrder(a, Quendle::Rect(20, 5, 10, 10)));
    EXPECT_FALSE(isBeforeInRowOrder(Quendle::Rect(20, 5, 10, 10), a));
    EXPECT_FALSE(isBeforeInRowOrder(Quendle::Rect(20, 5.01, 10, 10), a));
    // Column order applies the same tolerance to x, with the upper frame leading.
    EXPECT_TRUE(isBeforeInColumnOrder(Quendle::Rect(0, 10, 10, 10), Quendle::Rect(5, 20, 10, 10)));
    EXPECT_TRUE(isBeforeInColumnOrder(Quendle::Rect(5.01, 30, 10, 10), Quendle::Rect(0, 20, 10, 10))
        == false);
}

TEST(PositionOrder, manyArtboardsComeOutOnceEach)
{
    // A long diagonal chain within the tolerance: the order is not transitive, and the sort must
    // still give every artboard exactly once.
    std::vector<Box> boxes;
    // Steps of 3 in x and 4.5 in y stay inside the 5-point tolerance, so row and column ties chain
    // across distant boxes.
    for (int i = 0; i < 200; ++i)
        boxes.push_back({ double((i * 37) % 23) * 3, double(i % 7) * 4.5, 50, 50 });
    const auto names = namesInPositionOrder(boxes);
    // Screen identifiers are distinct per box, so 200 distinct names means the sort dropped no
    // artboard.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), boxes.size());
}

TEST(PositionOrder, namesAndLayerListOrders)
{
    auto pairs = pairsOf({ { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } });
    pairs[0].versionCollection->setName("Screen 10");
    pairs[1].versionCollection->setName("Screen 9");
    pairs[2].versionCollection->setName("Screen 9");
    auto identifiers = [&](SketchAdapterSortKind kind) {
        std::vector<std::string> result;
        for (const auto& collection : orderedVersionCollections(pairs, kind))
            result.push_back(collection->identifier().rawValue);
        return result;
    };
    // Name order reads digits as numbers, so Screen 9 precedes Screen 10, and the two equal names
    // keep input order; the layer-list orders follow input order forwards or backwards.
    EXPECT_EQ(
        identifiers(SketchAdapterSortKind::name), (std::vector<std::string> { "s1", "s2", "s0" }));
    EXPECT_EQ(identifiers(SketchAdapterSortKind::layerList),
        (std::vector<std::string> { "s0", "s1", "s2" }));
    EXPECT_EQ(identifiers(SketchAdapterSortKind::reverseLayerList),
        (std::vector<std::string> { "s2", "s1", "s0" }));
}

TEST(PrecedenceSort, isStableOnLongInputs)
{
    std::vector<std::pair<int, int>> items;
    // Keys cycle through 0 to 9, so each key is shared by many items; the second value records the
    // input index, which must keep rising within a key.
    for (int i = 0; i < 500; ++i)
        items.push_back({ (i * 7919) % 10, i });
    precedenceSort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        if (items[i - 1].first == items[i].first) {
            ASSERT_LT(items[i - 1].second, items[i].second);
        }
    }
}

TEST(NameRules, versionCollectionNames)
{
    struct Case
    {
        std::string name;
        bool lastComponent;
        std::string expected;
    };
    const std::string long150(150, 'a');
    std::string twoUnits;
    // 60 such characters make 120 UTF-16 code units, yet the name is kept whole, so the limit
    // counts characters.
    for (int i = 0; i < 60; ++i)
        twoUnits += "\xF0\x9F\x98\x80"; // one character, two UTF-16 code units
    std::string combining;
    // Three bytes per character, so the expected first 300 bytes are the first 100 characters.
    for (int i = 0; i < 101; ++i)
        combining += "e\xCC\x81"; // e and a combining acute: one character
    // The "-g-" prefix is removed and an empty result becomes Untitled; lastComponent keeps the
    // text after the last slash, dropping a trailing slash first, though a lone slash stays.
    const Case cases[] = {
        { "-g-Header", false, "Header" },
        { "-g-", false, "Untitled" },
        { "", true, "Untitled" },
        { "Buttons/Primary", false, "Buttons/Primary" },
        { "Buttons/Primary", true, "Primary" },
        { "Icons/", true, "Icons" },
        { "/", true, "/" },
        { long150, false, std::string(100, 'a') },
        { std::string(100, 'b'), false, std::string(100, 'b') },
        { twoUnits, false, twoUnits },
        { combining, false, combining.substr(0, 300) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(versionCollectionName(c.name, c.lastComponent), c.expected) << c.name;
}

TEST(NameRules, comparisons)
{
    // Case is ignored and runs of digits compare by value, so "button 2" sorts before "Button 10"
    // and strings differing only in case compare equal.
    EXPECT_LT(compareCaseInsensitiveNumeric("button 2", "Button 10"), 0);
    EXPECT_LT(compareCaseInsensitiveNumeric("Avatar", "button 2"), 0);
    EXPECT_EQ(compareCaseInsensitiveNumeric("ABC", "abc"), 0);
    EXPECT_TRUE(isCanonicallyEqual("caf\xC3\xA9", "cafe\xCC\x81"));
    // Unlike the comparison above, canonical equality keeps case apart.
    EXPECT_FALSE(isCanonicallyEqual("Cafe", "cafe"));
}

TEST(ColorBuilder, scalesClampsAndRounds)
{
    struct Case
    {
        double component;
        double alpha;
        SketchAdapterOptions options;
        double expectedComponent;
        double expectedAlpha;
    };
    // Components scale by 255 (0.5 gives 127.5, or 128 with roundColors; one third gives 85);
    // alpha keeps three decimals regardless; out-of-range inputs clamp first and NaN becomes 0.
    const Case cases[] = {
        { 0.5, 1, {}, 127.5, 1 },
        { 0.5, 1, SketchAdapterOptions::roundColors, 128, 1 },
        { 1.0 / 3, 0.123456, {}, 85, 0.123 },
        { -0.2, 1.5, {}, 0, 1 },
        { 1.2, -1, SketchAdapterOptions::roundColors, 255, 0 },
        { std::nan(""), std::nan(""), {}, 0, 0 },
    };
    for (const Case& c : cases) {
        Color color;
        color.red = color.green = color.blue = c.component;
        color.alpha = c.alpha;
        const auto model = makeColor(std::nullopt, std::nullopt, color, c.options);
        EXPECT_DOUBLE_EQ(model->red(), c.expectedComponent) << c.component;
        EXPECT_DOUBLE_EQ(model->alpha(), c.expectedAlpha) << c.alpha;
    }
}

TEST(ColorBuilder, sourceAndNameFallBackToTheColoursOwn)
{
    Color color;
    color.sourceIdentifier = "swatch";
    color.name = "Own";
    // A missing source and an empty name both fall back to the colour's own values.
    const auto own = makeColor(
        std::nullopt, std::string(), color, SketchAdapterOptions::useFixedIdentifiersAndDates);
    EXPECT_EQ(own->sourceIdentifier(), Quendle::Identifier("swatch"));
    EXPECT_EQ(own->name(), "Own");
    EXPECT_EQ(own->identifier().rawValue, "MACOS-00000000-0000-0000-0000-000000000000");
    // An explicitly empty source, unlike a missing one, leaves no source identifier.
    const auto emptySource = makeColor(std::string(), std::nullopt, color, {});
    EXPECT_FALSE(emptySource->sourceIdentifier());
}

TEST(GridBuilder, rowsColumnsAndOffsets)
{
    Layout layout;
    layout.isEnabled = true;
    // A layout that draws neither columns nor rows yields no grid, even with isEnabled set; the
    // later grid is built with isEnabled false.
    EXPECT_EQ(makeGrid(layout, 0, {}), nullptr);
    layout.isEnabled = false;
    layout.drawsColumns = true;
    layout.columnCount = 12;
    layout.drawsRows = true;
    layout.gutterHeight = 8;
    layout.rowHeightFactor = 3;
    layout.horizontalOffset = 2.5;
    // Row height is gutterHeight times rowHeightFactor, 8 × 3 = 24; the horizontal offset adds the
    // second argument, 10 + 2.5 = 12.5.
    const auto grid = makeGrid(layout, 10, {});
    ASSERT_TRUE(grid && grid->vertical && grid->horizontal);
    EXPECT_EQ(grid->vertical->columnCount, 12);
    EXPECT_DOUBLE_EQ(grid->horizontal->rowHeight, 24);
    EXPECT_DOUBLE_EQ(grid->horizontal->gutterHeight, 8);
    EXPECT_DOUBLE_EQ(grid->horizontalOffset, 12.5);
    EXPECT_DOUBLE_EQ(grid->verticalOffset, 0);
}

} // namespace
