/*
 * Exercises CollectionViewBase with CollectionFlowLayout and with a layout of its own. The tests
 * cover frame arithmetic, cell reuse while scrolling, supplementary and decoration views, mouse,
 * rubber-band and keyboard selection, selection modes, reloads, drop targets, drags, hover,
 * emphasis, full visibility and horizontal scrolling. Most tests use a fixture that shows a 400 ×
 * 300 grid of the 100 cards from Source. In that fixture, Delegate counts presses, swallows keys
 * on request and records drop targets. Tests drive the view with QTest events or sent drag events,
 * then call layoutIfNeeded before reading cell geometry.
 */
#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewSelectionRectIndicator.h>
#include <Moxary/Views/Collection/DraggedItemPlaceholderView.h>

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A card as the features build them: a real button and a field inside the cell.
class CardCell : public CollectionViewCell
{
public:
    // Gives each card a real button and line edit, so tests can check that clicks on the button
    // and focus in the field belong to those widgets, not to the view.
    CardCell()
    {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Open"), this);
        field = new QLineEdit(this);
        layout->addWidget(button);
        layout->addWidget(field);
    }

    // Counts prepareForReuse calls; tests read a rise as proof that the cell went back through the
    // reuse pool.
    void prepareForReuse() override { ++reuses; }
    // Counts updateEmphasis calls, so the emphasis test can see which changes reach the cells.
    void updateEmphasis() override { ++emphasisUpdates; }

    QPushButton* button;
    QLineEdit* field;
    int reuses = 0;
    int emphasisUpdates = 0;
};

class HeaderCell : public CollectionViewCell
{
};

class Source : public CollectionViewDataSource
{
public:
    // Holds one entry per section with its item count. The default is one section of 100 items,
    // and tests reassign it before reloadData.
    std::vector<int> counts { 100 };

    int numberOfSections(const CollectionViewBase&) const override { return int(counts.size()); }
    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        return counts[size_t(section)];
    }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        return view.dequeueCell(QStringLiteral("card"), path);
    }
};

// Records what the view asks of it. swallowKeys is what keyPressed returns, and the keyboard test
// shows that true stops the view acting on the key. allowed is what validateDrop returns, and
// Qt::IgnoreAction makes the view refuse the drag.
class Delegate : public CollectionViewDelegate
{
public:
    bool swallowKeys = false;
    int mousePresses = 0;
    Qt::DropAction allowed = Qt::MoveAction;
    std::vector<DropTarget> validated;
    std::vector<DropTarget> dropped;
    QString droppedText;

    bool keyPressed(CollectionViewBase&, QKeyEvent*) override { return swallowKeys; }
    void mousePressed(CollectionViewBase&, QMouseEvent*) override { ++mousePresses; }
    QMimeData* mimeDataForItems(CollectionViewBase&, const std::vector<IndexPath>& paths) override
    {
        auto* data = new QMimeData;
        // The text is the number of dragged paths, so dragging two selected items gives "2".
        data->setText(QString::number(paths.size()));
        return data;
    }
    Qt::DropAction validateDrop(CollectionViewBase&, const QMimeData*, DropTarget& target) override
    {
        validated.push_back(target);
        return allowed;
    }
    bool acceptDrop(CollectionViewBase&, const QMimeData* data, const DropTarget& target,
        Qt::DropAction) override
    {
        dropped.push_back(target);
        // Keeps the text so the drop test can check that the dragged data itself reached
        // acceptDrop.
        droppedText = data->text();
        return true;
    }
};

// A 400 × 300 viewport of 100 × 80 cards without gaps: four columns, so item i sits at
// (100 × (i mod 4), 80 × (i div 4)).
struct CollectionFixture : ::testing::Test
{
    CollectionFixture()
    {
        view.registerCell(QStringLiteral("card"), [] { return new CardCell; });
        auto flow = std::make_unique<CollectionFlowLayout>();
        flow->setItemSize({ 100, 80 });
        // Keeps a raw pointer before ownership moves into the view, so tests can change item size,
        // spacing and insets afterwards.
        layout = flow.get();
        view.setCollectionLayout(std::move(flow));
        // Without the vertical scroll bar the viewport stays 400 wide and four 100-pixel columns
        // fit.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setDataSource(&source);
        view.setDelegate(&delegate);
        view.resize(400, 300);
        view.show();
        // Makes the first 16 cards live before any test reads them.
        view.layoutIfNeeded();
    }

