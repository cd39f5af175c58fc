/*
 * Runs AsynchronousOperation objects on a dedicated QThread. Each state change of an operation, or
 * of one of its dependencies, queues a call to startOperations on the worker object in that
 * thread. That call drops finished operations, sorts the ready ones by priority and starts as many
 * as the limit allows. Private is shared, so queued calls and state observers hold it only weakly
 * and do nothing once it is gone.
 */
#include "OperationQueue.h"

#include "AsynchronousOperation.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace Moxary {

struct OperationQueue::Private : std::enable_shared_from_this<OperationQueue::Private>
{
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<AsynchronousOperation>> operations;
    int maxConcurrent = 1;
    QThread thread;
    QObject* worker = nullptr;

    // Picks what may start now; the caller starts them on the queue's thread.
    std::vector<std::shared_ptr<AsynchronousOperation>> takeStartable()
    {
        std::lock_guard lock(mutex);
        // Finished operations are pruned on every scheduling pass, so after a pass the list holds
        // only waiting or executing ones.
        std::erase_if(operations, [](const auto& op) { return op->isFinished(); });
        int executing = 0;
        for (const auto& op : operations) {
            if (op->isExecuting())
                ++executing;
        }
        std::vector<std::shared_ptr<AsynchronousOperation>> ready;
        for (const auto& op : operations) {
            if (op->isReady())
                ready.push_back(op);
        }
        // stable_sort keeps the order of adding among equal priorities, so those start first in,
        // first out.
        std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) {
            return static_cast<int>(a->queuePriority()) > static_cast<int>(b->queuePriority());
        });
        std::vector<std::shared_ptr<AsynchronousOperation>> startable;
        for (const auto& op : ready) {
            // A cancelled operation only passes through to finished; it takes no slot.
            if (!op->isCancelled()) {
                // With maxConcurrent 2 and one operation executing, only the first ready operation
                // that is not cancelled starts. The rest wait for a pass triggered by a later
                // state change.
                if (executing >= maxConcurrent)
                    continue;
                ++executing;
            }
            startable.push_back(op);
        }
        return startable;
    }

    void scheduleLater()
    {
        // A call queued after Private is released finds the weak pointer empty and does nothing.
        std::weak_ptr<Private> weak = weak_from_this();
        QMetaObject::invokeMethod(
            worker,
            [weak] {
                if (auto self = weak.lock())
                    self->startOperations();
            },
            Qt::QueuedConnection);
    }

    void startOperations()
    {
        // start() runs outside the mutex, since starting changes state and triggers observers that
        // schedule again.
        for (const auto& op : takeStartable())
            op->start();
    }
};

OperationQueue::OperationQueue(const QString& name, int maxConcurrentOperationCount)
    : d(std::make_shared<Private>())
{
    // Counts below 1 are raised to 1, so 0 or -3 still run one operation at a time.
    d->maxConcurrent = std::max(1, maxConcurrentOperationCount);
    d->thread.setObjectName(name);
    // The worker has no parent so that it can move to the thread; the finished connection deletes
    // it there when the loop ends.
    d->worker = new QObject;
    d->worker->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->worker, &QObject::deleteLater);
    d->thread.start();
}

OperationQueue::~OperationQueue()
{
    // quit() ends the event loop and wait() blocks until the thread stops, so no pass is running
    // once destruction continues.
    d->thread.quit();
    d->thread.wait();
}

void OperationQueue::addOperation(std::shared_ptr<AsynchronousOperation> operation)
{
    // Operations keep their observers and Private keeps the operations, so a strong pointer here
    // would form a cycle.
    std::weak_ptr<Private> weak = d;
    const auto scheduleOnChange
        = [weak](AsynchronousOperation&, AsynchronousOperation::StateNotice notice) {
              // Only didChange schedules, so each state change queues one pass rather than two.
              if (notice != AsynchronousOperation::StateNotice::didChange)
                  return;
              if (auto self = weak.lock())
                  self->scheduleLater();
          };
    operation->addStateObserver(scheduleOnChange);
    // A dependency finishing elsewhere also makes room for this one.
    for (const auto& dependency : operation->dependencies())
        dependency->addStateObserver(scheduleOnChange);
    {
        std::lock_guard lock(d->mutex);
        d->operations.push_back(std::move(operation));
    }
    // Schedules a pass even without a state change, so an operation that is already ready starts.
    d->scheduleLater();
}

std::vector<std::shared_ptr<AsynchronousOperation>> OperationQueue::operations() const
{
    std::lock_guard lock(d->mutex);
    std::vector<std::shared_ptr<AsynchronousOperation>> result;
    for (const auto& op : d->operations) {
        if (!op->isFinished())
            result.push_back(op);
    }
    return result;
}

int OperationQueue::maxConcurrentOperationCount() const
{
    return d->maxConcurrent;
}

} // namespace Moxary
