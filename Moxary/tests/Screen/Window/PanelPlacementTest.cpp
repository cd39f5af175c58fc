#include <Moxary/Screen/Window/PanelDragger.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A 200 × 100 panel at (50, 50) over a 600 × 400 view.
TEST(PanelPlacementTest, APanelKeepsTwelvePointsFromEveryEdgeAxisByAxis)
{
    struct Case
    {
        QPoint wanted;
        QPoint placed;
    };
    const QRect bounds(0, 0, 600, 400);
    const QSize size(200, 100);
    const QPoint current(50, 50);
    const std::vector<Case> cases {
        { { 12, 12 }, { 12, 12 } }, // exactly at the margins
        { { 388, 288 }, { 388, 288 } }, // 388 + 200 + 12 = 600
        { { 11, 80 }, { 50, 80 } }, // too far left: only y moves
        { { 389, 80 }, { 50, 80 } }, // too far right
        { { 80, 289 }, { 80, 50 } }, // too low: only x moves
        { { 80, -400 }, { 80, 50 } },
        { { -5, 500 }, { 50, 50 } }, // neither: it stays
    };
    for (const auto& each : cases)
        EXPECT_EQ(PanelDragger::placedOrigin(bounds, each.wanted, size, current), each.placed)
            << each.wanted.x() << "," << each.wanted.y();

    // A panel larger than the view can go nowhere.
    EXPECT_EQ(PanelDragger::placedOrigin(bounds, { 20, 20 }, QSize(700, 100), current), QPoint(50, 20));
}

} // namespace
