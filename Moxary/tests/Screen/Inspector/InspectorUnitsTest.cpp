/*
 * Table-driven checks of InspectorUnits, which formats a value two ways. measured rounds to one
 * decimal in the unit chosen for measurements, and length uses up to two decimals in the
 * platform's unit. The platform kind picks px, dp or pt, a density scale divides the value, and
 * rem mode divides by the root font size. Any density or root size that is zero, negative, NaN or
 * infinite is ignored. A second test checks the stroke paths of the border and radius indicator
 * icons.
 */
#include <Moxary/Screen/Inspector/InspectorBorderView.h>
#include <Moxary/Screen/Inspector/InspectorRadiusView.h>
#include <Moxary/Screen/Inspector/InspectorUnits.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

namespace {

// measured and length are the expected texts of measured(value) and length(value) for the given
// kind, density and rem settings.
struct MeasuredCase
{
    const char* name;
    std::optional<Kind> kind;
    std::optional<double> densityScale;
    bool remForMeasurements;
    std::optional<double> remFontSize;
    double value;
    const char* measured;
    const char* length;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Worked numbers: 10.26 px rounds to "10.3px". In rem with a 16 root, 10.26 / 16 = 0.64125 shows
// as "0.641 rem", while the length stays in px. Android 97 at density 2 gives 48.5dp, and iOS 36
// at density 3 gives 12pt. -0.004 rounds to "0px" with no minus sign.
const MeasuredCase measuredCases[] = {
    { "web", Kind::web, std::nullopt, false, std::nullopt, 10.26, "10.3px", "10.26px" },
    { "web in rem", Kind::web, std::nullopt, true, 16.0, 10.26, "0.641 rem", "10.26px" },
    { "rem off keeps the unit", Kind::web, std::nullopt, false, 16.0, 10.26, "10.3px", "10.26px" },
    { "rem root 0 falls back", Kind::web, std::nullopt, true, 0.0, 10.26, "10.3px", "10.26px" },
    { "no rem root falls back", Kind::web, std::nullopt, true, std::nullopt, 10.26, "10.3px", "10.26px" },
    { "android at density 2", Kind::android, 2.0, false, std::nullopt, 97, "48.5dp", "48.5dp" },
    { "iOS", Kind::iOS, 3.0, false, std::nullopt, 36, "12pt", "12pt" },
    { "macOS", Kind::macOS, std::nullopt, false, std::nullopt, 1, "1pt", "1pt" },
    { "base", Kind::base, std::nullopt, false, std::nullopt, 1, "1px", "1px" },
    { "no kind", std::nullopt, std::nullopt, false, std::nullopt, 1, "1px", "1px" },
    { "minus zero", Kind::web, std::nullopt, false, std::nullopt, -0.004, "0px", "0px" },
    { "density 0 counts as absent", Kind::web, 0.0, false, std::nullopt, 30, "30px", "30px" },
    { "negative density counts as absent", Kind::web, -2.0, false, std::nullopt, 30, "30px", "30px" },
    { "NaN density counts as absent", Kind::web, nan, false, std::nullopt, 30, "30px", "30px" },
    { "infinite density counts as absent", Kind::web, infinity, false, std::nullopt, 30, "30px", "30px" },
    { "infinite rem root falls back", Kind::web, std::nullopt, true, infinity, 30, "30px", "30px" },
    { "a value that is not finite shows the dash", Kind::web, std::nullopt, false, std::nullopt, nan, "–px", "–px" },
};

} // namespace

TEST(InspectorUnits, formatsPositionsInTheirUnitAndLengthsInThePlatformUnit)
{
    for (const auto& test : measuredCases) {
        SCOPED_TRACE(test.name);
        const auto units = InspectorUnits::make(test.kind, test.densityScale, test.remForMeasurements, test.remFontSize);
        EXPECT_EQ(units.measured(test.value), QString::fromUtf8(test.measured));
        EXPECT_EQ(units.length(test.value), QString::fromUtf8(test.length));
    }
}

TEST(InspectorIndicators, strokeTheirEdgesInsetByHalfAPoint)
{
    // Strokes are inset half a point, so edges lie at 0.5 and 9.5 and the drawn span is 9.
    const QRectF bounds(0, 0, 10, 10);
    // Light sides of a border icon stop a quarter of the side (2.25) short of the marked ones.
    const auto horizontal = InspectorBorderView::paths(InspectorBorderView::Kind::horizontal, bounds);
    // 0.5 + 2.25 = 2.75 and 9.5 - 2.25 = 7.25.
    EXPECT_EQ(horizontal.other.boundingRect(), QRectF(QPointF(2.75, 0.5), QPointF(7.25, 9.5)));
    EXPECT_EQ(horizontal.marked.boundingRect(), QRectF(QPointF(0.5, 0.5), QPointF(9.5, 9.5)));
    const auto vertical = InspectorBorderView::paths(InspectorBorderView::Kind::vertical, bounds);
    EXPECT_EQ(vertical.other.boundingRect(), QRectF(QPointF(0.5, 2.75), QPointF(9.5, 7.25)));
    const auto top = InspectorBorderView::paths(InspectorBorderView::Kind::top, bounds);
    EXPECT_EQ(top.marked.boundingRect(), QRectF(QPointF(0.5, 0.5), QPointF(9.5, 0.5)));

    // A corner's legs are 3.375 long.
    const auto corner = InspectorRadiusView::paths(InspectorRadiusView::Kind::topLeft, bounds);
    // A leg from 0.5 ends at 0.5 + 3.375 = 3.875.
    EXPECT_EQ(corner.marked.boundingRect(), QRectF(QPointF(0.5, 0.5), QPointF(3.875, 3.875)));
    const auto diagonal = InspectorRadiusView::paths(InspectorRadiusView::Kind::topRightAndBottomLeft, bounds);
    // The diagonal kind marks the top-right and bottom-left corners, leaving the other corners for
    // the other path.
    EXPECT_TRUE(diagonal.marked.boundingRect().contains(QPointF(9.5, 0.5)));
    EXPECT_TRUE(diagonal.marked.boundingRect().contains(QPointF(0.5, 9.5)));
    EXPECT_FALSE(diagonal.other.isEmpty());
}
