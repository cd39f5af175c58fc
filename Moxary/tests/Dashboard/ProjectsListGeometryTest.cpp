/*
 * Checks the layout arithmetic of the projects list. It covers how far the header is pushed up as
 * scroll offsets are reported, and the heights of grouped, individual and focus section headers
 * and footers. It also checks the text width inside a grouped header and the index where a dragged
 * section lands. headerPosition takes the previous position and returns the next, while the others
 * take plain values, so the expectations pin exact point sizes.
 */
#include <Moxary/Dashboard/Common/ProjectsListGeometry.h>

#include <gtest/gtest.h>

using namespace Moxary::ProjectsListGeometry;

TEST(ProjectsListGeometry, HeaderSlidesAwayWithTheContent)
{
    // Reports of 0, 500, 200, 100, 0 in a workspace: 0, 163, 163, 63, 0.
    HeaderPosition position;
    // Going from 0 to 500 gives the capped 163. Coming back to 200 keeps 163, and only the next
    // drop of 100, to 100, takes 100 off, giving 63.
    const std::pair<double, double> reports[] = { { 0, 0 }, { 500, 163 }, { 200, 163 }, { 100, 63 }, { 0, 0 } };
    for (const auto& [y, pushUp] : reports) {
        position = headerPosition(y, position, true);
        EXPECT_EQ(position.pushUp, pushUp) << y;
    }
    // Small steps down push it by as much, never beyond the maximum.
    position = {};
    position = headerPosition(50, position, true);
    EXPECT_EQ(position.pushUp, 50);
    position = headerPosition(400, position, true);
    EXPECT_EQ(position.pushUp, 163);
    // With the third argument false, the push is 0 here even at an offset of 500.
    EXPECT_EQ(headerPosition(500, { 40, 0 }, false).pushUp, 0);
}

TEST(ProjectsListGeometry, SectionHeaderAndFooterHeights)
{
    GroupedHeader plain;
    // A plain header is 80, and either mayEditSections or hasBarrelItems alone raises it to 103.
    EXPECT_EQ(groupedHeaderHeight(plain), 80);
    plain.mayEditSections = true;
    EXPECT_EQ(groupedHeaderHeight(plain), 103); // "Add link" shows
    plain.mayEditSections = false;
    plain.hasBarrelItems = true;
    EXPECT_EQ(groupedHeaderHeight(plain), 103);

    GroupedHeader full { true, 8, true, 8 };
    EXPECT_EQ(groupedHeaderHeight(full), 103);
    GroupedHeader atLimit { false, 0, true, 0 }; // a non-positive limit counts as 8
    EXPECT_EQ(groupedHeaderHeight(atLimit), 103);
    GroupedHeader noRoom { false, 0, true, 8 };
    noRoom.hasBarrelItems = false;
    noRoom.mayEditSections = false;
    EXPECT_EQ(groupedHeaderHeight(noRoom), 80);

    // On top of 103, the description adds 50 collapsed or 76 expanded, plus 12. It adds 16 more
    // for the toggle while markdownHeight is 60.
    GroupedHeader described { true, 0, false, 8, true, false, true, 0, 60, 34 };
    EXPECT_EQ(groupedHeaderHeight(described), 103 + 50 + 16 + 12); // collapsed, with the toggle
    described.isDescriptionCollapsed = false;
    EXPECT_EQ(groupedHeaderHeight(described), 103 + 76 + 16 + 12);
    described.markdownHeight = 34; // fits in two lines: no toggle room
    EXPECT_EQ(groupedHeaderHeight(described), 103 + 50 + 12);
    described.isEditingDescription = true;
    described.editedTextHeight = 20;
    // While editing, the part above 103 depends on the edited text: 137 for a height of 20 and 166
    // for 100.
    EXPECT_EQ(groupedHeaderHeight(described), 103 + 137 + 12);
    described.editedTextHeight = 100;
    EXPECT_EQ(groupedHeaderHeight(described), 103 + 166 + 12);

    // The same three flags give different heights for focus, grouped and individual sections.
    EXPECT_EQ(sectionHeaderHeight(SectionKind::focus, true, false, false, std::nullopt), 12);
    EXPECT_EQ(sectionHeaderHeight(SectionKind::grouped, true, true, true, std::nullopt), 48);
    EXPECT_EQ(sectionHeaderHeight(SectionKind::grouped, false, true, true, std::nullopt), 60);
    EXPECT_EQ(sectionHeaderHeight(SectionKind::individual, true, true, false, std::nullopt), 123);
    // When a GroupedHeader is passed, its own height is returned. This is 103 for plain, which
    // still has hasBarrelItems set.
    EXPECT_EQ(sectionHeaderHeight(SectionKind::grouped, false, false, false, plain), 103);

    // Focus footers are 96 in most cases here, 36 with no count and the second flag set, and 86
    // with a count of 1 and the extra values 40 and 10.
    EXPECT_EQ(focusFooterHeight({ std::nullopt, false }), 96);
    EXPECT_EQ(focusFooterHeight({ std::nullopt, true }), 36);
    EXPECT_EQ(focusFooterHeight({ 3, true }), 96);
    EXPECT_EQ(focusFooterHeight({ 1, false, 40, 10 }), 86);
    EXPECT_EQ(focusFooterHeight({ 7, false }), 96);
    EXPECT_EQ(sectionFooterHeight(true, true, false), 18);
    EXPECT_EQ(sectionFooterHeight(false, true, true), 0);
    EXPECT_EQ(sectionFooterHeight(false, false, true), 18);
    EXPECT_EQ(sectionFooterHeight(false, false, false), 0);
    // The grouped header text width is 45 less than the given width.
    EXPECT_EQ(groupedHeaderTextWidth(500), 455);
}

TEST(ProjectsListGeometry, SectionDrops)
{
    // Dragging down without the flag lands one before the target (1 to 4 gives 3), while dragging
    // up lands on it. The third argument adds one in both directions, and dropping a section on
    // itself keeps its index.
    EXPECT_EQ(sectionDropDestination(1, 4, false), 3);
    EXPECT_EQ(sectionDropDestination(4, 1, false), 1);
    EXPECT_EQ(sectionDropDestination(4, 1, true), 2);
    EXPECT_EQ(sectionDropDestination(1, 4, true), 4);
    EXPECT_EQ(sectionDropDestination(2, 2, false), 2);
}
