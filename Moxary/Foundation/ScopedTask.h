#pragma once

#include "CancelableTask.h"

#include <functional>
#include <memory>
#include <utility>

namespace Moxary {

// Owns work in flight for the object that started it: cancels it when destroyed and when given
// other work. Handles of asynchronous calls never cancel on their own destruction (a controller
// may send and forget); a view that must not leave its requests running keeps them here.
class ScopedTask
{
public:
    ScopedTask() = default;
    // Any handle with a cancel() member (a copy is kept), or a shared cancelable task.
    template <class Task>
    requires requires(Task task) { task.cancel(); }
    ScopedTask(Task task)
        : m_cancel([task = std::move(task)]() mutable { task.cancel(); })
    { }
    ScopedTask(std::shared_ptr<CancelableTask> task)
    {
        if (task)
            m_cancel = [task = std::move(task)] { task->cancel(); };
    }
    ~ScopedTask() { cancel(); }

    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    ScopedTask(ScopedTask&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    { }
    ScopedTask& operator=(ScopedTask&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }

    // Cancels now; later calls and the destructor do nothing.
    void cancel()
    {
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }
    // Lets the work run on unowned.
    void release() { m_cancel = {}; }
    bool isEmpty() const { return !m_cancel; }

private:
    std::function<void()> m_cancel;
};

} // namespace Moxary
