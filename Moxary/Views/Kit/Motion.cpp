/*
 * One process-wide flag that turns every requested duration into zero while it is set.
 */
#include "Motion.h"

#include <atomic>

namespace Moxary {

namespace {
// Relaxed ordering is enough because callers read only this flag, from any thread.
std::atomic<bool> instantMotion { false };
}

bool Motion::isInstant() { return instantMotion.load(std::memory_order_relaxed); }

void Motion::setInstant(bool instant) { instantMotion.store(instant, std::memory_order_relaxed); }

std::chrono::milliseconds Motion::duration(std::chrono::milliseconds wanted)
{
    return isInstant() ? std::chrono::milliseconds(0) : wanted;
}

int Motion::durationMs(int wantedMs) { return isInstant() ? 0 : wantedMs; }

} // namespace Moxary
