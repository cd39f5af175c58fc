/*
 * Tests how elevator rows are built from sections and a sorting kind, and the geometry used to
 * size and place them. makeElevatorRows yields spacers, separators and section rows, which
 * describe turns into short text, and totalHeight sums their heights. The ElevatorGeometry
 * functions are checked separately with fixed numbers: width, placement near the button or header,
 * fitting list height and the section under the header line.
 */
#include "TestSection.h"

#include <Moxary/Dashboard/Common/ElevatorRows.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::TestSection;
using SortingKind = HeaderViewController::SortingKind;
using Owner = SectionRepresenting::Owner;

namespace {

// Renders rows as space-separated tokens: "_" for a spacer, "|" for a separator and the section's
// name, for example "_ # | A B _".
std::string describe(const std::vector<ElevatorRow>& rows)
{
    std::string text;
    for (const ElevatorRow& row : rows) {
        if (!text.empty())
            text += ' ';
        switch (row.kind) {
        case ElevatorRow::Kind::spacer:
            text += '_';
            break;
        case ElevatorRow::Kind::separator:
            text += '|';
            break;
        case ElevatorRow::Kind::section:
            text += row.section->name().toStdString();
            break;
        }
    }
    return text;
}

} // namespace

TEST(ElevatorRows, RowsBySortingKind)
{
    TestSection hash("#"), a("A"), b("B"), fixedWorkspace("Fixed", false), fixedDashboard("No Section", false, Owner::dashboard);
    struct Case
    {
        const char* label;
        std::vector<const SectionRepresenting*> sections;
        std::optional<SortingKind> kind;
        std::string rows;
        int height;
    };
    // Heights trace as 6 per spacer, 30 per section and 13 per separator: "_ _" is 12, "_ A |
    // Fixed _" is 6 + 30 + 13 + 30 + 6 = 85, "_ Fixed # _" is 72 and "_ A _" is 42.
    const Case cases[] = {
        { "no sections", {}, SortingKind(SortingKind::Kind::sections), "_ _", 12 },
        { "names with the # group", { &hash, &a, &b }, SortingKind(SortingKind::Kind::name), "_ # | A B _", 6 + 30 + 13 + 60 + 6 },
        { "fixed workspace section set off above", { &a, &fixedWorkspace }, SortingKind(SortingKind::Kind::sections), "_ A | Fixed _", 85 },
        { "fixed dashboard section set off below", { &fixedDashboard, &a }, SortingKind(SortingKind::Kind::sections), "_ No Section | A _", 85 },
        { "other kinds list plainly", { &fixedWorkspace, &hash }, SortingKind(SortingKind::Kind::lastUpdated), "_ Fixed # _", 72 },
        { "no kind", { &a }, std::nullopt, "_ A _", 42 },
    };
    // SCOPED_TRACE puts the case label on any failure inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto rows = makeElevatorRows(c.sections, c.kind);
        EXPECT_EQ(describe(rows), c.rows);
        EXPECT_EQ(totalHeight(rows), c.height);
    }
    EXPECT_EQ(ElevatorGeometry::width(SortingKind(SortingKind::Kind::name)), 132);
    EXPECT_EQ(ElevatorGeometry::width(std::nullopt), 262);
}

TEST(ElevatorRows, Placement)
{
    using namespace ElevatorGeometry;
    struct Case
    {
        int topOffset, superviewHeight, total;
        bool hasRows;
        int expectedTop;
    };
    // Cases cover an offset below the superview, a list taller than the superview, and offsets
    // with no rows at all.
    const Case forButton[] = {
        { 500, 600, 200, true, 412 }, // room 94, shortfall 106: top 396
        { 0, 600, 2000, true, 18 }, // never above 2 points
        { 10, 600, 100, true, 28 },
        { 700, 600, 0, false, 612 },
        { 100, 600, 0, false, 118 },
    };
    for (const Case& c : forButton)
        EXPECT_EQ(topForButton(c.topOffset, c.superviewHeight, c.total, c.hasRows), c.expectedTop) << c.topOffset;

    // With no height there is nothing available; otherwise the fitting height is capped by the
    // list, so 600 fits 580 of a 1000-point list and all of a 100-point one.
    EXPECT_EQ(fittingListHeight(std::nullopt, 100).available, 0);
    EXPECT_EQ(fittingListHeight(600, 1000).fitting, 580);
    EXPECT_EQ(fittingListHeight(600, 100).fitting, 100);

    // With the header 40 below, the scroll view starts at 54 and keeps its 300 points; in a
    // 300-point container it loses 4 + 40 + 16 and gets 240.
    const SectionPlacement below = placementBesideHeader(40, 600, 300);
    EXPECT_EQ(below.scrollViewTop, 54);
    EXPECT_EQ(below.scrollViewHeight, 300);
    EXPECT_EQ(below.tableScroll, 0);
    EXPECT_EQ(placementBesideHeader(40, 300, 300).scrollViewHeight, 300 - (4 + 40 + 16));
    // With the header 30 above, the view starts at 14, loses those 30 points of height and scrolls
    // the table by 30.
    const SectionPlacement above = placementBesideHeader(-30, 600, 300);
    EXPECT_EQ(above.scrollViewTop, 14);
    EXPECT_EQ(above.scrollViewHeight, 270);
    EXPECT_EQ(above.tableScroll, 30);
}

TEST(ElevatorRows, SectionAtTheHeaderLine)
{
    // Each span becomes a 20-point header at its top and a zero-height footer at its end.
    auto frames = [](std::vector<std::pair<qreal, qreal>> spans) {
        std::vector<SectionFrames> made;
        for (auto [header, footer] : spans)
            made.push_back({ QRectF(0, header, 100, 20), QRectF(0, footer, 100, 0), {} });
        return made;
    };
    const auto three = frames({ { 0, 100 }, { 100, 300 }, { 300, 500 } });
    // A point between a header and its footer falls in that section, and one past the last footer
    // falls in none.
    EXPECT_EQ(ElevatorGeometry::sectionIndexAt(50, three, 3), 0);
    EXPECT_EQ(ElevatorGeometry::sectionIndexAt(150, three, 3), 1);
    EXPECT_EQ(ElevatorGeometry::sectionIndexAt(600, three, 3), std::nullopt);
    // Frames for the last sections only: counted from the end.
    EXPECT_EQ(ElevatorGeometry::sectionIndexAt(150, three, 5), 3);
    // More frames than sections: outside the list.
    EXPECT_EQ(ElevatorGeometry::sectionIndexAt(10, three, 2), std::nullopt);
}
