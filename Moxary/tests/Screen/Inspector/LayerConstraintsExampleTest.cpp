/*
 * Checks LayerConstraintsExample, which turns layer constraints into a small animated demo. It
 * yields the box rect at progress 0 (rest) and 1 (animated), whether it animates, its chevrons,
 * and per-axis flags. In these cases the box moves within 8 to 88 on each axis. Fixed boxes are 32
 * points, stretching, hugging and unknown boxes rest at 48, pinned sides sit on those edges, and
 * free ones centre.
 */
#include <Moxary/Screen/Inspector/LayerConstraintsExample.h>

#include <Quendle/LayerConstraints.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

using Constraints = Quendle::LayerConstraints;
using Mode = Constraints::SizingMode;
using Direction = LayerConstraintsExample::Direction;
using Chevron = LayerConstraintsExample::Chevron;

// Builds one axis; any nullopt argument leaves that field absent.
Constraints::Constraint axis(std::optional<bool> min, std::optional<bool> max, std::optional<Mode> mode)
{
    Constraints::Constraint constraint;
    constraint.pinnedToMinEdge = min;
    constraint.pinnedToMaxEdge = max;
    constraint.sizingMode = mode;
    return constraint;
}

// rest is rect(0), animated is rect(1), and chevrons holds the expected chevrons in order.
struct ExampleCase
{
    const char* name;
    Constraints::Constraint horizontal;
    Constraints::Constraint vertical;
    QRectF rest;
    QRectF animated;
    std::vector<Chevron> chevrons;
};

// Worked numbers: hugging with no pins rests centred at 24 to 72 and shrinks to 32 to 64.
// Stretching pinned to max rests at 88 - 48 = 40 and grows to 8 to 88. A fixed box free at both
// ends centres at 48 - 16 = 32.
const ExampleCase exampleCases[] = {
    { "pinned on both ends spans the grid and never moves", axis(true, true, Mode::stretch),
        axis(true, true, Mode::hugContents), QRectF(8, 8, 80, 80), QRectF(8, 8, 80, 80), {} },
    { "hugging with nothing pinned shrinks around its centre, chevrons outside",
        axis(false, false, Mode::hugContents), axis(std::nullopt, std::nullopt, Mode::hugContents),
        QRectF(24, 24, 48, 48), QRectF(32, 32, 32, 32),
        { { Direction::down, true, false }, { Direction::up, false, false }, { Direction::right, true, false },
            { Direction::left, false, false } } },
    { "stretching from one pinned end shows the free end's chevron inside",
        axis(true, false, Mode::stretch), axis(false, true, Mode::stretch), QRectF(8, 40, 48, 48),
        QRectF(8, 8, 80, 80), { { Direction::up, true, true }, { Direction::right, false, true } } },
    { "fixed sizes are 32 points, heavy and still", axis(true, false, Mode::fixed), axis(false, false, Mode::fixed),
        QRectF(8, 32, 32, 32), QRectF(8, 32, 32, 32), {} },
    { "an unknown sizing mode keeps 48 points and no chevrons", axis(std::nullopt, std::nullopt, std::nullopt),
        axis(false, true, std::nullopt), QRectF(24, 40, 48, 48), QRectF(24, 40, 48, 48), {} },
};

} // namespace

TEST(LayerConstraintsExample, placesTheBoxItsAnimationAndItsChevrons)
{
    for (const auto& test : exampleCases) {
        SCOPED_TRACE(test.name);
        const auto example = LayerConstraintsExample::make(Constraints(test.horizontal, test.vertical));
        EXPECT_EQ(example.rect(0), test.rest);
        EXPECT_EQ(example.rect(1), test.animated);
        EXPECT_EQ(example.animates(), test.rest != test.animated);
        // Chevrons compare by direction and both flags, in order.
        EXPECT_EQ(example.chevrons, test.chevrons);
    }
}

TEST(LayerConstraintsExample, heavyEdgesFollowTheFixedAxisAndAbsentPinsCountAsFree)
{
    // Horizontally, a fixed 32 pinned to max sits at x = 88 - 32 = 56. Vertically, stretching from
    // the top goes from 48 at rest to 80 at the end, so halfway it is 48 + 16 = 64.
    const auto example
        = LayerConstraintsExample::make(Constraints(axis(std::nullopt, true, Mode::fixed), axis(true, std::nullopt, Mode::stretch)));
    EXPECT_TRUE(example.horizontal.isFixed);
    EXPECT_FALSE(example.vertical.isFixed);
    // The absent min pin reads as not pinned.
    EXPECT_FALSE(example.horizontal.pinnedToMin);
    EXPECT_TRUE(example.horizontal.pinnedToMax);
    EXPECT_FALSE(example.vertical.pinnedToMax);
    // Halfway through, a stretching side has grown half of its way.
    EXPECT_EQ(example.rect(0.5), QRectF(56, 8, 32, 64));
}
