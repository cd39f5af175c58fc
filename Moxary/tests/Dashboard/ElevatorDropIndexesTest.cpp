#include "TestSection.h"

#include <Moxary/Dashboard/Common/ElevatorDropIndexes.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ElevatorDropIndexes;
using Moxary::Testing::TestSection;
using SortingKind = HeaderViewController::SortingKind;
using Owner = SectionRepresenting::Owner;

TEST(ElevatorDropIndexes, TableDropsAmongDraggableSections)
{
    TestSection fixed("Fixed", false), a("A"), b("B"), c("C");
    const Sections sections { &fixed, &a, &b, &c };
    // Built by hand in the order the example lists: spacer, separator, Fixed, A, B, C, spacer.
    const std::vector<ElevatorRow> rows { { ElevatorRow::Kind::spacer }, { ElevatorRow::Kind::separator },
        { ElevatorRow::Kind::section, &fixed }, { ElevatorRow::Kind::section, &a }, { ElevatorRow::Kind::section, &b },
        { ElevatorRow::Kind::section, &c }, { ElevatorRow::Kind::spacer } };
    struct Case
    {
        int dragging, row;
        std::optional<std::pair<int, int>> move;
    };
    const Case cases[] = {
        { 3, 3, std::pair { 2, 0 } }, // C above A
        { 1, 5, std::pair { 0, 1 } }, // A above C
        { 1, 4, std::pair { 0, 0 } }, // A above B
        { 1, 3, std::nullopt }, // A above itself: nothing to ask
    };
    for (const Case& c : cases) {
        const auto move = tableMove(sections, rows, c.dragging, c.row);
        ASSERT_EQ(move.has_value(), c.move.has_value()) << c.dragging << " " << c.row;
        if (move) {
            EXPECT_EQ(std::pair(move->from, move->to), *c.move);
        }
    }
    EXPECT_FALSE(isValidTableDrop(rows, 0));
    EXPECT_FALSE(isValidTableDrop(rows, 2)); // above the fixed section, after the separator
    EXPECT_TRUE(isValidTableDrop(rows, 3));
    EXPECT_TRUE(isValidTableDrop(rows, 6)); // the closing spacer after a draggable section
    EXPECT_FALSE(isValidTableDrop(rows, 9));
    EXPECT_EQ(numberOfDraggableSections(rows, 100), 3);
    EXPECT_EQ(numberOfDraggableSections({}, 3), 0);
}

TEST(ElevatorDropIndexes, CellDropsNestAndMove)
{
    TestSection none("No Section", false, Owner::dashboard), a("A", true, Owner::dashboard), a1("A1", true, Owner::dashboard),
        b("B", true, Owner::dashboard), c("C", true, Owner::dashboard);
    none.isDefaultSection = true;
    a1.parent = a.identifier();
    a1.sectionLevel = 1;

    // B onto the lower half of A, one level deeper: first child of A.
    const Sections nested { &none, &a, &a1, &b };
    auto parent = dropParent(a, 1);
    EXPECT_EQ(parent, a.identifier());
    EXPECT_EQ(cellDropIndex(nested, b, a, parent, true), 0);
    // B onto the lower half of A1 at A1's level: after A1 under A.
    parent = dropParent(a1, 1);
    EXPECT_EQ(parent, a.identifier());
    EXPECT_EQ(cellDropIndex(nested, b, a1, parent, true), 1);
    // Above A1 instead: before it.
    EXPECT_EQ(cellDropIndex(nested, b, a1, parent, false), 0);
    // A top-level target proposes no parent.
    EXPECT_EQ(dropParent(b, 0), std::nullopt);

    const Sections flat { &none, &a, &b, &c };
    EXPECT_EQ(cellDropIndex(flat, c, a, std::nullopt, false), 1);
    EXPECT_EQ(cellDropIndex(flat, a, c, std::nullopt, true), 3);
    // A section from another level moving to the top level.
    EXPECT_EQ(cellDropIndex(nested, a1, b, std::nullopt, true), 2 + 2 - 1);
    // A target that is not listed: nothing.
    TestSection stranger("Stranger", true, Owner::dashboard);
    EXPECT_EQ(cellDropIndex(flat, a, stranger, std::nullopt, true), std::nullopt);
}

TEST(ElevatorDropIndexes, ACellDropLevelKeepsTheTreeThreeLevelsDeep)
{
    struct Case {
        const char* what;
        int targetLevel;
        bool targetIsChildOfDragged;
        bool targetDraggable;
        int draggedChildDepth;
        int proposed;
        std::optional<int> expected;
    };
    const Case cases[] = {
        { "beside a top-level section", 0, false, true, 0, 0, 0 },
        { "into a top-level section", 0, false, true, 0, 1, 1 },
        { "never two below the target", 0, false, true, 0, 2, 1 },
        { "under a third-level section stays at the third level", 2, false, true, 0, 3, 2 },
        { "a section with two levels below only goes to the top", 0, false, true, 2, 1, std::nullopt },
        { "a section with two levels below beside a top-level one", 0, false, true, 2, 0, 0 },
        { "a section with one level below into a top-level one", 0, false, true, 1, 1, 1 },
        { "a section with one level below not into the second level", 1, false, true, 1, 2, std::nullopt },
        { "over its own direct child", 1, true, true, 0, 1, std::nullopt },
        { "over a section that may not move", 0, false, false, 0, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        TestSection dragged(QStringLiteral("dragged"));
        dragged.depthBelow = c.draggedChildDepth;
        TestSection target(QStringLiteral("target"), c.targetDraggable);
        target.sectionLevel = c.targetLevel;
        if (c.targetIsChildOfDragged)
            target.parent = dragged.identifier();
        else if (c.targetLevel > 0)
            target.parent = Quendle::Identifier("elsewhere");
        EXPECT_EQ(cellDropLevel(dragged, target, c.proposed), c.expected) << c.what;
    }
    TestSection itself(QStringLiteral("same"));
    EXPECT_EQ(cellDropLevel(itself, itself, 0), std::nullopt);
}
