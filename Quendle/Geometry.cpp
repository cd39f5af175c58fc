#include "Geometry.h"

#include "Decoder.h"
#include "Encoder.h"

#include <algorithm>
#include <cmath>

namespace Quendle {

Point Point::decode(const Decoder& decoder)
{
    return Point { decoder.decode<double>("x"), decoder.decode<double>("y") };
}

void Point::encode(Encoder& encoder) const
{
    encoder.encode("x", x);
    encoder.encode("y", y);
}

double Rect::minX() const
{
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
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::decode(const Decoder& decoder)
{
    return Rect(decoder.decode<double>("x"), decoder.decode<double>("y"),
        decoder.decode<double>("width"), decoder.decode<double>("height"));
}

void Rect::encode(Encoder& encoder) const
{
    encoder.encode("x", minX());
    encoder.encode("y", minY());
    encoder.encode("width", width());
    encoder.encode("height", height());
}

Range Range::decode(const Decoder& decoder)
{
    return Range { decoder.decode<std::int64_t>("location"),
        decoder.decode<std::int64_t>("length") };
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
