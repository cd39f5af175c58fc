#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Moxary {

enum class OperationState {
    ready = 0,
    executing = 1,
    finished = 2,
};

std::optional<OperationState> operationStateFromRaw(int raw);

enum class OperationQueuePriority {
    veryLow = -8,
    low = -4,
    normal = 0,
    high = 4,
    veryHigh = 8,
};

// An operation whose work ends later than the call that starts it (a child process, a network
// exchange). Subclasses begin the work in execute() and set the state to finished when it is over;
// only that lets the queue start dependent operations.
class AsynchronousOperation : public std::enable_shared_from_this<AsynchronousOperation>
{
public:
    enum class StateNotice { willChange, didChange };
    using StateObserver = std::function<void(AsynchronousOperation&, StateNotice)>;

    AsynchronousOperation();
    virtual ~AsynchronousOperation();
    AsynchronousOperation(const AsynchronousOperation&) = delete;
    AsynchronousOperation& operator=(const AsynchronousOperation&) = delete;

    OperationState state() const;
    // Sends one will-change and one did-change notice around the store, outside the lock.
    void setState(OperationState state);

    bool isReady() const;
    bool isExecuting() const { return state() == OperationState::executing; }
    bool isFinished() const { return state() == OperationState::finished; }
    bool isAsynchronous() const { return true; }
    bool isCancelled() const { return m_cancelled.load(); }

    virtual void cancel();
    void start();

    void addDependency(std::shared_ptr<AsynchronousOperation> operation);
    std::vector<std::shared_ptr<AsynchronousOperation>> dependencies() const;

    OperationQueuePriority queuePriority() const { return m_queuePriority; }
    void setQueuePriority(OperationQueuePriority priority) { m_queuePriority = priority; }

    // Observers see every state change; the queue uses this to start the next operations.
    void addStateObserver(StateObserver observer);

protected:
    virtual void execute() = 0;

private:
    mutable std::mutex m_mutex;
    OperationState m_state = OperationState::ready;
    std::atomic<bool> m_cancelled { false };
    OperationQueuePriority m_queuePriority = OperationQueuePriority::normal;
    std::vector<std::shared_ptr<AsynchronousOperation>> m_dependencies;
    std::vector<StateObserver> m_stateObservers;
};

} // namespace Moxary
