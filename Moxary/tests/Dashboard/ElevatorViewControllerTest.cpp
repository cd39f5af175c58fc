/*
 * Tests ElevatorViewController, the section list shown beside a scroll area. A fixture lays out
 * three sections 1000 pixels apart in a 3000-pixel scrolling page and records what the controller
 * asks of its delegate. The frame lambda reads the fixture's frames when it is called, so SetUp
 * must fill them before calling update. The tests cover opening and closing, following the owner's
 * scroll position, dragging rows to reorder sections, and nesting one section under another.
 */
#include "TestSection.h"

#include <Moxary/Dashboard/Common/ElevatorListView.h>
#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using SortingKind = HeaderViewController::SortingKind;

namespace {

// Stores each delegate call in order so the tests can compare them. The index-based move always
// answers true. The nested move records the section's name, the target index and the parent.
struct Owner : ElevatorViewControllerDelegate
{
    std::vector<QString> selected;
    std::vector<std::pair<int, int>> moves;
    bool elevatorViewControllerMoveSection(int from, int to) override
    {
        moves.emplace_back(from, to);
        return true;
    }
    std::vector<std::tuple<QString, int, std::optional<Quendle::Identifier>>> nestedMoves;
    void elevatorViewControllerMoveSection(
        const SectionRepresenting& section, int index, const std::optional<Quendle::Identifier>& parent) override
    {
        nestedMoves.emplace_back(section.name(), index, parent);
    }
    void elevatorViewControllerDidSelectSection(const SectionRepresenting& section) override
    {
        selected.push_back(section.name());
    }
};

struct ElevatorFixture : ::testing::Test
{
    QWidget window;
    QScrollArea* content = new QScrollArea(&window);
    QWidget* tall = new QWidget;
    std::vector<SectionFrames> frames;
    TestSection first { "First" }, second { "Second" }, third { "Third" };
    Owner owner;
    // Declared after frames and owner so both exist when it is built. The lambda captures this and
    // copies frames on each call, so later changes to frames are seen.
    ElevatorViewController elevator { content, [this] { return std::optional(frames); }, 60 };

    void SetUp() override
    {
        // Set here and cleared in TearDown, so animated changes take effect at once within each
        // test only.
        Motion::setInstant(true);
        window.resize(600, 600);
        content->setGeometry(0, 0, 600, 600);
        // At 3000 pixels high the page can scroll to each of the three sections. setWidget below
        // gives the scroll area ownership of tall.
        tall->resize(580, 3000);
        content->setWidget(tall);
        // Section i gets a 40-high rect at y = i × 1000 and a 10-high rect ending at (i + 1) ×
        // 1000. For example, section 1 spans 1000 to 2000 in page coordinates.
        for (int i = 0; i < 3; ++i)
            frames.push_back({ QRectF(0, i * 1000, 500, 40), QRectF(0, i * 1000 + 990, 500, 10), {} });
        elevator.setDelegate(&owner);
        elevator.attach(&window);
        window.show();
        // The last argument is the owner's permission to drag, which TableDropsAskTheOwnerToMove
        // checks against the sorting.
        elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::sections), true);
    }
    void TearDown() override { Motion::setInstant(false); }
};

} // namespace

TEST_F(ElevatorFixture, OpensFromTheButtonAndJumpsToAClickedSection)
{
    // Closed, the list sits off to the left; after show its constant and its x are both 0.
    EXPECT_EQ(elevator.leftConstant(), -262);
    EXPECT_EQ(elevator.scrollViewHeightConstant(), 6 + 90 + 6 - 16);
    elevator.show();
    EXPECT_TRUE(elevator.isOpen());
    EXPECT_EQ(elevator.leftConstant(), 0);
    EXPECT_EQ(elevator.view()->x(), 0);

    // Separators and spacers take no click.
    elevator.didClickRow(0);
    EXPECT_TRUE(owner.selected.empty());
    EXPECT_TRUE(elevator.isOpen());

    // Row 0 is a spacer, so the three sections take rows 1 to 3 and row 2 is Second.
    const QRect secondRow = elevator.listView()->rowRect(2);
    QTest::mouseClick(elevator.listView(), Qt::LeftButton, {}, secondRow.center());
    EXPECT_EQ(owner.selected, (std::vector<QString> { "Second" }));
    // A click on a section row reports it to the delegate, closes the list and makes that section
    // the scrolled row.
    EXPECT_FALSE(elevator.isOpen());
    ASSERT_TRUE(elevator.scrolledRow());
    EXPECT_EQ(elevator.scrolledRow()->section, &second);
}

