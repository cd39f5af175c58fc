/*
 * Tests the measurements drawn on the canvas: distances between a selected rect and a hovered rect
 * or the snapshot edges, constraint measurements, auto-layout padding, gaps and centre guides,
 * label text and spacing token bands. Each result is a Measurement with a value, an axis, and
 * start and end points. SnapshotLayersGeometry maps snapshot points to the view, while values stay
 * in design points.
 */
#include <Moxary/Screen/Canvas/Measurement.h>
#include <Moxary/Screen/Canvas/SnapshotLayersGeometry.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Layout.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using Axis = Measurement::Axis;

namespace {

// Pulls out just the values so a whole case compares in one expectation.
std::vector<double> values(const std::vector<Measurement>& measurements)
{
    std::vector<double> result;
    for (const auto& m : measurements)
        result.push_back(m.value);
    return result;
}

// Identity geometry over a 200 x 200 viewport, shared by the tests that need no offset or scale.
const SnapshotLayersGeometry plain { 0, 0, 1, defaultMagnificationOptions, QSizeF(200, 200) };

TEST(Measurements, distancesToTheHoveredLayer)
{
    struct Case
    {
        const char* name;
        QRectF selected;
        QRectF hovered;
        std::vector<double> expected;
    };
    // Worked example: the selection ends at y 50 and the hovered rect starts at 80, a gap of 30
    // that is negative when the hovered layer is below and positive when above. Aligned left and
    // right edges add two zero offsets. Nested rects give four edge distances of 10 and 70, and
    // partial overlap gives none.
    const Case cases[] = {
        { "hovered below: a negative gap, then the edge offsets", { 0, 0, 100, 50 },
            { 0, 80, 100, 20 }, { -30, 0, 0 } },
        { "hovered above", { 0, 80, 100, 20 }, { 0, 0, 100, 50 }, { 30, 0, 0 } },
        { "nested in the hovered layer", { 10, 10, 20, 20 }, { 0, 0, 100, 100 },
            { -10, 70, -10, 70 } },
        { "the hovered layer nested in the selection", { 0, 0, 100, 100 }, { 10, 10, 20, 20 },
            { -10, 70, -10, 70 } },
        { "equal rectangles count as nested", { 5, 5, 10, 10 }, { 5, 5, 10, 10 }, { 0, 0, 0, 0 } },
        { "overlapping without nesting", { 0, 0, 50, 50 }, { 25, 25, 50, 50 }, {} },
        { "hovered to the right", { 0, 0, 10, 10 }, { 30, 0, 10, 10 }, { -20, 0, 0 } },
        { "diagonal: both gaps", { 0, 0, 10, 10 }, { 30, 40, 10, 10 },
            { -30, -30, -30, -20, -40, -40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasurementInputs inputs { c.selected, c.hovered, std::nullopt, QSizeF(200, 200),
            QSizeF(200, 200) };
        EXPECT_EQ(values(Measurements::distances(inputs, plain)), c.expected);
    }
}

TEST(Measurements, aGapIsDrawnFromTheHoveredEdgeToTheSelection)
{
    // The line runs at x 50, the middle of the shared width, from the hovered top at 80 up to the
    // selection bottom at 50.
    const MeasurementInputs inputs { { 0, 0, 100, 50 }, QRectF(0, 80, 100, 20), std::nullopt,
        QSizeF(200, 200), QSizeF(200, 200) };
    const auto measured = Measurements::distances(inputs, plain);
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured[0].axis, Axis::vertical);
    EXPECT_EQ(measured[0].start, QPointF(50, 80));
    EXPECT_EQ(measured[0].end, QPointF(50, 50));
}

TEST(Measurements, toTheSnapshotEdgeOfTheMarginThePointerRestsIn)
{
    // Offset 20, 10 over a 300 x 200 snapshot. Selected (30, 40, 100, 50) is 40 from the top, 300
    // - 130 = 170 from the right, 200 - 90 = 110 from the bottom and 30 from the left.
    SnapshotLayersGeometry geometry { 20, 10, 1, defaultMagnificationOptions, QSizeF(340, 220) };
    const QRectF selected(30, 40, 100, 50);
    struct Case
    {
        std::optional<MouseLocation> location;
        std::vector<double> expected;
    };
    const Case cases[] = {
        { MouseLocation::top, { 40 } },
        { MouseLocation::right, { 170 } },
        { MouseLocation::bottom, { 110 } },
        { MouseLocation::left, { 30 } },
        { MouseLocation::canvas, {} },
        { std::nullopt, {} },
    };
    for (const auto& c : cases) {
        const MeasurementInputs inputs { selected, std::nullopt, c.location, QSizeF(300, 200),
            QSizeF(300, 200) };
        EXPECT_EQ(values(Measurements::distances(inputs, geometry)), c.expected);
    }
    const MeasurementInputs right { selected, std::nullopt, MouseLocation::right, QSizeF(300, 200),
        QSizeF(300, 200) };
    // The right measurement ends at the snapshot's right edge, 300 + 20 = 320, at the selection's
    // mid height, 65 + 10 = 75.
    EXPECT_EQ(Measurements::distances(right, geometry).at(0).end, QPointF(320, 75));
}

TEST(Measurements, constraintsMeasureOnlyPinnedEdges)
{
    using C = Quendle::LayerConstraints;
    // The two true flags give two measurements, returned vertical then horizontal; the false and
    // unset flags measure nothing.
    const C constraints(C::Constraint(true, std::nullopt, C::SizingMode::fixed),
        C::Constraint(false, true, C::SizingMode::fixed));
    const auto measured = Measurements::constraints(
        constraints, { 10, 20, 30, 40 }, { 0, 0, 100, 100 }, QSizeF(100, 100), plain);
    EXPECT_EQ(values(measured), (std::vector<double> { 40, -10 }));
    EXPECT_EQ(measured[0].axis, Axis::vertical);
    EXPECT_EQ(measured[1].axis, Axis::horizontal);
}

TEST(Measurements, paddingAndGapsOfAnAutoLayout)
{
    // A row with only the first padding value, 8, set. The inner rect loses 8 at the top, and the
    // measurement runs down the middle at x 50 from 0 to 8.
    Quendle::Layout row(Quendle::Layout::Direction::row,
        { 8, std::nullopt, std::nullopt, std::nullopt }, 0, std::nullopt, std::nullopt,
        std::nullopt);
    const auto padding = Measurements::padding(row, QRectF(0, 0, 100, 50), plain);
    EXPECT_EQ(padding.inner, QRectF(0, 8, 100, 42));
    ASSERT_EQ(padding.measurements.size(), 1u);
    EXPECT_EQ(
        padding.measurements[0], (Measurement { 8, Axis::vertical, 8, { 50, 0 }, { 50, 8 } }));

    // Listed out of order; the second pair overlaps and leaves no band.
    const auto gaps = Measurements::gaps(row,
        { { 25, 0, 10, 10 }, { 0, 0, 10, 10 }, { 20, 0, 10, 10 } }, QRectF(0, 0, 100, 50), plain);
    ASSERT_EQ(gaps.bands.size(), 1u);
    EXPECT_EQ(gaps.bands[0], QRectF(10, 8, 10, 42));
    EXPECT_EQ(values(gaps.measurements), std::vector<double> { 10 });
}

TEST(Measurements, paddingAndGapsFollowTheScaleOfScaledOwners)
{
    // A component cell showing its snapshot at half size.
    SnapshotLayersGeometry cell { 0, 0, 2, MagnificationOption::layerFrames, QSizeF(100, 100) };
    // Padding 10, 20, 10, 20 is halved on screen, so the 100 x 50 view loses 5 at top and bottom
    // and 10 on each side.
    Quendle::Layout column(Quendle::Layout::Direction::column, { 10, 20, 10, 20 }, 0, std::nullopt,
        std::nullopt, std::nullopt);
    const QRectF view = cell.viewRect(QRectF(0, 0, 200, 100));
    EXPECT_EQ(Measurements::padding(column, view, cell).inner, QRectF(10, 5, 80, 40));
    // In the snapshot the first child ends at 40 and the second starts at 60. That 20-point gap is
    // drawn from 20 to 30 on screen, across the inner width.
    const auto gaps
        = Measurements::gaps(column, { { 20, 10, 160, 30 }, { 20, 60, 160, 30 } }, view, cell);
    ASSERT_EQ(gaps.bands.size(), 1u);
    EXPECT_EQ(gaps.bands[0], QRectF(10, 20, 80, 10));
    // The label still reads in the design's points.
    EXPECT_EQ(gaps.measurements[0].value, 20);
}

TEST(Measurements, centreGuidesOfCentredLayouts)
{
    using L = Quendle::Layout;
    struct Case
    {
        std::optional<L::Direction> direction;
        std::optional<L::Alignment> alignment;
        std::optional<L::Distribution> distribution;
        std::size_t guides;
    };
    // A centred distribution with a direction gives guides: two when alignment is also centred and
    // one when it stretches. A missing direction or distribution gives none.
    const Case cases[] = {
        { L::Direction::row, L::Alignment::center, L::Distribution::center, 2 },
        { L::Direction::column, L::Alignment::stretch, L::Distribution::center, 1 },
        { std::nullopt, L::Alignment::center, L::Distribution::center, 0 },
        { L::Direction::row, L::Alignment::center, std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        L layout(c.direction, {}, 0, c.alignment, c.distribution, std::nullopt);
        EXPECT_EQ(Measurements::centreGuides(layout, QRectF(0, 0, 100, 40)).size(), c.guides);
    }
    L stretched(
        L::Direction::column, {}, 0, L::Alignment::stretch, L::Distribution::center, std::nullopt);
    // The single guide crosses the 100 x 40 rect at mid height 20, from a quarter to three
    // quarters of its width.
    EXPECT_EQ(
        Measurements::centreGuides(stretched, QRectF(0, 0, 100, 40)).at(0), QLineF(25, 20, 75, 20));
}

TEST(Measurements, labelTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double value;
        double extent;
        Measurements::LabelFormat format;
        QString expected;
    };
    // The format fields as used here are a percentage flag, a unit, a density scale that divides
    // the value, and a rem base that divides it. 25 of an extent of 200 is 12.5%, 24 / 16 = 1.5
    // rem, and 32 / 2 = 16dp. 12.25 shows one decimal as 12.2, a tiny negative rounds to 0, and
    // NaN or a zero extent for a percentage gives a dash.
    const Case cases[] = {
        { 30, 200, { false, "px", std::nullopt, std::nullopt }, "30px" },
        { 12.25, 200, { false, "pt", std::nullopt, std::nullopt }, "12.2pt" },
        { 24, 200, { false, "px", std::nullopt, 16 }, "1.5 rem" },
        { 25, 200, { true, "px", 2, 16 }, "12.5%" },
        { 32, 200, { false, "dp", 2, std::nullopt }, "16dp" },
        // A density scale that is not a positive number is no scale at all.
        { 32, 200, { false, "px", 0, std::nullopt }, "32px" },
        { 32, 200, { false, "px", -2, std::nullopt }, "32px" },
        { 32, 200, { false, "px", nan, std::nullopt }, "32px" },
        { -0.01, 200, { false, "px", std::nullopt, std::nullopt }, "0px" },
        { nan, 200, { false, "px", std::nullopt, std::nullopt }, QString::fromUtf8("–") },
        { 10, 0, { true, "px", std::nullopt, std::nullopt }, QString::fromUtf8("–") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Measurements::labelText(c.value, c.extent, c.format), c.expected) << c.value;
}

TEST(Measurements, spacingTokenBandsCrossTheCanvas)
{
    // A vertical token band spans the viewport width minus both 20 offsets, 260, over rows 32 to
    // 40. A horizontal band spans the height between the 10 offsets, 180, over columns 50 to 58.
    SnapshotLayersGeometry geometry { 20, 10, 1, defaultMagnificationOptions, QSizeF(300, 200) };
    EXPECT_EQ(
        Measurements::spacingTokenBand({ 8, Axis::vertical, 8, { 50, 40 }, { 50, 32 } }, geometry),
        QRectF(20, 32, 260, 8));
    EXPECT_EQ(Measurements::spacingTokenBand(
                  { 8, Axis::horizontal, 8, { 58, 40 }, { 50, 40 } }, geometry),
        QRectF(50, 10, 8, 180));
}

} // namespace
