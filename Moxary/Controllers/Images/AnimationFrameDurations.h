#pragma once

#include <QList>

#include <optional>

class QByteArray;
class QImage;

namespace Moxary::AnimationFrameDurations {

// The text key under which a decoded image carries its frames' durations, so that animations
// run at the GIF's own timing.
inline constexpr char key[] = "AnimationFrameDurations";

// Records, on an image decoded from GIF bytes, each frame's delay in seconds (none when the file
// gives none or zero). Other bytes, or a null image, change nothing.
void applyGIFFrameDurations(QImage& image, const QByteArray& bytes);

// The recorded durations, in frame order; empty when none were recorded.
QList<std::optional<float>> durations(const QImage& image);

// The duration in seconds a player shows frame `frameIndex` for: the GIF's own, unclamped delay when
// every frame has one and the index lies among them; none otherwise, and the player keeps the
// decoder's own duration (which clamps short delays), for every frame alike.
std::optional<float> frameDuration(const QImage& image, int frameIndex);

} // namespace Moxary::AnimationFrameDurations
