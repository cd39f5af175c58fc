#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace Moxary {

// The one way back to the GUI thread. A guard is a QObject living on the GUI thread whose
// lifetime bounds the delivery: the guard pointer is turned into a QPointer on the calling thread
// (the GUI thread, where the guard lives) and only read again on the GUI thread, so a guard that
// is destroyed meanwhile silently drops the delivery instead of running it on freed memory.
class GuiThreadGuard
{
public:
    // No guard: deliveries are bound only to the application's own lifetime (process-wide
    // controllers that have no view).
    GuiThreadGuard() = default;
    explicit GuiThreadGuard(QObject* guard)
        : m_guard(guard)
        , m_guarded(guard != nullptr)
    { }

    // On the GUI thread only.
    bool isAlive() const { return !m_guarded || !m_guard.isNull(); }

    // From any thread: runs `delivery` later on the GUI thread, or `dropped` (if given) instead
    // when the guard is gone by then. Without an application there is no GUI thread to protect:
    // the choice is then made at once, on the calling thread.
    void post(std::function<void()> delivery, std::function<void()> dropped = {}) const;

private:
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};

} // namespace Moxary
