#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace Moxary::Testing {

// Runs `action` once, just before the application delivers the next queued call to `receiver`:
// the moment a reply (or a value made on a worker) is queued for the GUI thread but has not run.
// Tests destroy a context there to show that an already queued completion is still dropped.
class BeforeQueuedCall final : public QObject
{
public:
    BeforeQueuedCall(QObject* receiver, std::function<void()> action)
        : m_receiver(receiver)
        , m_action(std::move(action))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BeforeQueuedCall() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool fired() const { return !m_action; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_receiver && event->type() == QEvent::MetaCall && m_action)
            std::exchange(m_action, nullptr)();
        return false;
    }

private:
    QObject* m_receiver;
    std::function<void()> m_action;
};

} // namespace Moxary::Testing