TEST_F(ElevatorFixture, FollowsTheOwnersScrolling)
{
    // 1500 lies inside the second section's span of 1000 to 2000, so it becomes the scrolled row
    // and its list row, 2, is marked.
    content->verticalScrollBar()->setValue(1500);
    ASSERT_TRUE(elevator.scrolledRow());
    EXPECT_EQ(elevator.scrolledRow()->section, &second);
    EXPECT_EQ(elevator.listView()->markedRow(), 2);
    // The same sorting with another permission keeps the mark; another sorting clears it.
    elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::sections), false);
    EXPECT_TRUE(elevator.scrolledRow());
    elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::name), false);
    EXPECT_FALSE(elevator.scrolledRow());
    EXPECT_EQ(elevator.leftConstant(), -132);

    // Scrolling closes a list opened from the button.
    elevator.show();
    // 2500 lies in the third section's span, so Third becomes the scrolled row while the list
    // closes.
    content->verticalScrollBar()->setValue(2500);
    EXPECT_FALSE(elevator.isOpen());
    EXPECT_EQ(elevator.scrolledRow()->section, &third);
}

TEST_F(ElevatorFixture, BesideAHeaderAndClosing)
{
    // Opened beside a header with these arguments, the list is expected at left 98, with the inner
    // scroll view 2 across and 54 down.
    elevator.show(40, 100);
    EXPECT_TRUE(elevator.isShownForSection());
    EXPECT_EQ(elevator.leftConstant(), 98);
    EXPECT_EQ(elevator.scrollViewLeftConstant(), 2);
    EXPECT_EQ(elevator.scrollViewTopConstant(), 54);
    EXPECT_TRUE(elevator.isOpen());

    // Escape closes it and is taken.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(elevator.isOpen());

    elevator.show(-30, 100);
    EXPECT_EQ(elevator.scrollViewTopConstant(), 14);
    // waitUntil runs the event loop until the list reports open. With a first argument of -30, its
    // own scroll bar is expected at 30, capped at the bar's maximum.
    ASSERT_TRUE(waitUntil([&] { return elevator.isOpen(); }));
    EXPECT_EQ(elevator.scrollView()->verticalScrollBar()->value(), std::min(30, elevator.scrollView()->verticalScrollBar()->maximum()));
    // A click outside the list closes it.
    QTest::mouseClick(tall, Qt::LeftButton, {}, QPoint(500, 300));
    EXPECT_FALSE(elevator.isOpen());

    // Runs only when MOXARY_GRAB_FOLDER is set. It resets the list, scrolls into the second
    // section and saves a picture of the open list.
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER")) {
        elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::sections), true);
        elevator.updatePosition(0);
        content->verticalScrollBar()->setValue(1500);
        elevator.show();
        window.grab().save(QString::fromLocal8Bit(folder) + "/elevator.png");
    }
}

