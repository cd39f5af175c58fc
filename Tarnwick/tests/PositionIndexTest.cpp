/*
 * Checks the position index against a test of every rectangle. For each query, candidates() must
 * return indices that are sorted, hold no duplicates and include every rectangle touching the
 * query; extra candidates are allowed. Fixed edge cases and seeded random pages share one checking
 * helper. A row of artboards spread far apart also bounds how many candidates come back.
 */
#include <Tarnwick/PositionIndex.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Quendle::Rect;

// Shares at least one point: what the index promises never to leave out.
bool touches(const Rect& a, const Rect& b)
{
    // Intervals are closed, so a shared edge counts: [0,10] and [10,20] touch because max(0,10)=10
    // is not above min(10,20)=10. Any comparison with NaN is false, so a rectangle with NaN
    // coordinates is never required to be found.
    return std::max(a.minX(), b.minX()) <= std::min(a.maxX(), b.maxX())
        && std::max(a.minY(), b.minY()) <= std::min(a.maxY(), b.maxY());
}

void expectNoneLeftOut(const std::vector<Rect>& rectangles, const Rect& query)
{
    const std::vector<std::size_t> found = Tarnwick::PositionIndex(rectangles).candidates(query);
    // Sortedness is checked first because both the duplicate test, which only compares neighbours,
    // and the binary search below depend on it.
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "duplicates";
    for (std::size_t index = 0; index < rectangles.size(); ++index) {
        // Only touching rectangles are required; the index may return more than these.
        if (touches(rectangles[index], query)) {
            EXPECT_TRUE(std::binary_search(found.begin(), found.end(), index))
                << "rectangle " << index << " left out";
        }
    }
}

TEST(PositionIndexTest, LeavesOutNoRectangleThatTouchesTheQuery)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<Rect> rectangles;
        Rect query;
    };
    // Each case is a layout with zero or negative sizes, negative or huge coordinates, infinite or
    // NaN values, a query spanning 2e9 units, or no rectangles at all.
    const Case cases[] = {
        { "shared edge", { Rect(0, 0, 10, 10), Rect(10, 0, 10, 10) }, Rect(10, 0, 5, 5) },
        { "zero-sized on a cell edge", { Rect(0, 0, 10, 10), Rect(20, 20, 0, 0) },
            Rect(15, 15, 5, 5) },
        { "negative size", { Rect(30, 30, -10, -10), Rect(0, 0, 10, 10) }, Rect(25, 25, 2, 2) },
        { "negative coordinates", { Rect(-35, -35, 10, 10), Rect(0, 0, 10, 10) },
            Rect(-30, -30, 1, 1) },
        { "page-sized background", { Rect(0, 0, 1e6, 1e6), Rect(0, 0, 10, 10) },
            Rect(5e5, 5e5, 1, 1) },
        { "not finite", { Rect(infinity, 0, 10, 10), Rect(nan, nan, 1, 1), Rect(0, 0, 10, 10) },
            Rect(0, 0, 5, 5) },
        { "far out", { Rect(1e300, 1e300, 1, 1), Rect(0, 0, 10, 10) }, Rect(1e300, 1e300, 1, 1) },
        { "query covering everything", { Rect(0, 0, 1, 1), Rect(500, 500, 1, 1) },
            Rect(-1e9, -1e9, 2e9, 2e9) },
        { "empty list", {}, Rect(0, 0, 1, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNoneLeftOut(c.rectangles, c.query);
    }
}

TEST(PositionIndexTest, AgreesWithTestingEveryRectangleOnRandomPages)
{
    // Seed 7 makes every run draw the same 20 pages of 300 rectangles.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-2000, 2000);
    std::uniform_real_distribution<double> extent(0, 300);
    for (int page = 0; page < 20; ++page) {
        std::vector<Rect> rectangles;
        // Sizes are rounded to whole numbers in 0..300, so some rectangles are zero-sized; queries
        // stay unrounded and are up to 900 units wide.
        for (int i = 0; i < 300; ++i)
            rectangles.emplace_back(position(random), position(random), std::round(extent(random)),
                std::round(extent(random)));
        for (int query = 0; query < 20; ++query)
            expectNoneLeftOut(rectangles,
                Rect(position(random), position(random), extent(random) * 3, extent(random) * 3));
    }
}

TEST(PositionIndexTest, ReadsOnlyNearbyRectanglesOnASpreadPage)
{
    // A row of artboards far apart: one query must not return the whole row.
    std::vector<Rect> rectangles;
    // Artboards 375 wide every 500 units leave gaps of 125. The query spans 5000..5375, exactly
    // artboard 10, and its neighbours at 4500..4875 and 5500..5875 do not touch it; the limit of 8
    // leaves room for extra candidates.
    for (int i = 0; i < 1000; ++i)
        rectangles.emplace_back(i * 500.0, 0, 375, 812);
    const auto found = Tarnwick::PositionIndex(rectangles).candidates(Rect(5000, 0, 375, 812));
    EXPECT_LE(found.size(), 8u);
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), std::size_t { 10 }));
}

} // namespace
