/*
 * Checks hover-driven focus in FocusView and row selection in FocusOutlineView, moving the pointer
 * through the window handle so that events arrive as the window system sends them. The Hover tests
 * park the pointer at (190, 190), outside the view, so each test starts unfocused. They cover
 * repeated values, children and covering siblings, mouse-transparent views, delayed focus under
 * Motion, rebuilding the state from the pointer, unhiding, and deletion while a rest is pending.
 * The Outline tests check that hovering selects the row under the pointer, that a click is
 * reported without selecting, and that re-sorting the model reselects from the pointer.
 */
#include <Moxary/Views/Controls/FocusOutlineView.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/Motion.h>

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A shown window of 200 × 200 with a focus view at (20, 20, 100, 100). Moves go through the window
// system, as the pointer's would.
struct Hover : ::testing::Test
{
    void SetUp() override
    {
        window.resize(200, 200);
        view = new FocusView(&window);
        view->setGeometry(20, 20, 100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // (190, 190) lies outside the view's 20–120 square.
        moveTo({ 190, 190 });
    }

    void moveTo(QPoint point) { QTest::mouseMove(window.windowHandle(), point); }

    QWidget window;
    FocusView* view = nullptr;
};

} // namespace

TEST_F(Hover, SettingTheSameValueTellsNobody)
{
    // Setting false on an unfocused view, or true twice, emits only for the one real change.
    QSignalSpy changes(view, &FocusView::focusChanged);
    view->setFocused(false);
    EXPECT_EQ(changes.count(), 0);
    view->setFocused(true);
    view->setFocused(true);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(Hover, PointerInsideFocusesAndLeavingUnfocuses)
{
    QSignalSpy changes(view, &FocusView::focusChanged);
    moveTo({ 60, 60 });
    EXPECT_TRUE(view->isFocused());
    // A move that stays inside the view emits nothing, so the count stays at two over the whole
    // test.
    moveTo({ 70, 60 });
    moveTo({ 150, 60 });
    EXPECT_FALSE(view->isFocused());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}

TEST_F(Hover, ChildrenInsideKeepTheFocus)
{
    // The child covers window points 30 to 70; the pointer at (40, 40) is over the child, yet the
    // view stays focused.
    auto* child = new QWidget(view);
    child->setGeometry(10, 10, 40, 40);
    child->show();
    moveTo({ 40, 40 });
    EXPECT_TRUE(view->isFocused());
}

TEST_F(Hover, SiblingOnTopTakesTheFocusUnlessTheViewCatchesItBehind)
{
    auto* cover = new QWidget(&window);
    // The cover sits inside the view's bounds and is raised above it, so it takes the hits at (70,
    // 70).
    cover->setGeometry(60, 60, 40, 40);
    cover->show();
    cover->raise();
    moveTo({ 30, 30 });
    ASSERT_TRUE(view->isFocused());
    moveTo({ 70, 70 });
    EXPECT_FALSE(view->isFocused());

    moveTo({ 30, 30 });
    // Once this is set, the pointer over the cover still focuses the view beneath it.
    view->setCatchesFocusWhenBehind(true);
    moveTo({ 75, 75 });
    EXPECT_TRUE(view->isFocused());
}

TEST_F(Hover, ViewTransparentToTheMouseCountsAsInsideItsHitAncestor)
{
    auto* inner = new FocusView(view);
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The inner view is mouse-transparent, so the hit lands on the outer view, and the inner view
    // counts as under the pointer through it.
    inner->setGeometry(0, 0, 50, 50);
    inner->show();
    moveTo({ 30, 30 });
    EXPECT_TRUE(inner->isFocused());
}

TEST_F(Hover, DelayedFocusWaitsForTheRestAndLeavingCancelsIt)
{
    // A real rest: the moves of the test turn the event loop, which would end an instant one.
    Motion::setInstant(false);
    // With a 1000 ms rest, the moves inside only make focus pending.
    view->setFocusDelay(1000);
    QSignalSpy changes(view, &FocusView::focusChanged);
    moveTo({ 40, 40 });
    moveTo({ 45, 45 });
    EXPECT_FALSE(view->isFocused());
    EXPECT_TRUE(view->isFocusPending());
    moveTo({ 150, 150 });
    EXPECT_FALSE(view->isFocusPending()) << "leaving must cancel the rest";
    // Once instant mode is back, re-entering focuses without any explicit wait.
    Motion::setInstant(true);
    EXPECT_EQ(changes.count(), 0);

    moveTo({ 40, 40 });
    EXPECT_TRUE(view->isFocused()) << "an instant rest ends on the next turn of the event loop";
}

TEST_F(Hover, ZeroRestStillWaitsForTheEventLoop)
{
    view->setFocusDelay(0);
    moveTo({ 40, 40 });
    // Focus is cleared by hand while the pointer is still inside; the rebuild then schedules focus
    // instead of applying it, even with a zero delay.
    view->setFocused(false);
    view->updateTrackingAreas();
    EXPECT_FALSE(view->isFocused());
    EXPECT_TRUE(view->isFocusPending());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isFocused());
}

