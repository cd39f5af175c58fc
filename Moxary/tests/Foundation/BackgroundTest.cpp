/*
 * Checks two helpers that hand results back to the GUI thread only while a guard object still
 * exists. runInBackground runs work on another thread and calls the completion on the calling
 * thread with its result, if it has one. whenSettled passes a QFuture to its callback once it is
 * fulfilled, failed or cancelled. Both tests of guard deletion check that no callback runs after
 * the guard is deleted.
 */
#include <Moxary/Foundation/Background.h>
#include <Moxary/tests/Support/BeforeQueuedCall.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>

using namespace Moxary;
using Moxary::Testing::BeforeQueuedCall;
using Moxary::Testing::drainEvents;
using Moxary::Testing::waitUntil;

TEST(RunInBackground, WorksOffTheGuiThreadAndDeliversOnIt)
{
    QObject guard;
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    std::optional<int> delivered;
    runInBackground(
        [&] {
            workThread = QThread::currentThread();
            return 42;
        },
        &guard,
        [&](int value) {
            doneThread = QThread::currentThread();
            delivered = value;
        });
    ASSERT_TRUE(waitUntil([&] { return delivered.has_value(); }));
    EXPECT_EQ(*delivered, 42);
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());

    // Work without a result, and no guard: bound to the application alone.
    bool done = false;
    // Work returning void pairs with a completion that takes no argument, and a null guard still
    // gets delivery.
    runInBackground([] {}, nullptr, [&] { done = true; });
    EXPECT_TRUE(waitUntil([&] { return done; }));
}

TEST(RunInBackground, NothingIsDeliveredOnceTheGuardIsGone)
{
    // The guard is deleted either while the work is still blocked, or by the hook just before the
    // queued delivery is handled.
    for (const bool queued : { false, true }) {
        SCOPED_TRACE(queued ? "delivery already queued" : "work still running");
        auto* guard = new QObject;
        // The work waits on this promise, so deleting the guard in the unqueued case happens
        // strictly before the work ends.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        bool called = false;
        // Fires as the delivery arrives: the guard goes then, or is gone already.
        BeforeQueuedCall beforeDelivery(QCoreApplication::instance(), [guard, queued] {
            if (queued)
                delete guard;
        });
        runInBackground(
            [released] {
                released.wait();
                return 1;
            },
            guard, [&](int) { called = true; });
        if (!queued)
            delete guard;
        release.set_value();
        // Wait until the delivery has been reached, then drain the remaining events so a late
        // callback would have run before the check.
        ASSERT_TRUE(waitUntil([&] { return beforeDelivery.fired(); }));
        drainEvents();
        EXPECT_FALSE(called);
    }
}

TEST(WhenSettled, DeliversEveryOutcomeWhileTheGuardLives)
{
    QObject guard;
    std::optional<int> value;
    QPromise<int> fulfilled;
    fulfilled.start();
    whenSettled(fulfilled.future(), &guard, [&](QFuture<int> future) { value = future.result(); });
    fulfilled.addResult(7);
    fulfilled.finish();
    ASSERT_TRUE(waitUntil([&] { return value.has_value(); }));
    EXPECT_EQ(*value, 7);

    bool sawFailure = false;
    QPromise<int> failed;
    failed.start();
    whenSettled(failed.future(), &guard, [&](QFuture<int> future) {
        try {
            // waitForFinished rethrows the exception stored in the promise, which is how the
            // failure is seen here.
            future.waitForFinished();
        } catch (const std::runtime_error&) {
            sawFailure = true;
        }
    });
    failed.setException(std::make_exception_ptr(std::runtime_error("no")));
    failed.finish();
    EXPECT_TRUE(waitUntil([&] { return sawFailure; }));

    bool sawCancellation = false;
    QPromise<int> cancelled;
    cancelled.start();
    whenSettled(cancelled.future(), &guard,
        [&](QFuture<int> future) { sawCancellation = future.isCanceled(); });
    cancelled.future().cancel();
    cancelled.finish();
    EXPECT_TRUE(waitUntil([&] { return sawCancellation; }));
}

TEST(WhenSettled, NothingIsDeliveredOnceTheGuardIsGone)
{
    auto* guard = new QObject;
    bool called = false;
    QPromise<int> promise;
    promise.start();
    whenSettled(promise.future(), guard, [&](QFuture<int>) { called = true; });
    // The guard is deleted before the promise settles, so the later result must be dropped.
    delete guard;
    promise.addResult(1);
    promise.finish();
    drainEvents();
    EXPECT_FALSE(called);
}
