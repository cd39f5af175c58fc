#pragma once

#include <array>
#include <iterator>
#include <optional>

namespace Moxary {

// The canvas of a screen magnifies in fixed steps; a magnification between two steps (after a
// pinch) steps to its neighbour, never past it.
namespace ScreenZoom {

inline constexpr std::array<double, 10> zoomLevels { 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 5 };
inline constexpr double minimumMagnification = zoomLevels.front();
inline constexpr double maximumMagnification = zoomLevels.back();
// Room around the document, so the smallest zoom still lets the snapshot move freely.
inline constexpr double canvasMargin = 321 / zoomLevels.front();

std::optional<double> zoomedIn(double magnification);
std::optional<double> zoomedOut(double magnification);

// The first of ascending levels strictly above, or the last strictly below, a magnification.
template <class Levels> std::optional<double> levelAbove(const Levels& levels, double magnification)
{
    for (double level : levels) {
        if (level > magnification)
            return level;
    }
    return std::nullopt;
}
template <class Levels> std::optional<double> levelBelow(const Levels& levels, double magnification)
{
    for (auto it = std::rbegin(levels); it != std::rend(levels); ++it) {
        if (*it < magnification)
            return *it;
    }
    return std::nullopt;
}

// Where the visible range starts after the document's length changes: the start stays at the
// start, the end at the end, and otherwise the same share of the scrollable range.
double keptOffset(double newLength, double visibleMin, double visibleLength, double oldLength);

} // namespace ScreenZoom

} // namespace Moxary