TEST_F(Hover, RebuildTakesTheStateFromThePointer)
{
    // The pointer is outside, so the rebuild overrides the focus set by hand.
    moveTo({ 150, 150 });
    view->setFocused(true);
    view->updateTrackingAreas();
    EXPECT_FALSE(view->isFocused());

    FocusView detached;
    detached.setFocused(true);
    detached.updateTrackingAreas();
    EXPECT_FALSE(detached.isFocused())
        << "a view outside any shown window is never under the pointer";
    // A second rebuild of the never-shown view stays unfocused as well.
    detached.updateTrackingAreas();
    EXPECT_FALSE(detached.isFocused());
}

TEST_F(Hover, UnhidingUnderThePointerFocusesAtOnce)
{
    moveTo({ 40, 40 });
    // Hiding drops focus, and a second hide emits nothing.
    view->hide();
    EXPECT_FALSE(view->isFocused());
    QSignalSpy changes(view, &FocusView::focusChanged);
    view->hide();
    EXPECT_EQ(changes.count(), 0);
    // Showing the view again under the pointer focuses it without any move.
    view->show();
    EXPECT_TRUE(view->isFocused());
}

TEST_F(Hover, PendingRestDiesWithTheView)
{
    view->setFocusDelay(0);
    bool told = false;
    QObject::connect(view, &FocusView::focusChanged, [&told](bool) { told = true; });
    moveTo({ 40, 40 });
    view->setFocused(false);
    told = false;
    // This leaves a rest pending; after delete, processing events must not run the handler that
    // writes to the local told.
    view->updateTrackingAreas();
    ASSERT_TRUE(view->isFocusPending());
    delete view;
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

namespace {

// An outline of three rows in a shown window; moves go through the window system.
struct Outline : ::testing::Test
{
    void SetUp() override
    {
        // Three rows, unsorted, so sorting them later changes their order.
        for (const char* name : { "Colors", "Text styles", "Components" })
            model.appendRow(new QStandardItem(QString::fromLatin1(name)));
        view = new FocusOutlineView(&window);
        view->setModel(&model);
        view->setHeaderHidden(true);
        view->setGeometry(0, 0, 200, 200);
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint centreOfRow(int row) const
    {
        // Rows are measured in viewport coordinates, but moves go to the window, so the centre is
        // mapped across.
        return view->viewport()->mapTo(&window, view->visualRect(model.index(row, 0)).center());
    }
    int selectedRow() const
    {
        const auto rows = view->selectionModel()->selectedRows();
        // Gives -1 when no row or more than one row is selected.
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    void moveTo(QPoint point) { QTest::mouseMove(window.windowHandle(), point); }

    QWidget window;
    QStandardItemModel model;
    FocusOutlineView* view = nullptr;
};

} // namespace

TEST_F(Outline, RowUnderThePointerIsSelectedUnlessRefusedOrEmpty)
{
    moveTo(centreOfRow(1));
    EXPECT_EQ(selectedRow(), 1);
    // y 180 lies below the three rows.
    moveTo({ 100, 180 });
    EXPECT_EQ(selectedRow(), 1) << "empty space below the rows changes nothing";
    // Row 2 is refused, so hovering it leaves row 1 selected.
    view->setShouldSelect([](const QModelIndex& index) { return index.row() != 2; });
    moveTo(centreOfRow(2));
    EXPECT_EQ(selectedRow(), 1) << "a refused row changes nothing";
    moveTo(centreOfRow(0));
    EXPECT_EQ(selectedRow(), 0);
}

TEST_F(Outline, ClicksAreReportedInsteadOfSelecting)
{
    QSignalSpy clicks(view, &FocusOutlineView::rowClicked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, 180));
    EXPECT_EQ(clicks.count(), 0) << "empty space";
    // Clicks go straight to the viewport, so the row centre needs no mapping.
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(2, 0)).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(selectedRow(), -1) << "the click itself selects nothing";
}

TEST_F(Outline, ReloadSelectsTheRowUnderThePointerAgain)
{
    moveTo(centreOfRow(1));
    // The selection is cleared first, so any reselection after the sort has to come from the
    // pointer, which still rests on the centre of row 1.
    view->selectionModel()->clearSelection();
    model.sort(0); // Colors, Components, Text styles: a layout change
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(model.item(1)->text(), QStringLiteral("Components"));
}
