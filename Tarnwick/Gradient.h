/*
 * Holds a decoded gradient: its kind, end points, colour stops and aspect ratio, all comparable by
 * value.
 */
#pragma once

#include <Tarnwick/Color.h>
#include <Tarnwick/Point.h>

#include <optional>
#include <vector>

namespace Tarnwick {

struct Gradient
{
    // Decoding casts "gradientType" straight to this enum, so these numbers must keep matching the
    // file's values.
    enum class Kind {
        linear = 0,
        radial = 1,
        angular = 2,
    };

    struct Stop
    {
        double position = 0; // clamped to 0...1
        Color color;

        static Stop decode(const Quendle::Decoder& decoder);
        bool operator==(const Stop&) const = default;
    };

    std::optional<Kind> kind; // "gradientType"
    Point from;
    Point to;
    std::vector<Stop> stops;
    double aspectRatio = 0; // "elipseLength"

    static Gradient decode(const Quendle::Decoder& decoder);
    bool operator==(const Gradient&) const = default;
};

} // namespace Tarnwick
