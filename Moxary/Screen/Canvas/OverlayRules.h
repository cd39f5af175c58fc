#pragma once

#include <Quendle/Barrel.h>

#include <QRect>
#include <QSizeF>
#include <QVariant>

#include <array>
#include <optional>

namespace Moxary {

// The numbers of the pop-out overlay: its zoom steps, opacity range, size limits, bar width and
// arrow-key moves.
namespace OverlayRules {

inline constexpr std::array<double, 7> zoomLevels { 0.5, 0.75, 1, 1.5, 2, 3, 4 };
inline constexpr double minimumMagnification = 0.1;
inline constexpr double maximumMagnification = zoomLevels.back();
inline constexpr double minimumOpacity = 0.4;

std::optional<double> zoomedIn(double magnification);
std::optional<double> zoomedOut(double magnification);

// A stored opacity within 0.4 … 1; a missing or unreadable one reads as 0, so as 0.4.
double opacity(const QVariant& stored);

QSizeF windowSize(const QSizeF& snapshotSize, double magnification);
QSizeF minimumWindowSize(const QSizeF& windowSize);
double barWidth(std::optional<Quendle::Barrel::Kind> kind, const QSizeF& windowSize);

// The frame after an arrow key (up moves up: screen y grows downwards here); none when the move
// would leave the screen, so that the key goes on to the default handling.
std::optional<QRect> movedFrame(const QRect& frame, int key, bool withShift, const QRect& screen);

} // namespace OverlayRules

} // namespace Moxary
