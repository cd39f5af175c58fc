/*
 * Checks the pure layout rules of the dashboard grid: section nesting derived from a flat list of
 * levels, header indentation, the divide indicators between thumbnails, the collapse bar beside a
 * section, the placeholder inside a thumbnail and where a drag lands. Each test builds fixed
 * frames with a local helper, passes them to a static DashboardGridGeometry function and compares
 * the rect, index list or optional it returns. Indexes outside the frames or levels are expected
 * to give empty, zero or none results.
 */
#include <Moxary/Project/Dashboard/DashboardGridGeometry.h>

#include <gtest/gtest.h>

using namespace Moxary;
using G = DashboardGridGeometry;

namespace {

// A section whose thumbnails sit in rows of `perRow`, 264 wide, with the given heights; a row
// starts under the tallest thumbnail of the row above.
SectionFrames section(std::vector<qreal> heights, int perRow = 3, qreal top = 100)
{
    SectionFrames frames;
    frames.headerFrame = QRectF(0, top - 77, 1000, 77);
    qreal rowTop = top;
    qreal rowHeight = 0;
    for (int i = 0; i < int(heights.size()); ++i) {
        // After the first item, every perRow-th item starts a new row, moved down by the tallest
        // height of the row just finished.
        if (i > 0 && i % perRow == 0) {
            rowTop += rowHeight;
            rowHeight = 0;
        }
        frames.itemFrames.emplace_back(100 + (i % perRow) * 264, rowTop, 264, heights[i]);
        rowHeight = std::max(rowHeight, heights[i]);
    }
    // For heights { 300, 250, 300, 200 } with three per row, the second row starts at y 400 and
    // the footer at y 600.
    frames.footerFrame = QRectF(0, rowTop + rowHeight, 1000, 18);
    return frames;
}

} // namespace

TEST(DashboardGridGeometryTest, AncestorsAndLastSubsectionFollowLevels)
{
    // Sections 1 to 4 sit under section 0 until the next level-0 entry at 5. Ancestors are
    // expected nearest first, so index 3 gives { 1, 0 }. An index past the end (7) or a negative
    // one has no ancestors and is its own last subsection.
    const std::vector<int> levels { 0, 1, 2, 2, 1, 0, 1 };
    struct Case
    {
        int index;
        std::vector<int> ancestors;
        int lastSubsection;
    };
    const Case cases[] = {
        { 0, {}, 4 },
        { 1, { 0 }, 3 },
        { 3, { 1, 0 }, 3 },
        { 4, { 0 }, 4 },
        { 5, {}, 6 },
        { 6, { 5 }, 6 },
        { 7, {}, 7 },
        { -1, {}, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::visibleAncestorIndexes(levels, c.index), c.ancestors) << c.index;
        EXPECT_EQ(G::lastVisibleSubsectionIndex(levels, c.index), c.lastSubsection) << c.index;
    }
}

TEST(DashboardGridGeometryTest, HeadersIndentByLevelAndEndPastTheColumns)
{
    const QRectF header(0, 10, 1000, 77);
    struct Case
    {
        int level;
        QRectF frame;
    };
    const Case cases[] = {
        { 0, QRectF(0, 10, 1032, 77) },
        { 1, QRectF(16, 10, 1016, 77) },
        { 2, QRectF(32, 10, 1000, 77) },
    };
    for (const auto& c : cases) {
        // Each level adds 16. The indented header's left edge moves right by that amount while its
        // right edge stays at 1032. An index outside the levels (3 below) gives no indentation.
        const qreal dx = G::indentation({ c.level }, 0);
        EXPECT_EQ(G::indentedHeaderFrame(header, dx), c.frame) << c.level;
    }
    EXPECT_EQ(G::indentation({ 1 }, 3), 0);
}

