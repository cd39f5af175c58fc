/*
 * Arms a single-shot coarse timer for the time left until expiry, capped at a day. On each timeout
 * it either re-arms for the time that remains, or clears the expiry and emits expired.
 */
#include "SessionTimer.h"

#include <algorithm>

namespace Moxary {

SessionTimer::SessionTimer(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SessionTimer::fire);
}

qint64 SessionTimer::nextIntervalMs(const QDateTime& now, const QDateTime& expiry)
{
    // An expiry in the past gives 0 and fires at once; an expiry 30 hours ahead gives 24 hours.
    return std::clamp(now.msecsTo(expiry), qint64(0), maximumIntervalMs);
}

void SessionTimer::arm(const QDateTime& expiry)
{
    m_expiry = expiry;
    m_timer.start(static_cast<int>(nextIntervalMs(m_clock(), expiry)));
}

void SessionTimer::disarm()
{
    m_timer.stop();
    m_expiry = {};
}

void SessionTimer::fire()
{
    if (m_clock() < m_expiry) {
        arm(m_expiry);
        return;
    }
    m_expiry = {};
    Q_EMIT expired();
}

} // namespace Moxary
