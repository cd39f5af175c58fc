/*
 * Tests operations that run asynchronously, the queue that starts them, and a value that guards
 * concurrent mutation. ManualOperation finishes only when the test says so, which lets a test hold
 * a queue slot and check that another operation waits. State observers, dependencies and
 * cancellation decide when start runs execute, and the queue drops each operation once it has
 * finished.
 */
#include <Moxary/Foundation/AsynchronousOperation.h>
#include <Moxary/Foundation/Atomic.h>
#include <Moxary/Foundation/OperationQueue.h>

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <vector>

using namespace Moxary;

namespace {

// Finishes when the test says so, so that a test controls exactly when slots free up.
class ManualOperation final : public AsynchronousOperation
{
public:
    // The promise, if given, is not owned and is fulfilled on the first execute, so a promise can
    // serve only one operation that runs once.
    explicit ManualOperation(std::promise<void>* started = nullptr)
        : m_started(started)
    { }
    // Counted on the queue's thread, read on the test's.
    std::atomic<int> executions = 0;
    // execute returns without finishing, so the operation stays executing until this is called.
    void finish() { setState(OperationState::finished); }

protected:
    void execute() override
    {
        ++executions;
        if (m_started)
            m_started->set_value();
    }

private:
    std::promise<void>* m_started;
};

} // namespace

TEST(AsynchronousOperation, CancelledBeforeStartFinishesWithoutExecuting)
{
    ManualOperation operation;
    std::vector<AsynchronousOperation::StateNotice> notices;
    operation.addStateObserver(
        [&](AsynchronousOperation&, AsynchronousOperation::StateNotice notice) {
            notices.push_back(notice);
        });
    operation.cancel();
    operation.start();
    EXPECT_TRUE(operation.isFinished());
    EXPECT_EQ(operation.executions, 0);
    // Cancelling before start goes straight to finished, so the observer sees exactly one
    // willChange and didChange pair.
    EXPECT_EQ(notices,
        (std::vector { AsynchronousOperation::StateNotice::willChange,
            AsynchronousOperation::StateNotice::didChange }));
}

TEST(AsynchronousOperation, ReadinessFollowsDependenciesAndState)
{
    auto dependency = std::make_shared<ManualOperation>();
    ManualOperation operation;
    operation.addDependency(dependency);
    // The state alone says ready, but readiness also waits for every dependency to finish.
    EXPECT_EQ(operation.state(), OperationState::ready);
    EXPECT_FALSE(operation.isReady());
    dependency->start();
    dependency->finish();
    EXPECT_TRUE(operation.isReady());
    operation.start();
    EXPECT_TRUE(operation.isExecuting());
    EXPECT_FALSE(operation.isReady());
    EXPECT_EQ(operationStateFromRaw(3), std::nullopt);
    EXPECT_EQ(operationStateFromRaw(2), OperationState::finished);
}

TEST(OperationQueue, StartsNoMoreThanItsLimitAndRemovesFinishedOperations)
{
    // A limit of 1 lets only one operation execute at a time.
    OperationQueue queue(QStringLiteral("test"), 1);
    std::promise<void> firstStarted;
    std::promise<void> secondStarted;
    auto first = std::make_shared<ManualOperation>(&firstStarted);
    auto second = std::make_shared<ManualOperation>(&secondStarted);
    auto cancelled = std::make_shared<ManualOperation>();
    cancelled->cancel();
    queue.addOperation(first);
    queue.addOperation(second);
    // The cancelled operation is added last and must finish without ever executing.
    queue.addOperation(cancelled);
    // The limits only guard against a hang; they measure nothing.
    constexpr auto limit = std::chrono::seconds(20);
    ASSERT_EQ(firstStarted.get_future().wait_for(limit), std::future_status::ready);
    auto secondFuture = secondStarted.get_future();
    // The second one may only start once the first has finished.
    EXPECT_EQ(second->executions, 0);
    first->finish();
    ASSERT_EQ(secondFuture.wait_for(limit), std::future_status::ready);
    second->finish();
    QDeadlineTimer deadline(limit);
    // The queue removes finished operations on its own thread, so the test polls instead of
    // checking once.
    while (!queue.operations().empty() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_TRUE(queue.operations().empty()) << "finished operations were never removed";
    EXPECT_EQ(cancelled->executions, 0);
    EXPECT_TRUE(cancelled->isFinished());
}

TEST(Atomic, ConcurrentMutationsAllLand)
{
    // Two threads each add 1000 to the same entry; the count reaches 2000 only if each mutate runs
    // alone.
    Atomic<std::map<int, int>> counts({}, QStringLiteral("counts"));
    auto work = [&] {
        for (int i = 0; i < 1000; ++i)
            counts.mutate([](auto& map) { ++map[0]; });
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counts.read([](const auto& map) { return map.at(0); }), 2000);
}
