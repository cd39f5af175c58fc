#pragma once

#include <QRectF>

#include <optional>
#include <vector>

namespace Quendle {
class LayerConstraints;
}

namespace Moxary {

// The example box of the constraints diagram: where it sits in the 96-point grid, how far it
// grows or shrinks while its animation plays, and the chevrons that tell which way a free side
// moves. Lengths are in points of the grid.
struct LayerConstraintsExample
{
    // The side of the box a chevron sits at and the way it points.
    enum class Direction { up, down, left, right };
    struct Chevron
    {
        Direction direction;
        // At the box's top or left side (else its bottom or right side).
        bool atMinSide = true;
        // Inside the box, 2 points from its side (else outside it, 2 points from its side).
        bool inside = true;

        bool operator==(const Chevron&) const = default;
    };

    struct Axis
    {
        bool pinnedToMin = false;
        bool pinnedToMax = false;
        // Heavy edges across the axis: its size is fixed.
        bool isFixed = false;
        // The length at rest and the one the animation reaches; none while the box spans the
        // grid between two pins (and no animation for a fixed or unknown sizing mode).
        std::optional<double> length;
        std::optional<double> animatedLength;
    };

    static constexpr double gridSize = 96;
    static constexpr double pinInset = 8;
    static constexpr double chevronGap = 2;

    Axis horizontal;
    Axis vertical;
    std::vector<Chevron> chevrons;

    static LayerConstraintsExample make(const Quendle::LayerConstraints& constraints);

    // The box in a grid of `gridSize` points from its origin; progress 0 is the rest size, 1 the
    // animated one.
    QRectF rect(double progress = 0) const;
    bool animates() const;
};

} // namespace Moxary