    // Needs a live cell, since cellForItem gives nullptr for items off screen, as the reuse test
    // shows.
    QPoint centreOf(IndexPath path) const { return view.cellForItem(path)->geometry().center(); }
    CardCell* card(IndexPath path) const { return static_cast<CardCell*>(view.cellForItem(path)); }
    void scrollTo(int y)
    {
        view.verticalScrollBar()->setValue(y);
        // Places the cells for the new offset before the test reads their geometry.
        view.layoutIfNeeded();
    }

    // Source and delegate are declared before the view, so they are built first and destroyed
    // after it, while the view holds pointers to them.
    Source source;
    Delegate delegate;
    CollectionViewBase view;
    CollectionFlowLayout* layout = nullptr;
};

// Builds section-0 paths in the given order. Tests list them in ascending item order, the order
// they expect from selectedIndexPaths.
std::vector<IndexPath> paths(std::initializer_list<int> items)
{
    std::vector<IndexPath> result;
    for (int item : items)
        result.push_back({ 0, item });
    return result;
}

} // namespace

TEST(CollectionFlowLayout, FramesFollowTheColumnArithmeticAndTouchingElementsCount)
{
    Source source;
    source.counts = { 5, 0, 3 };
    CollectionViewBase view;
    view.registerCell(QStringLiteral("card"), [] { return new CardCell; });
    auto owned = std::make_unique<CollectionFlowLayout>();
    CollectionFlowLayout& flow = *owned;
    flow.setItemSize({ 50, 40 });
    flow.setSpacing(10, 6);
    flow.setInsets(QMarginsF(12, 8, 12, 20));
    flow.setHeaderHeight(30);
    view.setCollectionLayout(std::move(owned));
    view.setDataSource(&source);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 100);
    view.show();
    view.layoutIfNeeded();

    // (200 − 24 + 10) ÷ 60 = 3 columns.
    EXPECT_EQ(flow.columnCount(), 3);
    struct Case
    {
        IndexPath path;
        QRectF frame;
    };
    // Worked: item 0 sits below the top inset and its header, at 8 + 30 = 38. Item 2 is two
    // columns in, at 12 + 2 × 60 = 132. Item 3 starts row two at 38 + 40 + 6 = 84. Section 0 ends
    // at 124, section 1's header takes 124 to 154 and section 2's header 154 to 184.
    const Case cases[] = {
        { { 0, 0 }, { 12, 38, 50, 40 } },
        { { 0, 2 }, { 132, 38, 50, 40 } },
        { { 0, 3 }, { 12, 84, 50, 40 } },
        // Section 1 is empty: its header follows section 0's last row; section 2 follows that.
        { { 2, 0 }, { 12, 124 + 30 + 30, 50, 40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.section << "." << c.path.item);
        // Asserts the item exists before its frame is read from the optional.
        ASSERT_TRUE(flow.attributesForItem(c.path));
        EXPECT_EQ(flow.attributesForItem(c.path)->frame, c.frame);
    }
    // Item 5 is past section 0's five items and section 3 past the three sections, so both give no
    // attributes.
    EXPECT_FALSE(flow.attributesForItem({ 0, 5 }));
    EXPECT_FALSE(flow.attributesForItem({ 3, 0 }));
    // Section 2's single row ends at 184 + 40, and the bottom inset adds 20.
    EXPECT_EQ(flow.contentSize().height(), 184 + 40 + 20);
    ASSERT_TRUE(flow.attributesForSupplementary(CollectionElementKind::sectionHeader, { 1, 0 }));
    // The header spans the whole view width, with no side insets.
    EXPECT_EQ(
        flow.attributesForSupplementary(CollectionElementKind::sectionHeader, { 1, 0 })->frame,
        QRectF(0, 124, 200, 30));

    // A rectangle whose top edge touches the first row's bottom still returns that row.
    std::vector<IndexPath> items;
    // The band from 78 to 80 meets row one's bottom edge at 38 + 40 = 78. Only items are kept,
    // since other categories can be returned too.
    for (const auto& a : flow.attributesInRect(QRectF(0, 78, 200, 2))) {
        if (a.category == CollectionElementCategory::item)
            items.push_back(a.indexPath);
    }
    EXPECT_EQ(items, paths({ 0, 1, 2 }));
}