TEST(DashboardGridGeometryTest, DivideIndicatorsSitBetweenThumbnailsAndAtRowEnds)
{
    const auto frames = section({ 300, 250, 300, 200 });
    struct Case
    {
        int sectionIndex;
        int item;
        std::optional<QRectF> before;
        std::optional<QRectF> after;
    };
    const Case cases[] = {
        { 0, 0, QRectF(88, 100, 24, 300), std::nullopt },
        { 1, 0, std::nullopt, std::nullopt },
        { 0, 1, QRectF(352, 100, 24, 250), std::nullopt },
        { 0, 2, QRectF(616, 100, 24, 250), QRectF(880, 100, 24, 300) },
        // The last thumbnail of a section has nothing after it.
        { 0, 3, QRectF(88, 400, 24, 200), std::nullopt },
        { 0, 4, std::nullopt, std::nullopt },
    };
    // Indicators are 24 wide and centred on a thumbnail edge (100 - 12 = 88). Between two
    // thumbnails they take the lower height: 250 for item 1 beside the 300-high item 0. Only a
    // row's last thumbnail gets one after it, at 892 - 12. With section index 1, nothing is
    // expected before the first thumbnail.
    for (const auto& c : cases) {
        EXPECT_EQ(G::divideIndicatorBefore(frames, c.sectionIndex, c.item), c.before) << c.item;
        EXPECT_EQ(G::divideIndicatorAfter(frames, c.item), c.after) << c.item;
    }
}

TEST(DashboardGridGeometryTest, CollapseBarRunsToTheLastVisibleSubsectionsFooter)
{
    // Top-level section, two subsections, then another top-level one.
    std::vector<SectionFrames> sections { section({ 100 }, 3, 100), section({ 100 }, 3, 400),
        section({ 100 }, 3, 700), section({ 100 }, 3, 1000) };
    const std::vector<int> levels { 0, 1, 1, 0 };
    // Section 0's bar is 16 wide at x 35 and reaches from y 48 to the footer top of section 2, its
    // last subsection before the next level-0 section.
    const auto bar = G::collapseBar(sections, levels, 0, 60);
    ASSERT_TRUE(bar);
    EXPECT_EQ(*bar, QRectF(35, 48, 16, sections[2].footerFrame.top() - 48));
    // A subsection's bar ends at its own footer.
    EXPECT_EQ(G::collapseBar(sections, levels, 1, 60)->bottom(), sections[1].footerFrame.top());
    // The section without a header (the default one) has no bar.
    sections[3].headerFrame = QRectF(0, 923, 1000, 0);
    // A zero-height header counts as none, and index 4 is outside the sections.
    EXPECT_FALSE(G::collapseBar(sections, levels, 3, 60));
    EXPECT_FALSE(G::collapseBar(sections, levels, 4, 60));
}

TEST(DashboardGridGeometryTest, PlaceholderLeavesMarginsAndTheNameArea)
{
    // The placeholder is inset 12 on the left, top and right (264 - 24 = 240) and ends 47 above
    // the frame's bottom. A frame too short for that gives zero height rather than a negative one.
    EXPECT_EQ(G::placeholderFrame(QRectF(100, 200, 264, 209)), QRectF(112, 212, 240, 150));
    EXPECT_EQ(G::placeholderFrame(QRectF(0, 0, 264, 10)).height(), 0);
}

TEST(DashboardGridGeometryTest, DropTargetsChooseGapOrThumbnail)
{
    const auto frames = section({ 300, 250, 300 });
    struct Case
    {
        qreal x;
        bool canDropOn;
        std::optional<G::DropTarget> target;
    };
    // Thumbnail 1 spans x 364 to 628.
    const Case cases[] = {
        { 374, true, G::DropTarget { false, 1, QRectF(358, 100, 12, 250) } },
        { 496, true, G::DropTarget { true, 1, QRectF(364, 100, 264, 250) } },
        { 620, true, G::DropTarget { false, 2, QRectF(622, 100, 12, 250) } },
        { 496, false, G::DropTarget { false, 1, QRectF(358, 100, 12, 250) } },
        { 497, false, G::DropTarget { false, 2, QRectF(622, 100, 12, 250) } },
    };
    // With canDropOn, points 10 inside the left edge (374) or 8 inside the right edge (620) pick
    // the 12-wide gap centred on that edge (364 - 6 = 358). A point between them picks the
    // thumbnail. Without canDropOn, the midpoint 496 splits the choice: 496 goes to the gap before
    // item 1 and 497 to the gap before item 2.
    for (const auto& c : cases)
        EXPECT_EQ(G::dropTarget(frames, 1, QPointF(c.x, 150), c.canDropOn), c.target) << c.x;
    EXPECT_FALSE(G::dropTarget(frames, 7, QPointF(10, 10), true));
}
