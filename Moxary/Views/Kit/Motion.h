#pragma once

#include <chrono>

namespace Moxary {

// The one switch for animations and delays of the views. Tests turn motion off, so that every
// animation ends at once and every "after a rest" delay is zero; nothing in the views waits on a
// timer of its own without asking here first.
class Motion
{
public:
    static bool isInstant();
    static void setInstant(bool instant);

    // The duration to animate or wait for: zero while motion is instant.
    static std::chrono::milliseconds duration(std::chrono::milliseconds wanted);
    static int durationMs(int wantedMs);
};

} // namespace Moxary