TEST_F(CollectionFixture, OnlyTheVisibleCellsAreLiveAndScrollingReusesThem)
{
    // Rows 0 to 3 meet a 300-pixel viewport (the fourth row starts at 240).
    EXPECT_EQ(view.liveElementCount(), 16);
    EXPECT_NE(view.cellForItem({ 0, 15 }), nullptr);
    EXPECT_EQ(view.cellForItem({ 0, 16 }), nullptr);
    const int made = view.madeCellCount();
    // One cell was made per live item on the first layout.
    EXPECT_EQ(made, 16);
    auto* first = card({ 0, 0 });

    // Scrolls in 120-pixel steps to the end. At each stop every visible cell must sit at its
    // layout frame shifted up by the scroll offset.
    for (int y = 0; y <= view.verticalScrollBar()->maximum(); y += 120) {
        scrollTo(y);
        for (auto* cell : view.visibleCells()) {
            EXPECT_TRUE(cell->isVisible());
            EXPECT_EQ(cell->geometry().topLeft(),
                layout->attributesForItem(cell->indexPath())->frame.topLeft().toPoint()
                    - QPoint(0, y));
        }
    }
    // Scrolling through 100 items made at most one spare row of cells.
    EXPECT_LE(view.madeCellCount(), made + 4);
    EXPECT_EQ(view.cellForItem({ 0, 0 }), nullptr);
    // The first cell was either hidden in the pool or bound to another item.
    EXPECT_TRUE(first->isHidden() || first->indexPath() != (IndexPath { 0, 0 }));
    EXPECT_GT(first->reuses, 0);
    EXPECT_NE(view.cellForItem({ 0, 99 }), nullptr);
}

