/*
 * Steps the magnification between the fixed levels, and keeps a scroll position in proportion when
 * the document's length changes.
 */
#include "ScreenZoom.h"

#include <cmath>

namespace Moxary::ScreenZoom {

std::optional<double> zoomedIn(double magnification)
{
    return levelAbove(zoomLevels, magnification);
}

std::optional<double> zoomedOut(double magnification)
{
    return levelBelow(zoomLevels, magnification);
}

double keptOffset(double newLength, double visibleMin, double visibleLength, double oldLength)
{
    // A range at the start stays at 0; a range at the end (gap 0) moves to the new end.
    if (visibleMin == 0)
        return 0;
    const double gap = oldLength - (visibleMin + visibleLength);
    if (gap == 0)
        return newLength - visibleLength;
    // Example: visible 100..300 of 1000 gives a gap of 700 and a share of 100/800 = 0.125, so a
    // new length of 2000 starts at (2000 − 200) × 0.125 = 225.
    const double share = visibleMin / (visibleMin + gap);
    // A document shorter than the visible range has no share to keep.
    return std::isfinite(share) ? (newLength - visibleLength) * share : 0;
}

} // namespace Moxary::ScreenZoom
