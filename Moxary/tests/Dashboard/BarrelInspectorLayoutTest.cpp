/*
 * Checks that memberViewCount grows with the inspector width (250 gives 12, 400 gives 20), that 54
 * gives 2 and 53 gives 1, and that zero or negative widths still give one view. It also checks
 * that the initial width yields the initial count.
 */
#include <Moxary/Dashboard/Inspector/BarrelInspectorLayout.h>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(BarrelInspectorLayout, MemberCountFollowsTheWidthAndNeverVanishes)
{
    const std::pair<int, int> cases[] = {
        { 250, 12 }, { 220, 10 }, { 400, 20 }, { 90, 4 }, { 54, 2 }, { 53, 1 }, { 0, 1 }, { -20, 1 },
    };
    for (const auto& [width, count] : cases)
        EXPECT_EQ(BarrelInspectorLayout::memberViewCount(width), count) << width;
    EXPECT_EQ(BarrelInspectorLayout::memberViewCount(BarrelInspectorLayout::initialWidth),
        BarrelInspectorLayout::initialMemberViewCount);
}