TEST_F(CollectionFixture, SupplementaryAndDecorationElementsComeFromTheirKinds)
{
    // Registers the header and placeholder views under their element kinds, which is how the
    // layout's elements are matched to views.
    view.registerCell(CollectionElementKind::sectionHeader, [] { return new HeaderCell; });
    view.registerCell(CollectionElementKind::draggedItemPlaceholder,
        [] { return new DraggedItemPlaceholderView; });
    layout->setHeaderHeight(24);
    // Gives item 1 a dragged-item placeholder decoration; every other item gets an empty kind.
    layout->setDecorationProvider([](const IndexPath& path) {
        return path.item == 1 ? CollectionElementKind::draggedItemPlaceholder : QString();
    });
    view.layoutIfNeeded();

    auto* header = view.supplementaryView(CollectionElementKind::sectionHeader, { 0, 0 });
    ASSERT_NE(header, nullptr);
    // The 24-pixel header spans the viewport's full 400-pixel width at the top.
    EXPECT_EQ(header->geometry(), QRect(0, 0, 400, 24));
    auto* placeholder = view.viewport()->findChild<DraggedItemPlaceholderView*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->category(), CollectionElementCategory::decoration);
    EXPECT_EQ(placeholder->geometry(), view.cellForItem({ 0, 1 })->geometry());
    // The placeholder lies under its item and lets the mouse through.
    EXPECT_EQ(
        view.viewport()->childAt(centreOf({ 0, 1 }) + QPoint(30, 30)), view.cellForItem({ 0, 1 }));
    EXPECT_TRUE(placeholder->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(CollectionFixture, MouseSelectsTogglesExtendsAndClearsAndTellsTheDelegateAfterwards)
{
    // Counts selectionChanged across the test. The six changes are: select 5, add 7, remove 5, the
    // shift range, narrow to 9, and clear; the button click changes nothing.
    QSignalSpy changes(&view, &CollectionViewBase::selectionChanged);
    auto* vp = view.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, centreOf({ 0, 5 }));
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 5 }));
    EXPECT_TRUE(view.cellForItem({ 0, 5 })->isSelected());
    // The delegate hears the press as well as the selection change.
    EXPECT_EQ(delegate.mousePresses, 1);

    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centreOf({ 0, 7 }));
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 5, 7 }));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centreOf({ 0, 5 }));
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 7 }));
    EXPECT_FALSE(view.cellForItem({ 0, 5 })->isSelected());

    // The anchor is the last item clicked, even one that the click deselected.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, centreOf({ 0, 10 }));
    // With the anchor at 5, shift replaces {7} with 5 to 10 in item order.
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 5, 6, 7, 8, 9, 10 }));

    // A click on a selected item narrows the selection on release.
    QTest::mouseClick(vp, Qt::LeftButton, {}, centreOf({ 0, 9 }));
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 9 }));

    // A click on the cell's own button is the button's, not a selection.
    QTest::mouseClick(card({ 0, 2 })->button, Qt::LeftButton);
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 9 }));

    // With no insets and a 450-wide view, four columns still fit (a fifth would need 500). So x =
    // 430 hits no item and the click clears the selection.
    layout->setInsets(QMarginsF(0, 0, 0, 0));
    view.resize(450, 300);
    view.layoutIfNeeded();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(430, 10));
    EXPECT_TRUE(view.selectedIndexPaths().empty());
    EXPECT_EQ(changes.count(), 6);
}

TEST_F(CollectionFixture, RubberBandSelectsTheItemsItMeets)
{
    // With 20-pixel gaps in a 480-wide view, four columns fit (4 × 100 + 3 × 20 = 460). Items sit
    // at x 0, 120, 240 and 360, and rows at y 0 and 100.
    layout->setSpacing(20, 20);
    view.resize(480, 300);
    view.layoutIfNeeded();
    auto* vp = view.viewport();
    // Start in the gap right of item 0 and drag down over items 1 and 5.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(110, 10));
    QTest::mouseMove(vp, QPoint(150, 120));
    // The band spans press to pointer, 110 to 150 across and 10 to 120 down. It meets item 1 (120
    // to 220 × 0 to 80) and item 5 (120 to 220 × 100 to 180).
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 1, 5 }));
    auto* band = vp->findChild<CollectionViewSelectionRectIndicator*>();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry(), QRect(110, 10, 40, 110));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(150, 120));
    // Releasing hides the band and keeps what it selected.
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 1, 5 }));
}

TEST_F(CollectionFixture, KeyboardMovesExtendAndScrollAndTheDelegateMayTakeKeys)
{
    view.setFocus();
    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<IndexPath> selection;
    };
    // Shift-down from 3 ranges from the anchor 3 to 7, one row below, covering every item between
    // in item order.
    const Step steps[] = {
        { Qt::Key_Right, {}, paths({ 0 }) }, // nothing selected yet: the first item
        { Qt::Key_Right, {}, paths({ 1 }) },
        { Qt::Key_Down, {}, paths({ 5 }) },
        { Qt::Key_Left, {}, paths({ 4 }) },
        { Qt::Key_Left, {}, paths({ 3 }) }, // wraps to the end of the row above
        { Qt::Key_Up, {}, paths({ 3 }) }, // top row: stays
        { Qt::Key_Down, Qt::ShiftModifier, paths({ 3, 4, 5, 6, 7 }) },
        { Qt::Key_End, {}, paths({ 99 }) },
        { Qt::Key_Home, {}, paths({ 0 }) },
    };
    for (const auto& step : steps) {
        // Names the key and modifiers in the failure trace.
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers.toInt()).toString().toStdString());
        QTest::keyClick(&view, Qt::Key(step.key), step.modifiers);
        EXPECT_EQ(view.selectedIndexPaths(), step.selection);
    }
    // End from 0 selects 99 and must scroll it fully into view.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_TRUE(view.isAnyItemFullyVisible(paths({ 99 })));
    EXPECT_TRUE(view.cellForItem({ 0, 99 })->isSelected());

    // With the delegate taking keys, Home leaves 99 selected.
    delegate.swallowKeys = true;
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 99 }));

    delegate.swallowKeys = false;
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all 100 items.
    EXPECT_EQ(view.selectedIndexPaths().size(), 100u);
}

