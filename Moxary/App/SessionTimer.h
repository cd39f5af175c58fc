#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace Moxary {

// Fires `expired` when the session's expiry date is reached. A QTimer's interval is an int of
// milliseconds (under 25 days), so the timer is armed for at most a day at a time and re-armed
// until the date is reached.
class SessionTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 maximumIntervalMs = 24LL * 60 * 60 * 1000;

    explicit SessionTimer(QObject* parent = nullptr);

    void arm(const QDateTime& expiry);
    void disarm();
    bool isArmed() const { return m_timer.isActive(); }
    int intervalMs() const { return m_timer.interval(); }
    // The clock, replaceable in tests.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // How long to wait from `now` for `expiry`: never more than a day, never negative.
    static qint64 nextIntervalMs(const QDateTime& now, const QDateTime& expiry);

Q_SIGNALS:
    void expired();

private:
    void fire();

    QTimer m_timer;
    QDateTime m_expiry;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace Moxary
