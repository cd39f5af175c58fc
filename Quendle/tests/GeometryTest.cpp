/*
 * Checks how geometry values decode from JSON and the tolerance of isAlmostEqual. Strict decode
 * throws DecodingError when a member is missing. decodeLenient instead yields nullopt for a
 * missing key, an incomplete record, a value of the wrong shape, or an array with one bad element.
 */
#include <Quendle/Geometry.h>
#include <Quendle/JsonDocument.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Quendle;

namespace {

TEST(Geometry, RequiredAndLenientForms)
{
    JsonDocument document(R"({
        "frame": {"x": 1, "y": 2.5, "width": 3, "height": 4},
        "short": {"x": 1, "y": 2, "width": 3},
        "points": [{"x": 1, "y": 2}, {"x": 3, "y": 4}],
        "badPoints": [{"x": 1, "y": 2}, {"x": 3}],
        "range": {"location": 3, "length": 0},
        "badRange": {"location": 3}
    })");
    const Decoder root = document.root();
    EXPECT_EQ(root.decode<Rect>("frame"), Rect(1, 2.5, 3, 4));
    // "short" lacks its height, so the lenient form gives nullopt where the strict one on the next
    // line throws.
    EXPECT_EQ(root.decodeLenient<Rect>("short"), std::nullopt);
    EXPECT_THROW(root.decode<Rect>("short"), DecodingError);
    EXPECT_EQ(root.decodeLenient<Rect>("missing"), std::nullopt);
    EXPECT_EQ(root.decodeLenient<std::vector<Point>>("points"),
        (std::vector<Point> { { 1, 2 }, { 3, 4 } }));
    // One incomplete point rejects the whole array rather than dropping that element.
    EXPECT_EQ(root.decodeLenient<std::vector<Point>>("badPoints"), std::nullopt);
    // An object where an array is expected is a mismatch the lenient form also absorbs.
    EXPECT_EQ(root.decodeLenient<std::vector<Point>>("frame"), std::nullopt);
    EXPECT_EQ(root.decode<Range>("range"), (Range { 3, 0 }));
    EXPECT_THROW(root.decode<Range>("badRange"), DecodingError);
}

TEST(Geometry, IsAlmostEqualWithinOneTenThousandth)
{
    struct Row
    {
        double a, b;
        bool equal;
    };
    // A difference of exactly 0.0001 counts as equal and 0.00011 does not; NaN is never almost
    // equal to anything, itself included.
    const Row rows[] = {
        { 1.0, 1.0001, true },
        { 1.0, 1.00011, false },
        { -3.0, -3.00005, true },
        { std::nan(""), std::nan(""), false },
        { std::nan(""), 1.0, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(isAlmostEqual(row.a, row.b), row.equal) << row.a << " " << row.b;
}

} // namespace
