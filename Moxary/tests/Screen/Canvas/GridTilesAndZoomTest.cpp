/*
 * Tests pure geometry helpers with numbers fed in directly and no widgets or network.
 * ScreenGridGeometry supplies column and row frames, lines, counts and sample blocks; ScreenZoom
 * supplies zoom steps and kept scroll offsets. SnapshotTileGeometry lays out tiles and picks the
 * tiles a region needs. SnapshotImageScaling supplies target sizes, cache keys, the filtering
 * choice, and area-averaged or sampled copies.
 */
#include <Moxary/Screen/Canvas/ScreenGridGeometry.h>
#include <Moxary/Screen/Canvas/SnapshotTileGeometry.h>
#include <Moxary/Screen/ScreenZoom.h>
#include <Quendle/Grid.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/SnapshotTilingInfo.h>

#include <gtest/gtest.h>

#include <limits>

using namespace Moxary;

namespace {

Quendle::Grid columns(double width, std::int64_t count, double gutter, bool outside)
{
    // A grid with only a vertical part, built from column width, column count, gutter, and whether
    // gutters also lie outside the outer columns.
    return Quendle::Grid(
        nullptr, 0, std::make_shared<Quendle::Grid::Vertical>(width, count, gutter, outside), 0);
}

TEST(ScreenGrid, columnsRowsAndTheirLines)
{
    const QRectF bounds(0, 0, 1000, 100);
    const auto inside = columns(60, 12, 20, false);
    const auto frames = ScreenGridGeometry::columnFrames(inside, bounds);
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(frames.front().x(), 0);
    // Twelve 60-wide columns with 20 gutters: the last starts at 11 × 80 = 880, and the whole grid
    // is 12 × 60 + 11 × 20 = 940 wide.
    EXPECT_EQ(frames.back().x(), 880);
    EXPECT_EQ(ScreenGridGeometry::totalWidth(inside), 940);
    const auto outside = columns(60, 12, 20, true);
    // With outside gutters, the first column starts half a gutter in, at 10, and the total grows
    // by one gutter to 960.
    EXPECT_EQ(ScreenGridGeometry::columnFrames(outside, bounds).front().x(), 10);
    EXPECT_EQ(ScreenGridGeometry::totalWidth(outside), 960);

    Quendle::Grid rows(std::make_shared<Quendle::Grid::Horizontal>(30, 0), 0, nullptr, 0);
    const auto rowFrames = ScreenGridGeometry::rowFrames(rows, bounds);
    // Rows 30 high with no gutter need four frames to cover a 100-high area: 0, 30, 60 and 90.
    ASSERT_EQ(rowFrames.size(), 4u);
    EXPECT_EQ(rowFrames.back().y(), 90);
    EXPECT_TRUE(ScreenGridGeometry::drawsLines(rows));
    const auto lines = ScreenGridGeometry::lines({}, rowFrames);
    std::vector<double> ys;
    for (const auto& line : lines.horizontal)
        ys.push_back(line.p1().y());
    // One horizontal line lies at the bottom of each row: 30, 60, 90 and 120.
    EXPECT_EQ(ys, (std::vector<double> { 30, 60, 90, 120 }));
    // The first column's left edge lies on the view's edge and is not drawn.
    EXPECT_EQ(ScreenGridGeometry::lines(frames, {}).vertical.size(), 12u);

    Quendle::Grid mixed(std::make_shared<Quendle::Grid::Horizontal>(30, 10), 0,
        std::make_shared<Quendle::Grid::Vertical>(60, 4, 0, false), 0);
    // drawsLines holds for both grids with a horizontal part and not for the grid with columns
    // only.
    EXPECT_TRUE(ScreenGridGeometry::drawsLines(mixed));
    EXPECT_FALSE(ScreenGridGeometry::drawsLines(inside));
}

TEST(ScreenGrid, badCountsAndPitchesDrawOnlyWhatShows)
{
    const QRectF bounds(0, 0, 400, 300);
    // A huge column count still yields only the columns that fit: at a pitch of 20, 400 wide holds
    // 20, and the bound leaves a little slack.
    EXPECT_LE(ScreenGridGeometry::columnFrames(
                  columns(10, std::numeric_limits<std::int64_t>::max(), 10, false), bounds)
                  .size(),
        22u);
    EXPECT_TRUE(ScreenGridGeometry::columnFrames(columns(10, -5, 10, false), bounds).empty());
    Quendle::Grid zeroPitch(std::make_shared<Quendle::Grid::Horizontal>(0, 0), 0, nullptr, 0);
    EXPECT_TRUE(ScreenGridGeometry::rowFrames(zeroPitch, bounds).empty());
    // A zero pitch gives no row frames, and rowCount gives no value at all.
    EXPECT_FALSE(ScreenGridGeometry::rowCount(zeroPitch, 300));
    Quendle::Grid manyRows(
        std::make_shared<Quendle::Grid::Horizontal>(10, 10, 2'000'000'000), 0, nullptr, 0);
    // A count of two billion rows is cut to those that fit: a pitch of 20 puts 15 in 300.
    EXPECT_LE(ScreenGridGeometry::rowFrames(manyRows, bounds).size(), 16u);
    Quendle::Grid noRows(std::make_shared<Quendle::Grid::Horizontal>(10, 10, 0), 0, nullptr, 0);
    EXPECT_EQ(ScreenGridGeometry::rowCount(noRows, 300), 0);
    // A count of zero gives zero rows, and the height of zero rows has no value.
    EXPECT_FALSE(ScreenGridGeometry::totalHeight(noRows, 0));
    Quendle::Grid counted(std::make_shared<Quendle::Grid::Horizontal>(30, 10), 0, nullptr, 0);
    // Rows of 30 with gutters of 10 start at 0, 40 and 80 in 100, so there are 3 rows and they
    // total 3 × 30 + 2 × 10 = 110.
    EXPECT_EQ(ScreenGridGeometry::rowCount(counted, 100), 3);
    EXPECT_EQ(ScreenGridGeometry::totalHeight(counted, 3), 110);
}

TEST(ScreenGrid, sampleBlocksKeepTheirMinimums)
{
    struct Case
    {
        Quendle::Grid grid;
        double viewWidth;
        ScreenGridGeometry::Sample expected;
    };
    // Each expected Sample gives column width, gutter width, row height and row gutter height; in
    // every case with rows, the row and its gutter add up to 40.
    const Case cases[] = {
        { columns(60, 12, 60, false), 224, { 18, 182, 40, 0 } },
        { columns(60, 12, 60, false), 50, { 8, 18, 40, 0 } },
        { Quendle::Grid(std::make_shared<Quendle::Grid::Horizontal>(40, 4), 0, nullptr, 0), 264,
            { 200, 0, 28, 12 } },
        { Quendle::Grid(std::make_shared<Quendle::Grid::Horizontal>(10, 20), 0, nullptr, 0), 264,
            { 200, 0, 12, 28 } },
        { Quendle::Grid(std::make_shared<Quendle::Grid::Horizontal>(0, 20), 0, nullptr, 0), 264,
            { 200, 0, 40, 0 } },
    };
    for (const auto& c : cases) {
        const auto sample = ScreenGridGeometry::sample(c.grid, c.viewWidth);
        EXPECT_EQ(sample.columnWidth, c.expected.columnWidth);
        EXPECT_EQ(sample.gutterWidth, c.expected.gutterWidth);
        EXPECT_EQ(sample.rowHeight, c.expected.rowHeight);
        EXPECT_EQ(sample.rowGutterHeight, c.expected.rowGutterHeight);
    }
}

TEST(ScreenZoom, stepsToTheNeighbouringLevel)
{
    struct Case
    {
        double magnification;
        std::optional<double> in;
        std::optional<double> out;
    };
    // Each case gives a magnification and the expected next level in and out; a value between
    // levels steps to the nearest one on each side, and there is no step past either end.
    const Case cases[] = {
        { 0.25, 0.5, std::nullopt },
        { 5, std::nullopt, 4 },
        { 1.2, 1.5, 1 },
        { 2, 2.5, 1.5 },
        { 0.1, 0.25, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenZoom::zoomedIn(c.magnification), c.in) << c.magnification;
        EXPECT_EQ(ScreenZoom::zoomedOut(c.magnification), c.out) << c.magnification;
    }
    EXPECT_EQ(ScreenZoom::canvasMargin, 1284);
}

TEST(ScreenZoom, keptOffsetsFollowTheVisibleShare)
{
    // The expected values keep the offset's share of the scrollable range: 250 of 1000 − 500 is
    // half, and half of 2000 − 500 is 750; 500 of 500 is the end, which becomes 1200 − 500 = 700.
    EXPECT_EQ(ScreenZoom::keptOffset(1200, 0, 500, 1000), 0);
    EXPECT_EQ(ScreenZoom::keptOffset(1200, 500, 500, 1000), 700);
    EXPECT_EQ(ScreenZoom::keptOffset(2000, 250, 500, 1000), 750);
}

TEST(SnapshotTiles, columnsDensityAndTheTilesARegionNeeds)
{
    // Four tiles for a 4000-wide, 8000-high image give two columns at density scale 2; nine tiles
    // over 4000 wide give three columns.
    const auto geometry = SnapshotTileGeometry::make(4, 4000, 8000);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->columnCount, 2);
    EXPECT_EQ(geometry->densityScale, 2);
    EXPECT_EQ(SnapshotTileGeometry::make(9, 4000, 9000)->columnCount, 3);
    const auto tiles = geometry->tiles(QRectF(2500, 2500, 100, 100));
    ASSERT_EQ(tiles.size(), 1u);
    // A region at (2500, 2500) falls in column 1 of row 1, which with two columns is index 1 × 2 +
    // 1 = 3.
    EXPECT_EQ(tiles[0].index, 3);
    EXPECT_EQ(geometry->tileRect(tiles[0], QSizeF(4000, 4000)), QRectF(2000, 2000, 2000, 2000));
    // A right edge on a tile boundary also asks for the next column, when there is one.
    EXPECT_EQ(geometry->tiles(QRectF(0, 0, 2000, 100)).size(), 2u);
    // Huge or strange regions visit only existing tiles.
    EXPECT_EQ(geometry->tiles(QRectF(-1e12, -1e12, 3e12, 3e12)).size(), 4u);
    // A region far beyond the right edge needs no tile.
    EXPECT_TRUE(geometry->tiles(QRectF(1e9, 0, 10, 10)).empty());
    for (double width : { 0.0, -4000.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_FALSE(SnapshotTileGeometry::make(4, width, 8000));
}

TEST(SnapshotTiles, tilingInfoWithoutPositiveSizesIsNotReady)
{
    const char* base
        = R"({"status":"ready","snapshotWidth":%1,"snapshotHeight":100,"width":%2,"height":100,"urls":["https://t/0"]})";
    struct Case
    {
        const char* snapshotWidth;
        const char* tileWidth;
        bool usable;
    };
    const Case cases[] = { { "4000", "2000", true }, { "4000", "0", false }, { "0", "2000", false },
        { "4000", "-2", false } };
    for (const auto& c : cases) {
        const auto json = QString(base).arg(c.snapshotWidth, c.tileWidth).toStdString();
        const auto info = Quendle::decodeJson<std::shared_ptr<Quendle::SnapshotTilingInfo>>(json);
        EXPECT_EQ(SnapshotTileGeometry::isUsable(*info), c.usable) << json;
    }
}

TEST(SnapshotImageScaling, copiesOnlyWhatShowsBelowTheImageResolution)
{
    EXPECT_EQ(SnapshotImageScaling::targetPixelSize(QSizeF(400, 300), 2, 1, 1000), QSize(800, 600));
    // 400 × 300 at factor 2 gives 800 × 600, while 600 × 300 would be 1200 wide, past the 1000
    // given, and gets no size.
    EXPECT_FALSE(SnapshotImageScaling::targetPixelSize(QSizeF(600, 300), 2, 1, 1000));
    EXPECT_EQ(SnapshotImageScaling::cacheKey("https://i/x.png", QSize(750, 1334)),
        "https://i/x.png.750.1334");
    // Nearest filtering is used only above 2.5, not at 2.5 itself.
    EXPECT_TRUE(SnapshotImageScaling::usesNearestFiltering(2.6));
    EXPECT_FALSE(SnapshotImageScaling::usesNearestFiltering(2.5));
}

// Each copied pixel is the average of the area it covers, weighted by how much of each source
// pixel falls in it; straight alpha is premultiplied first, and other formats are converted.
TEST(SnapshotImageScaling, areaAveragedCopiesAverageWhatEachPixelCovers)
{
    QImage stripes(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(200, 100, 0) : qRgb(0, 100, 200));
    }
    const QImage halved = SnapshotImageScaling::areaAveraged(stripes, QSize(2, 1));
    ASSERT_EQ(halved.size(), QSize(2, 1));
    // Each output pixel covers one pixel of each stripe colour, so every channel averages to 100.
    EXPECT_EQ(halved.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(halved.pixel(1, 0), qRgb(100, 100, 100));

    // Three pixels into two: the middle one is shared half and half.
    QImage three(3, 1, QImage::Format_ARGB32_Premultiplied);
    three.setPixel(0, 0, qRgba(0, 0, 0, 255));
    three.setPixel(1, 0, qRgba(90, 90, 90, 255));
    three.setPixel(2, 0, qRgba(180, 180, 180, 255));
    const QImage two = SnapshotImageScaling::areaAveraged(three, QSize(2, 1));
    EXPECT_EQ(qRed(two.pixel(0, 0)), 30); // (0 + 90 / 2) / 1.5
    EXPECT_EQ(qRed(two.pixel(1, 0)), 150); // (90 / 2 + 180) / 1.5

    // A transparent red pixel beside an opaque blue one: no red bleeds in.
    QImage straight(2, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(255, 0, 0, 0));
    straight.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QImage blended = SnapshotImageScaling::areaAveraged(straight, QSize(1, 1));
    EXPECT_EQ(blended.format(), QImage::Format_ARGB32_Premultiplied);
    // Premultiplied, the transparent red is all zeros; averaging it with opaque blue gives 127.5
    // for blue and alpha, stored as 128.
    EXPECT_EQ(blended.pixel(0, 0), qRgba(0, 0, 128, 128));

    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(10, 20, 30) });
    indexed.fill(0);
    // The indexed image is converted first, and a one-colour image keeps that colour; the mask
    // drops alpha from the comparison.
    EXPECT_EQ(SnapshotImageScaling::areaAveraged(indexed, QSize(2, 2)).pixel(1, 1) & 0xffffff,
        qRgb(10, 20, 30) & 0xffffff);
    // Never larger than the image, nothing for nothing.
    EXPECT_EQ(SnapshotImageScaling::areaAveraged(stripes, QSize(8, 8)).size(), QSize(4, 2));
    EXPECT_TRUE(SnapshotImageScaling::areaAveraged(QImage(), QSize(2, 2)).isNull());
    // sampled with step 2 takes every second source pixel, so output pixel 1 is source pixel 2.
    EXPECT_EQ(SnapshotImageScaling::sampled(stripes, 2).pixel(1, 0), stripes.pixel(2, 0));
}

} // namespace
