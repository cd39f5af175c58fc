#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace Moxary::Testing {

// Runs the event loop until `done` holds; false when it never did within the (generous) limit,
// which only guards against a hang and is no measure of speed.
template <class Predicate> bool waitUntil(Predicate done, int limitMilliseconds = 20'000)
{
    QDeadlineTimer deadline(limitMilliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// Lets already queued main-thread work run (queued completions, zero-time timers).
inline void drainEvents()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace Moxary::Testing
