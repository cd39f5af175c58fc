/*
 * Wraps the stored resizing bits in a value type with set operations, so callers can combine and
 * test edges and sizes without handling the integer. Every operation builds a new value through
 * the explicit constructor, and the raw value is kept as decoded, unknown bits included.
 */
#pragma once

#include <cstdint>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// A layer's "resizingConstraint" bits, kept exactly as stored. A set edge bit means the layer is
// not pinned to that edge.
struct ResizeConstraint
{
    std::int64_t rawValue = 0;

    // Each constant is one bit, so combinations add up: left | right is 5, and 63 has all six set.
    static constexpr std::int64_t right = 1;
    static constexpr std::int64_t width = 2;
    static constexpr std::int64_t left = 4;
    static constexpr std::int64_t bottom = 8;
    static constexpr std::int64_t height = 16;
    static constexpr std::int64_t top = 32;

    constexpr ResizeConstraint() = default;
    constexpr explicit ResizeConstraint(std::int64_t value)
        : rawValue(value)
    { }

    static ResizeConstraint decode(const Quendle::Decoder& decoder);

    // True only when every requested bit is set: contains(left | right) is false for 4 alone, and
    // contains(0) is always true.
    constexpr bool contains(std::int64_t bits) const { return (rawValue & bits) == bits; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr ResizeConstraint operator|(ResizeConstraint other) const
    {
        return ResizeConstraint(rawValue | other.rawValue);
    }
    constexpr ResizeConstraint operator&(ResizeConstraint other) const
    {
        return ResizeConstraint(rawValue & other.rawValue);
    }
    constexpr ResizeConstraint operator^(ResizeConstraint other) const
    {
        return ResizeConstraint(rawValue ^ other.rawValue);
    }
    constexpr ResizeConstraint subtracting(ResizeConstraint other) const
    {
        return ResizeConstraint(rawValue & ~other.rawValue);
    }
    // True when no bit lies outside `of`: 5 is a subset of 7 because 5 & ~7 is 0.
    constexpr bool isSubset(ResizeConstraint of) const { return (rawValue & ~of.rawValue) == 0; }
    constexpr bool isDisjoint(ResizeConstraint with) const
    {
        return (rawValue & with.rawValue) == 0;
    }
    constexpr bool operator==(const ResizeConstraint&) const = default;
};

} // namespace Tarnwick
