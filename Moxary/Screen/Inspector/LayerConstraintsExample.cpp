/*
 * Turns a layer's constraints into the example box of the constraints diagram. makeAxis picks each
 * axis's pins, fixed flag and rest and animated lengths. addChevrons adds arrows for each free
 * side, and make runs both for the two axes. rect then places the box in the grid: span
 * interpolates each axis's length by progress and anchors it to its pinned edge, or centres it
 * when neither edge is pinned. animates reports whether either axis has an animated length.
 */
#include "LayerConstraintsExample.h"

#include <Quendle/LayerConstraints.h>

#include <utility>

namespace Moxary {

namespace {

using Mode = Quendle::LayerConstraints::SizingMode;
using Direction = LayerConstraintsExample::Direction;

// With both edges pinned the length stays empty. Otherwise an unknown mode rests at 48, fixed
// rests at 32 with no animation, stretch animates from 48 to 80, and hugContents animates from 48
// to 32.
LayerConstraintsExample::Axis makeAxis(const Quendle::LayerConstraints::Constraint& constraint)
{
    LayerConstraintsExample::Axis axis;
    axis.pinnedToMin = constraint.pinnedToMinEdge.value_or(false);
    axis.pinnedToMax = constraint.pinnedToMaxEdge.value_or(false);
    // An empty sizingMode compares unequal to fixed, so an unknown mode counts as not fixed.
    axis.isFixed = constraint.sizingMode == Mode::fixed;
    // Pinned on both sides, the axis needs no length: span fills the grid between the two insets.
    if (axis.pinnedToMin && axis.pinnedToMax)
        return axis;
    if (!constraint.sizingMode) {
        axis.length = 48;
    } else {
        switch (*constraint.sizingMode) {
        case Mode::fixed:
            axis.length = 32;
            break;
        case Mode::stretch:
            axis.length = 48;
            axis.animatedLength = 80;
            break;
        case Mode::hugContents:
            axis.length = 48;
            axis.animatedLength = 32;
            break;
        }
    }
    return axis;
}

// A stretching side shows a chevron inside the box pointing outwards; a hugging one shows it
// outside the box pointing at it. Pinned sides show none.
void addChevrons(std::vector<LayerConstraintsExample::Chevron>& chevrons,
    const Quendle::LayerConstraints::Constraint& constraint, const LayerConstraintsExample::Axis& axis,
    Direction towardsMin, Direction towardsMax)
{
    // Chevrons need a free side and a known mode; a fixed mode matches neither branch below and
    // adds none.
    if ((axis.pinnedToMin && axis.pinnedToMax) || !constraint.sizingMode)
        return;
    if (*constraint.sizingMode == Mode::stretch) {
        // Stretching: the min-side chevron sits inside the box and points towards min, which is
        // outwards.
        if (!axis.pinnedToMin)
            chevrons.push_back({ towardsMin, true, true });
        if (!axis.pinnedToMax)
            chevrons.push_back({ towardsMax, false, true });
    } else if (*constraint.sizingMode == Mode::hugContents) {
        if (!axis.pinnedToMin)
            chevrons.push_back({ towardsMax, true, false });
        if (!axis.pinnedToMax)
            chevrons.push_back({ towardsMin, false, false });
    }
}

// Worked example with gridSize 96 and inset 8. A stretch axis pinned to min at progress 0.5 has
// length 48 + (80 - 48) * 0.5 = 64, giving {8, 72}. A free fixed axis gives {(96 - 32) / 2, (96 +
// 32) / 2} = {32, 64}.
std::pair<double, double> span(const LayerConstraintsExample::Axis& axis, double progress)
{
    const double size = LayerConstraintsExample::gridSize;
    const double inset = LayerConstraintsExample::pinInset;
    if (!axis.length)
        return { inset, size - inset };
    double length = *axis.length;
    if (axis.animatedLength)
        length += (*axis.animatedLength - length) * progress;
    if (axis.pinnedToMin)
        return { inset, inset + length };
    if (axis.pinnedToMax)
        return { size - inset - length, size - inset };
    return { (size - length) / 2, (size + length) / 2 };
}

} // namespace

LayerConstraintsExample LayerConstraintsExample::make(const Quendle::LayerConstraints& constraints)
{
    LayerConstraintsExample example;
    example.horizontal = makeAxis(constraints.horizontal);
    example.vertical = makeAxis(constraints.vertical);
    // Vertical chevrons are listed before horizontal ones.
    addChevrons(example.chevrons, constraints.vertical, example.vertical, Direction::up, Direction::down);
    addChevrons(example.chevrons, constraints.horizontal, example.horizontal, Direction::left, Direction::right);
    return example;
}

QRectF LayerConstraintsExample::rect(double progress) const
{
    const auto [left, right] = span(horizontal, progress);
    const auto [top, bottom] = span(vertical, progress);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool LayerConstraintsExample::animates() const
{
    return horizontal.animatedLength || vertical.animatedLength;
}

} // namespace Moxary