TEST_F(CollectionFixture, SingleAndNoSelectionModesLimitTheSelection)
{
    // In single mode a shift-click selects only the clicked item, and selectAll keeps the one
    // selection. Switching to none clears it, and later clicks select nothing.
    view.setSelectionMode(CollectionViewBase::SelectionMode::single);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf({ 0, 1 }));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf({ 0, 3 }));
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 3 }));
    view.selectAll();
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 3 }));
    view.setSelectionMode(CollectionViewBase::SelectionMode::none);
    EXPECT_TRUE(view.selectedIndexPaths().empty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf({ 0, 1 }));
    EXPECT_TRUE(view.selectedIndexPaths().empty());
}

TEST_F(CollectionFixture, ReloadKeepsOnlyTheSelectionThatStillExists)
{
    // Paths that do not exist are dropped as they are set: item 120 is past 100, and section 3 is
    // past the one section.
    view.setSelectedIndexPaths({ { 0, 2 }, { 0, 50 }, { 0, 120 }, { 3, 0 } });
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 2, 50 }));
    source.counts = { 10 };
    view.reloadData();
    view.layoutIfNeeded();
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 2 }));
    // Ten items make three rows, 240 pixels tall, all within the 300-pixel viewport. So every item
    // is live and nothing scrolls.
    EXPECT_EQ(view.liveElementCount(), 10);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(CollectionFixture, DropsLandOnItemsOrBetweenThemAndTheDelegateDecides)
{
    using Position = CollectionViewDelegate::DropTarget::Position;
    // Twenty-pixel gaps across leave three columns in 400 pixels (3 × 100 + 2 × 20 = 340; four
    // would need 460).
    layout->setSpacing(20, 0);
    view.layoutIfNeeded(); // columns at 0, 120, 240
    QMimeData data;
    data.setText(QStringLiteral("from elsewhere"));
    auto* vp = view.viewport();
    struct Case
    {
        QPoint point;
        CollectionViewDelegate::DropTarget target;
    };
    // (350, 100) lies in row 1, right of item 5 at 240 to 340, so the drop goes before item 6, the
    // first of the next row.
    const Case cases[] = {
        { QPoint(50, 40), { { 0, 0 }, Position::on } },
        { QPoint(110, 40), { { 0, 1 }, Position::before } }, // in the gap, nearer item 1's centre
        { QPoint(350, 100), { { 0, 6 }, Position::before } }, // after the row's last item
    };
    for (const auto& c : cases) {
        // Each case enters afresh. The enter alone sets the drop target, and the drop passes that
        // target to acceptDrop and clears it.
        QDragEnterEvent enter(c.point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &enter);
        EXPECT_TRUE(enter.isAccepted());
        ASSERT_TRUE(view.dropTarget());
        EXPECT_EQ(*view.dropTarget(), c.target);
        QDropEvent drop(c.point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &drop);
        EXPECT_TRUE(drop.isAccepted());
        ASSERT_FALSE(delegate.dropped.empty());
        EXPECT_EQ(delegate.dropped.back(), c.target);
        EXPECT_FALSE(view.dropTarget());
    }
    EXPECT_EQ(delegate.droppedText, QStringLiteral("from elsewhere"));

    // Once validateDrop answers Qt::IgnoreAction, the enter is refused, no target is set and the
    // drop never reaches acceptDrop.
    delegate.allowed = Qt::IgnoreAction;
    const size_t drops = delegate.dropped.size();
    QDragEnterEvent refused(QPoint(50, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(view.dropTarget());
    QDropEvent drop(QPoint(50, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &drop);
    EXPECT_EQ(delegate.dropped.size(), drops);
}

TEST_F(CollectionFixture, DraggingASelectedItemDragsTheWholeSelection)
{
    QString draggedText;
    // Replaces running the drag with a lambda that reads the data and reports a move, so no real
    // drag loop runs.
    view.setDragExecutor([&](QDrag& drag) {
        draggedText = drag.mimeData()->text();
        return Qt::MoveAction;
    });
    QSignalSpy finished(&view, &CollectionViewBase::dragFinished);
    view.setSelectedIndexPaths({ { 0, 1 }, { 0, 2 } });
    auto* vp = view.viewport();
    const QPoint start = centreOf({ 0, 2 });
    // Pressing on a selected item and moving past the drag distance starts a drag of both selected
    // items.
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    QTest::mouseMove(vp, start + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, start + QPoint(20, 0));
    EXPECT_EQ(draggedText, QStringLiteral("2"));
    ASSERT_EQ(finished.count(), 1);
    // The second argument of dragFinished carries the action the executor returned.
    EXPECT_EQ(finished.at(0).at(1).value<Qt::DropAction>(), Qt::MoveAction);
    // A drag is not a click: the selection stays whole.
    EXPECT_EQ(view.selectedIndexPaths(), paths({ 1, 2 }));
}

TEST_F(CollectionFixture, HoverFollowsTheMouseAndLeavesWithIt)
{
    // hoveredItemChanged carries an optional path; the last one here is item 6.
    QSignalSpy hovered(&view, &CollectionViewBase::hoveredItemChanged);
    auto* vp = view.viewport();
    QTest::mouseMove(vp, centreOf({ 0, 0 }));
    EXPECT_TRUE(view.cellForItem({ 0, 0 })->isHovered());
    QTest::mouseMove(vp, centreOf({ 0, 6 }));
    EXPECT_FALSE(view.cellForItem({ 0, 0 })->isHovered());
    EXPECT_TRUE(view.cellForItem({ 0, 6 })->isHovered());
    // Moving onto the button inside the hovered card keeps the card hovered.
    QTest::mouseMove(card({ 0, 6 })->button, QPoint(2, 2));
    EXPECT_TRUE(view.cellForItem({ 0, 6 })->isHovered());
    ASSERT_GE(hovered.count(), 2);
    EXPECT_EQ(hovered.last().at(0).value<std::optional<IndexPath>>(), (IndexPath { 0, 6 }));
}

TEST_F(CollectionFixture, EmphasisFollowsTheKeyboardFocusAndReachesVisibleItemsOnChange)
{
    // A second window, shown now, becomes active later to take the emphasis away.
    QWidget other;
    other.show();
    view.activateWindow();
    // The view's window is made active first, since emphasis follows the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QSignalSpy emphasis(&view, &CollectionViewBase::emphasisChanged);
    view.setFocus();
    EXPECT_TRUE(view.isEmphasized());
    // Gaining emphasis updated the card once.
    EXPECT_EQ(card({ 0, 0 })->emphasisUpdates, 1);

    // A field inside a cell with the focus is not the collection view having it.
    card({ 0, 0 })->field->setFocus();
    EXPECT_FALSE(view.isEmphasized());
    view.setFocus();
    EXPECT_TRUE(view.isEmphasized());

    // Another window becoming active turns emphasis off.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(view.isEmphasized());
    // Four changes: on with the focus, off for the field, on again, and off for the other window.
    EXPECT_EQ(emphasis.count(), 4);
    // Recomputing without a change tells no item.
    const int updates = card({ 0, 1 })->emphasisUpdates;
    view.reloadEmphasized();
    EXPECT_EQ(card({ 0, 1 })->emphasisUpdates, updates);
}

TEST_F(CollectionFixture, FullVisibilityFailsForAnItemCutByOnePixel)
{
    // One pixel of scroll cuts row 0 (now −1 to 79), while row 1, at 79 to 159, lies wholly inside
    // the 300-pixel viewport.
    scrollTo(1);
    EXPECT_FALSE(view.isAnyItemFullyVisible(paths({ 0, 1, 2, 3 }))) << "row 0 is cut at the top";
    EXPECT_TRUE(view.isAnyItemFullyVisible(paths({ 0, 4 })));
    EXPECT_FALSE(view.isAnyItemFullyVisible(paths({ 90 }))) << "not live";
    // An empty list has no item to be fully visible.
    EXPECT_FALSE(view.isAnyItemFullyVisible({}));
}

TEST_F(CollectionFixture, AHorizontallyScrollableViewKeepsItsContentWidth)
{
    // A 500-wide item is wider than the 400-pixel viewport.
    layout->setItemSize({ 500, 80 });
    view.layoutIfNeeded();
    // When not horizontally scrollable, the view offers no horizontal range.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    view.setHorizontallyScrollable(true);
    view.layoutIfNeeded();
    // When scrollable, the content keeps the item's 500 pixels: 500 − 400 = 100.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 100);
    view.horizontalScrollBar()->setValue(100);
    view.layoutIfNeeded();
    // Scrolled fully right, the cell starts 100 pixels left of the viewport.
    EXPECT_EQ(view.cellForItem({ 0, 0 })->geometry().left(), -100);
}

TEST(CollectionViewBase, AFocusedViewCanBeDestroyed)
{
    Source source;
    auto view = std::make_unique<CollectionViewBase>();
    view->registerCell(QStringLiteral("card"), [] { return new CardCell; });
    view->setCollectionLayout(std::make_unique<CollectionFlowLayout>());
    view->setDataSource(&source);
    view->resize(300, 300);
    view->show();
    // The window is activated so that setFocus can give the view focus, which the assertion
    // checks.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    view.reset(); // the focus moves while the view goes; the view must no longer listen
}

TEST_F(CollectionFixture, ReloadingASectionRemakesOnlyItsCells)
{
    // Two sections of four items fit on screen, so both sections' cells are live.
    source.counts = { 4, 4 };
    view.reloadData();
    view.layoutIfNeeded();
    CollectionViewCell* kept = view.cellForItem({ 0, 1 });
    auto* remade = card({ 1, 1 });
    const int reusesBefore = remade->reuses;
    // Reloading section 1 alone leaves section 0's cell object in place and sends section 1's
    // cards through prepareForReuse.
    view.reloadSections({ 1 });
    view.layoutIfNeeded();
    EXPECT_EQ(view.cellForItem({ 0, 1 }), kept);
    ASSERT_NE(view.cellForItem({ 1, 1 }), nullptr);
    EXPECT_GT(card({ 1, 0 })->reuses + card({ 1, 1 })->reuses + card({ 1, 2 })->reuses
            + card({ 1, 3 })->reuses,
        reusesBefore)
        << "section 1 went through the pool";

    // A section that does not exist, or a changed section count, reloads everything.
    source.counts = { 4, 4, 2 };
    view.reloadSections({ 1 });
    view.layoutIfNeeded();
    EXPECT_EQ(view.numberOfSections(), 3);
    EXPECT_NE(view.cellForItem({ 2, 1 }), nullptr);
}

TEST(CollectionViewBase, ACellTheDataSourceMadeItselfLivesInTheViewport)
{
    struct Maker : Source
    {
        // Returns cells it built itself instead of dequeuing, so nothing is registered. The view
        // must still put them in its viewport rather than leave them as top-level windows.
        CollectionViewCell* cellForItem(CollectionViewBase&, const IndexPath&) override
        {
            return new CardCell;
        }
    } source;
    source.counts = { 3 };
    CollectionViewBase view;
    view.setCollectionLayout(std::make_unique<CollectionFlowLayout>());
    view.setDataSource(&source);
    view.resize(400, 300);
    view.show();
    view.layoutIfNeeded();
    ASSERT_NE(view.cellForItem({ 0, 0 }), nullptr);
    EXPECT_EQ(view.cellForItem({ 0, 0 })->parentWidget(), view.viewport());
    EXPECT_FALSE(view.cellForItem({ 0, 0 })->isWindow());
}

namespace {

// A layout of our own, as the application's grid and tree layouts will be: one column of rows of
// growing heights, a minimum width like a tree's, and a count of its preparations.
class RowsLayout : public CollectionViewLayout
{
public:
    // Counts prepare calls, which shows when the view asks for fresh geometry.
    int preparations = 0;

    void prepare() override
    {
        ++preparations;
        // Rebuilds every frame from scratch: row i is 20 + i high, stacked from y = 0, and as wide
        // as the viewport's content.
        m_frames.clear();
        qreal y = 0;
        for (int i = 0; i < collectionView()->numberOfItems(0); ++i) {
            const qreal height = 20 + i;
            // Frames take the viewport's content width, so a change of width needs another
            // prepare.
            m_frames.emplace_back(0, y, collectionView()->viewportContentWidth(), height);
            y += height;
        }
        m_height = y;
    }
    // The content needs no width of its own; minimumContentWidth gives the width used when the
    // view scrolls horizontally.
    QSizeF contentSize() const override { return { 0, m_height }; }
    std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const override
    {
        std::vector<CollectionLayoutAttributes> result;
        // A linear scan returns every row whose frame meets the rectangle.
        for (size_t i = 0; i < m_frames.size(); ++i) {
            if (m_frames[i].intersects(rect))
                result.push_back(CollectionLayoutAttributes::forItem({ 0, int(i) }, m_frames[i]));
        }
        return result;
    }
    std::optional<CollectionLayoutAttributes> attributesForItem(
        const IndexPath& path) const override
    {
        // Paths outside section 0 or past the last row give no attributes.
        if (path.section != 0 || path.item < 0 || size_t(path.item) >= m_frames.size())
            return std::nullopt;
        return CollectionLayoutAttributes::forItem(path, m_frames[size_t(path.item)]);
    }
    qreal minimumContentWidth() const override { return 700; }

private:
    std::vector<QRectF> m_frames;
    qreal m_height = 0;
};

} // namespace

TEST(CollectionViewBase, AnyLayoutPlugsInAndIsPreparedOnlyWhenItsGeometryIsStale)
{
    Source source;
    source.counts = { 60 };
    CollectionViewBase view;
    view.registerCell(QStringLiteral("card"), [] { return new CardCell; });
    auto owned = std::make_unique<RowsLayout>();
    RowsLayout& layout = *owned;
    view.setCollectionLayout(std::move(owned));
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setDataSource(&source);
    view.resize(400, 300);
    view.show();
    view.layoutIfNeeded();
    const int prepared = layout.preparations;
    // Showing and laying out prepared the layout at least once.
    EXPECT_GE(prepared, 1);
    // Rows 0 to 11 are 20 + i high; their bottoms add up to 306, past the 300-pixel viewport.
    EXPECT_EQ(view.visibleCells().size(), 12u);
    // Row 11 is 20 + 11 = 31 high.
    EXPECT_EQ(view.cellForItem({ 0, 11 })->height(), 31);

    // Scrolling and a change of height keep the geometry; a change of width does not.
    view.verticalScrollBar()->setValue(500);
    view.resize(400, 200);
    view.layoutIfNeeded();
    EXPECT_EQ(layout.preparations, prepared);
    view.resize(380, 200);
    view.layoutIfNeeded();
    // Narrowing from 400 to 380 prepares once more, and each row takes the new width.
    EXPECT_EQ(layout.preparations, prepared + 1);
    EXPECT_EQ(view.cellForItem(view.visibleCells().front()->indexPath())->width(), 380);

    // A horizontally scrollable view keeps the layout's minimum width.
    view.setHorizontallyScrollable(true);
    view.layoutIfNeeded();
    // The 700-pixel minimum width leaves 700 − 380 = 320 of horizontal range.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 700 - 380);
}
