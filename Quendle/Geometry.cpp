/*
 * Reads and writes the JSON forms of Point, Rect and Range, and gives Rect accessors that cope
 * with a negative size. Each decode goes through KeyedMembers with a fixed key table and picks
 * values by their index in that table; each encode writes the keys one at a time. Rect::encode
 * writes the standardized values, so a negative size never reaches the output.
 */
#include "Geometry.h"

#include "Decoder.h"
#include "Encoder.h"

#include <algorithm>
#include <cmath>

namespace Quendle {

namespace {

// The keys of points, rectangles and ranges, read in one pass over the object's members (see
// KeyedMembers): a layer tree holds one rectangle per layer.
constexpr KeyedMembers::Keys pointKeys { "x", "y" };
// The order of the keys sets the indices used below: 0 is "x", 1 is "y", 2 is "width" and 3 is
// "height".
constexpr KeyedMembers::Keys rectKeys { "x", "y", "width", "height" };
constexpr KeyedMembers::Keys rangeKeys { "location", "length" };

} // namespace

Point Point::decode(const Decoder& decoder)
{
    const KeyedMembers fields(decoder, pointKeys);
    return Point { fields.decode<double>(0), fields.decode<double>(1) };
}

void Point::encode(Encoder& encoder) const
{
    encoder.encode("x", x);
    encoder.encode("y", y);
}

double Rect::minX() const
{
    // A negative width extends the rect to the left of its origin. For origin.x 10 and width -4,
    // minX is 6 and maxX is 10.
    return std::min(origin.x, origin.x + size.width);
}

double Rect::minY() const
{
    return std::min(origin.y, origin.y + size.height);
}

double Rect::maxX() const
{
    return std::max(origin.x, origin.x + size.width);
}

double Rect::maxY() const
{
    return std::max(origin.y, origin.y + size.height);
}

double Rect::width() const
{
    return std::fabs(size.width);
}

double Rect::height() const
{
    return std::fabs(size.height);
}

Rect Rect::standardized() const
{
    // For example, Rect(10, 5, -4, 3) standardizes to (6, 5, 4, 3).
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::decode(const Decoder& decoder)
{
    const KeyedMembers fields(decoder, rectKeys);
    return Rect(fields.decode<double>(0), fields.decode<double>(1), fields.decode<double>(2),
        fields.decode<double>(3));
}

void Rect::encode(Encoder& encoder) const
{
    // Because the standardized form is written, Rect(10, 5, -4, 3) is read back as (6, 5, 4, 3),
    // and operator== does not count the two as equal.
    encoder.encode("x", minX());
    encoder.encode("y", minY());
    encoder.encode("width", width());
    encoder.encode("height", height());
}

Range Range::decode(const Decoder& decoder)
{
    const KeyedMembers fields(decoder, rangeKeys);
    return Range { fields.decode<std::int64_t>(0), fields.decode<std::int64_t>(1) };
}

void Range::encode(Encoder& encoder) const
{
    encoder.encode("location", location);
    encoder.encode("length", length);
}

bool isAlmostEqual(double a, double b)
{
    // The comparison is false for NaN on its own.
    return std::fabs(a - b) <= 0.0001;
}

} // namespace Quendle
