/*
 * Tests for GridView, which flows fixed-size views into rows and shows an insertion bar while
 * accepted data is dragged over it. In these tests the insets are 24 left and right and 12 top and
 * bottom, with gaps of 12 between items and 6 between rows. Every expected position below is
 * derived from those figures. The drag test sends enter, move and drop events straight to the
 * grid, and drops are handed to a callback.
 */
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Layouts/GridView.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

const QString tagType = QStringLiteral("application/x-moxary-tag");

// Makes count parentless widgets, each resized to size, so the item sizes are known before the
// grid lays them out.
std::vector<QWidget*> items(int count, QSize size)
{
    std::vector<QWidget*> views;
    for (int i = 0; i < count; ++i) {
        auto* view = new QWidget;
        view->resize(size);
        views.push_back(view);
    }
    return views;
}

} // namespace

TEST(GridView, FlowsItsViewsAndTakesTheHeightOfItsRows)
{
    GridView grid;
    grid.setViews(items(4, QSize(40, 20)));
    // 192 wide, 24 + 40 + 12 + 40 + 12 + 40 + 24, fits three items; a fourth would need 52 more.
    grid.resize(2 * 24 + 3 * 40 + 2 * 12, 100); // three to a row
    grid.show();
    EXPECT_EQ(grid.views()[0]->pos(), QPoint(24, 12));
    // Third item: 24 + 2 × (40 + 12) = 128. The fourth wraps to y 12 + 20 + 6 = 38.
    EXPECT_EQ(grid.views()[2]->pos(), QPoint(128, 12));
    EXPECT_EQ(grid.views()[3]->pos(), QPoint(24, 38));
    // Two rows of 20, inset 12 top and bottom, one row gap of 6: 70 in all.
    EXPECT_EQ(grid.heightForWidth(grid.width()), 2 * 12 - 6 + 2 * (20 + 6));
    EXPECT_EQ(grid.views()[0]->size(), QSize(40, 20)) << "items keep their own size";

    grid.resize(400, 100); // all in one row
    // 24 + 3 × 52 = 180.
    EXPECT_EQ(grid.views()[3]->pos(), QPoint(180, 12));

    // A fixed item size decides the rows, not the views' own sizes.
    grid.setItemSize(QSizeF(150, 20));
    // With 150-wide cells, two fit (24 + 150 + 12 + 150 = 336), but a third would end at 498, past
    // 400. So the third view wraps to the second row.
    EXPECT_EQ(grid.views()[2]->pos(), QPoint(24, 38));
}

TEST(GridView, DragsShowTheInsertionBarAndDropsGoToTheOwner)
{
    GridView grid;
    grid.setViews(items(4, QSize(40, 20)));
    grid.setNumberOfNonDraggableItems(1);
    grid.setAcceptedDraggingTypes({ tagType });
    std::vector<int> drops;
    // Records each index handed over. Returning true lets the drop event count as accepted.
    grid.setPerformDrop([&](int index) {
        drops.push_back(index);
        return true;
    });
    grid.resize(400, 100);
    grid.show();

    QMimeData tag;
    tag.setData(tagType, "t1");
    // A drag enters, then moves, as the platform sends it.
    const auto move = [&](QPoint at, const QMimeData* data) {
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QDragMoveEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
        // True only if both the enter and the move were accepted.
        return enter.isAccepted() && event.isAccepted();
    };
    ASSERT_TRUE(grid.acceptDrops());
    EXPECT_TRUE(move({ 100, 20 }, &tag));
    EXPECT_TRUE(grid.draggingIndicatorView()->isVisible());
    // x 100 lies over the second view (76 to 116). The bar, 2 wide and as tall as the row, lands
    // in the gap before the third view at 128.
    EXPECT_EQ(grid.draggingIndicatorView()->geometry(), QRect(122, 12, 2, 20));
    // Below the row: no target, the bar stays.
    EXPECT_TRUE(move({ 100, 60 }, &tag));
    EXPECT_EQ(grid.draggingIndicatorView()->geometry(), QRect(122, 12, 2, 20));
    // Other data is refused.
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_FALSE(move({ 100, 20 }, &text));

    // Right of the third draggable item, over the non-draggable one: index 3.
    QDropEvent drop(QPointF(190, 20), Qt::MoveAction, &tag, Qt::LeftButton, Qt::NoModifier);
    // x 190 lies over the fourth view, which spans 180 to 220.
    QApplication::sendEvent(&grid, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drops, std::vector<int> { 3 });
    EXPECT_FALSE(grid.draggingIndicatorView()->isVisible());

    QDropEvent between(QPointF(100, 60), Qt::MoveAction, &tag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &between);
    // A drop with no target is refused, and the callback is not called.
    EXPECT_FALSE(between.isAccepted());
    EXPECT_EQ(drops.size(), 1u);
}