TEST_F(ElevatorFixture, TableDropsAskTheOwnerToMove)
{
    // Dragging waits for the sections order and the owner's permission.
    elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::name), true);
    // Under name sorting, dragging stays off even with the owner's permission.
    EXPECT_FALSE(elevator.allowsDragging());
    elevator.update({ &first, &second, &third }, SortingKind(SortingKind::Kind::sections), true);
    ASSERT_TRUE(elevator.allowsDragging());
    // A drop without a drag begun by a row is refused.
    EXPECT_FALSE(elevator.acceptTableDrop(1));
    // Before this call no row drag has begun, so the drop above is refused. Here Third, section
    // index 2, starts the drag.
    elevator.beginSectionDrag(third);
    EXPECT_EQ(elevator.draggingSectionIndex(), 2);
    // Table row 1 is First's row, just behind the leading spacer, so the owner is asked to move
    // section 2 to index 0.
    EXPECT_TRUE(elevator.acceptTableDrop(1));
    EXPECT_EQ(owner.moves, (std::vector<std::pair<int, int>> { { 2, 0 } }));
    // Back onto its own place: nothing to ask.
    EXPECT_TRUE(elevator.acceptTableDrop(3));
    // Row 3 is just under the dragged section's own row 2, so its place would not change: the drop
    // is accepted, but moves still holds one entry.
    EXPECT_EQ(owner.moves.size(), 1u);
    elevator.endSectionDrag();
    EXPECT_FALSE(elevator.draggingSectionIndex());
    // The lower half of a row drops below it.
    const QRect row = elevator.listView()->rowRect(2);
    // Two pixels into the row drops at row 2; two pixels above its bottom drops at row 3.
    EXPECT_EQ(elevator.listView()->dropRow(row.top() + 2), 2);
    EXPECT_EQ(elevator.listView()->dropRow(row.bottom() - 2), 3);
}

// Builds its own window and sections because it needs a default section and one nested under A.
TEST(ElevatorNesting, DropsOntoSectionRowsNestOrMove)
{
    Motion::setInstant(true);
    QWidget window;
    auto* content = new QScrollArea(&window);
    window.resize(600, 600);
    content->setGeometry(0, 0, 600, 600);
    using Owner = SectionRepresenting::Owner;
    TestSection none("No Section", false, Owner::dashboard), a("A", true, Owner::dashboard), a1("A1", true, Owner::dashboard),
        b("B", true, Owner::dashboard);
    none.isDefaultSection = true;
    // A1 is placed under A, one level deep, so the list has a nested row.
    a1.parent = a.identifier();
    a1.sectionLevel = 1;
    ::Owner owner;
    ElevatorViewController elevator(content, {}, 60, true);
    elevator.setDelegate(&owner);
    elevator.attach(&window);
    window.show();
    elevator.update({ &none, &a, &a1, &b }, SortingKind(SortingKind::Kind::sections), true);
    elevator.show();
    ElevatorListView* list = elevator.listView();
    elevator.beginSectionDrag(b);

    QMimeData data;
    // The drag carries B's name under the controller's pasteboard type.
    data.setData(ElevatorViewController::pasteboardType(), "B");
    // Sends an enter event and then a move event at the point, and reports whether the list
    // accepted the move.
    const auto dragTo = [&](QPoint at) {
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list, &move);
        return move.isAccepted();
    };
    const auto dropAt = [&](QPoint at) {
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list, &drop);
        return drop.isAccepted();
    };
    // Rows: spacer, No Section, separator, A, A1, B, spacer. Over A's lower half, one level in.
    const QRect rowA = list->rowRect(3);
    const QPoint nested(12 + 12 + 4, rowA.bottom() - 3);
    EXPECT_TRUE(dragTo(nested));
    // While hovering there, the pending parent is A and A's row, 3, is highlighted.
    EXPECT_EQ(elevator.toSectionParentIdentifier(), a.identifier());
    EXPECT_EQ(list->parentHighlightRow(), 3);
    EXPECT_TRUE(dropAt(nested));
    ASSERT_EQ(owner.nestedMoves.size(), 1u);
    // The dropped section B is asked to go to index 0 under A.
    EXPECT_EQ(owner.nestedMoves[0], std::make_tuple(QStringLiteral("B"), 0, std::optional(a.identifier())));
    // Over its own row: not a target.
    EXPECT_FALSE(dragTo(list->rowRect(5).center()));
    // Row 5 is B's own row, so the move is refused and the pending parent is cleared.
    EXPECT_FALSE(elevator.toSectionParentIdentifier());
    // Turned off by hand because this test has no fixture TearDown.
    elevator.endSectionDrag();
    Motion::setInstant(false);
}
