/*
 * Computes the pop-out overlay's numbers: zoom steps over its seven levels, a stored opacity,
 * window and bar sizes, and the frame after an arrow-key move. The functions keep no state;
 * OverlayWindowController calls them and applies what they return.
 */
#include "OverlayRules.h"

#include <Moxary/Screen/ScreenZoom.h>

#include <algorithm>
#include <cmath>

namespace Moxary::OverlayRules {

std::optional<double> zoomedIn(double magnification)
{
    // Steps run over the overlay's own levels (0.5 … 4), not the canvas's; an empty result makes
    // the caller leave the magnification as it is.
    return ScreenZoom::levelAbove(zoomLevels, magnification);
}

std::optional<double> zoomedOut(double magnification)
{
    return ScreenZoom::levelBelow(zoomLevels, magnification);
}

double opacity(const QVariant& stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // NaN, infinite or unreadable values become 0 and then clamp up to 0.4; for example 0.7 stays
    // 0.7 and 2 becomes 1.
    return std::clamp(ok && std::isfinite(value) ? value : 0.0, minimumOpacity, 1.0);
}

QSizeF windowSize(const QSizeF& snapshotSize, double magnification)
{
    return snapshotSize * magnification;
}

QSizeF minimumWindowSize(const QSizeF& size)
{
    // Never over 320 per side: a 200×500 window gets a minimum of 200×320.
    return QSizeF(std::min(320.0, size.width()), std::min(320.0, size.height()));
}

double barWidth(std::optional<Quendle::Barrel::Kind> kind, const QSizeF& size)
{
    // 304 for iOS and 264 for any other kind or none, but at most the width less 40: a 280-wide
    // window gives 240, and under 40 wide the result is negative.
    return std::min(kind == Quendle::Barrel::Kind::iOS ? 304.0 : 264.0, size.width() - 40);
}

std::optional<QRect> movedFrame(const QRect& frame, int key, bool withShift, const QRect& screen)
{
    // Shift moves ten pixels per press instead of one.
    const int step = withShift ? 10 : 1;
    QRect moved = frame;
    switch (key) {
    case Qt::Key_Left:
        moved.translate(-step, 0);
        break;
    case Qt::Key_Right:
        moved.translate(step, 0);
        break;
    case Qt::Key_Up:
        moved.translate(0, -step);
        break;
    case Qt::Key_Down:
        moved.translate(0, step);
        break;
    default:
        // Other keys give none, so the caller passes them on.
        return std::nullopt;
    }
    // A frame the screen would push back (its top above the screen's) is not taken either.
    if (!moved.intersects(screen) || moved.top() < screen.top())
        return std::nullopt;
    return moved;
}

} // namespace Moxary::OverlayRules
