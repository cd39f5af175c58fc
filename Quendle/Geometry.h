#pragma once

#include <cstdint>

namespace Quendle {

class Decoder;
class Encoder;

// Plain geometry values and their JSON forms. Required reads use decoder.decode<Rect>("frame");
// the forgiving forms are the lenient reads: decoder.decodeLenient<Rect>("frame") for an optional
// rectangle and decoder.decodeLenient<std::vector<Point>>("points") for an optional array of
// points (any failure gives nullopt, never an error).

// {"x", "y"}
struct Point
{
    double x = 0;
    double y = 0;

    static Point decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;
    bool operator==(const Point&) const = default;
};

struct Size
{
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

// {"x", "y", "width", "height"}; written in standardised form (never a negative size).
struct Rect
{
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    { }

    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double width() const; // never negative
    double height() const; // never negative
    Rect standardized() const;

    static Rect decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;
    bool operator==(const Rect&) const = default;
};

// {"location", "length"}, both integers.
struct Range
{
    std::int64_t location = 0;
    std::int64_t length = 0;

    static Range decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;
    bool operator==(const Range&) const = default;
};

// Design values count as the same when they differ by at most 0.0001; NaN equals nothing.
bool isAlmostEqual(double a, double b);

} // namespace Quendle
