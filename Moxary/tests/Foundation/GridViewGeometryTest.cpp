#include <Moxary/Foundation/GridViewGeometry.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

namespace {

using Geometry = GridViewGeometry;
using Row = Geometry::Row;

std::vector<QSizeF> repeated(int count, QSizeF size)
{
    return std::vector<QSizeF>(size_t(count), size);
}

} // namespace

TEST(GridViewGeometry, RowsWrapAtTheWidthLessTheOuterMargins)
{
    struct Case
    {
        const char* name;
        std::vector<QSizeF> sizes;
        qreal width;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        { "exact fit keeps one row", { { 40, 20 }, { 40, 30 }, { 40, 10 } }, 2 * 24 + 40 + 12 + 40,
            { { 0, 2, 92, 30 }, { 2, 1, 40, 10 } } },
        { "a wide item rows alone", { { 200, 10 }, { 10, 15 } }, 100, { { 0, 1, 200, 10 }, { 1, 1, 10, 15 } } },
        { "no items", {}, 100, {} },
        { "NaN width", { { 10, 10 } }, std::nan(""), {} },
        { "negative item", { { -10, 10 } }, 100, {} },
        { "huge item", { { 1e300, 10 } }, 100, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::makeRows(c.sizes, c.width, 24, 12), c.rows);
    }
    EXPECT_EQ(Geometry::contentHeight({}, 100, {}), 18);
    EXPECT_EQ(Geometry::contentHeight({ { 40, 20 } }, 100, {}), 44);
}

TEST(GridViewGeometry, FramesPerArrangement)
{
    const std::vector<QSizeF> three = { { 100, 20 }, { 100, 30 }, { 50, 20 } };
    // Rows at 300: [0, 1] (212 wide, 30 high) and [2].
    const std::vector<QRectF> left = { QRectF(24, 12, 100, 20), QRectF(136, 12, 100, 30),
        QRectF(24, 48, 50, 20) };
    EXPECT_EQ(Geometry::itemFrames(three, 300, {}, Geometry::Layout::leftAligned), left);
    // The widest row is centred; the other row starts at its left edge.
    const std::vector<QRectF> centred = { QRectF(44, 12, 100, 20), QRectF(156, 12, 100, 30),
        QRectF(44, 48, 50, 20) };
    EXPECT_EQ(Geometry::itemFrames(three, 300, {}, Geometry::Layout::centerAligned), centred);

    // Two items spread with equal gaps: (300 − 200 − 24) / 3 between and beside them.
    const auto spread = Geometry::itemFrames(repeated(2, { 100, 20 }), 300, {},
        Geometry::Layout::equallyDistributed);
    ASSERT_EQ(spread.size(), 2u);
    EXPECT_NEAR(spread[0].left(), 12 + 76.0 / 3, 1e-9);
    EXPECT_NEAR(300 - spread[1].right(), spread[0].left(), 1e-9);
    // A widest row of one item: as left-aligned.
    EXPECT_EQ(Geometry::itemFrames({ { 200, 20 }, { 200, 20 } }, 300, {}, Geometry::Layout::equallyDistributed),
        Geometry::itemFrames({ { 200, 20 }, { 200, 20 } }, 300, {}, Geometry::Layout::leftAligned));
}

TEST(GridViewGeometry, DropTargetsBetweenItems)
{
    // One row of three 40 × 20 items from x = 24, 12 apart, at y = 12; boundaries at 18 (the outer
    // margin less half a gap), 70, 122 and 174; item middles at 44, 96 and 148.
    const auto sizes = repeated(3, { 40, 20 });
    const QSizeF bounds(300, 100);
    struct Case
    {
        QPointF location;
        std::optional<Geometry::DropTarget> target;
    };
    const auto at = [](int index, qreal x) {
        return std::optional<Geometry::DropTarget>({ index, QRectF(x, 12, 2, 20) });
    };
    const Case cases[] = {
        { { 10, 20 }, at(0, 12) }, // in the outer margin
        { { 30, 20 }, at(0, 12) }, // left half of the first item: the bar in the margin
        { { 50, 12 }, at(1, 70) }, // right half of the first item, on the row's top edge
        { { 80, 32 }, at(1, 70) }, // left half of the second item, on the row's bottom edge
        { { 100, 20 }, at(2, 122) },
        // Right of the third item: index 3 even where a non-draggable item is drawn.
        { { 180, 20 }, at(3, 174) },
        { { 20, 5 }, std::nullopt }, // above the row
        { { 20, 40 }, std::nullopt }, // below it
        { { -1, 20 }, std::nullopt }, // outside the grid
        { { 301, 20 }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location.x() << "," << c.location.y());
        EXPECT_EQ(Geometry::dropTarget(c.location, bounds, sizes, {}, 1, 20), c.target);
    }
    // Only non-draggable items: index 0 wherever inside, the bar as tall as the first view.
    EXPECT_EQ(Geometry::dropTarget({ 250, 90 }, bounds, {}, {}, 2, 30),
        std::optional<Geometry::DropTarget>({ 0, QRectF(12, 12, 2, 30) }));
    EXPECT_FALSE(Geometry::dropTarget({ 250, 90 }, bounds, {}, {}, 0, 30));
}
