/*
 * A ready, executing, finished lifecycle whose state and lists are guarded by one mutex, with
 * cancellation in an atomic flag read without it. start() moves a ready operation to executing and
 * hands over to execute(); setState() tells each observer before and after every change.
 */
#include "AsynchronousOperation.h"

namespace Moxary {

std::optional<OperationState> operationStateFromRaw(int raw)
{
    // Only 0, 1 and 2 map to states; -1 or 3 give none.
    if (raw < 0 || raw > static_cast<int>(OperationState::finished))
        return std::nullopt;
    return static_cast<OperationState>(raw);
}

AsynchronousOperation::AsynchronousOperation() = default;
AsynchronousOperation::~AsynchronousOperation() = default;

OperationState AsynchronousOperation::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void AsynchronousOperation::setState(OperationState state)
{
    // Observers are copied and called unlocked, so an observer may call state() or
    // addStateObserver() without deadlocking on the mutex; one added during a notice is not called
    // for this change.
    std::vector<StateObserver> observers;
    {
        std::lock_guard lock(m_mutex);
        observers = m_stateObservers;
    }
    for (const auto& observer : observers)
        observer(*this, StateNotice::willChange);
    {
        std::lock_guard lock(m_mutex);
        m_state = state;
    }
    for (const auto& observer : observers)
        observer(*this, StateNotice::didChange);
}

bool AsynchronousOperation::isReady() const
{
    std::lock_guard lock(m_mutex);
    if (m_state != OperationState::ready)
        return false;
    // A cancelled operation counts as ready whatever its dependencies' states, so it can be
    // started and finish at once.
    if (m_cancelled.load())
        return true;
    for (const auto& dependency : m_dependencies) {
        if (!dependency->isFinished())
            return false;
    }
    return true;
}

void AsynchronousOperation::cancel()
{
    m_cancelled.store(true);
}

void AsynchronousOperation::start()
{
    if (state() != OperationState::ready)
        return;
    // A cancelled operation goes straight to finished without execute(); observers still see the
    // change, which lets dependent operations go on.
    if (isCancelled()) {
        setState(OperationState::finished);
        return;
    }
    setState(OperationState::executing);
    execute();
}

void AsynchronousOperation::addDependency(std::shared_ptr<AsynchronousOperation> operation)
{
    std::lock_guard lock(m_mutex);
    m_dependencies.push_back(std::move(operation));
}

std::vector<std::shared_ptr<AsynchronousOperation>> AsynchronousOperation::dependencies() const
{
    std::lock_guard lock(m_mutex);
    return m_dependencies;
}

void AsynchronousOperation::addStateObserver(StateObserver observer)
{
    std::lock_guard lock(m_mutex);
    m_stateObservers.push_back(std::move(observer));
}

} // namespace Moxary
