#pragma once

#include "Error.h"
#include "ErrorException.h"
#include "GuiThreadGuard.h"

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace Moxary {

// Runs `work` on the global thread pool and then `done(result)` (or `done()` when the work returns
// nothing) on the GUI thread, only while `guard` lives. A null guard binds `done` to the
// application alone. Call it on the GUI thread. `work`, `done` and the result are copied (they
// travel in std::function).
template <class Work, class Done> void runInBackground(Work work, QObject* guard, Done done)
{
    const GuiThreadGuard binding(guard);
    QThreadPool::globalInstance()->start(
        [binding, work = std::move(work), done = std::move(done)]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                binding.post([done = std::move(done)]() mutable { done(); });
            } else {
                auto result = work();
                binding.post([done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result));
                });
            }
        });
}

// From any thread: settles `promise` on the GUI thread with `outcome` (an Error rejects it with an
// ErrorException holding the error) while `guard` lives, and cancels it once the guard is gone, so
// that a chain on the future ends instead of waiting for ever.
template <class T>
void settleOnGuiThread(const GuiThreadGuard& guard, std::shared_ptr<QPromise<T>> promise,
    std::variant<T, Error> outcome)
{
    guard.post(
        [promise, outcome = std::move(outcome)] {
            if (const auto* error = std::get_if<Error>(&outcome))
                promise->setException(std::make_exception_ptr(ErrorException(*error)));
            else
                promise->addResult(std::get<T>(outcome));
            promise->finish();
        },
        [promise] {
            promise->future().cancel();
            promise->finish();
        });
}

// Runs `work` (returning a T or an Error) on the global thread pool; the returned future settles
// as settleOnGuiThread() settles it. Call it on the GUI thread.
template <class T, class Work> QFuture<T> runInBackgroundAsFuture(Work work, QObject* guard)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    const GuiThreadGuard binding(guard);
    QThreadPool::globalInstance()->start([binding, promise, work = std::move(work)]() mutable {
        settleOnGuiThread<T>(binding, promise, work());
    });
    return future;
}

// Calls `done(future)` on the GUI thread once `future` has settled (result, exception or
// cancellation), only while `guard` lives. Unlike QFuture::then(context, ...), whose Qt 6.4 form
// asserts that the context is still alive when the future settles, a destroyed guard is allowed.
template <class T, class Done> void whenSettled(QFuture<T> future, QObject* guard, Done done)
{
    // The watcher is the guard's child, so the guard's end takes the pending call with it.
    QObject* owner = guard ? guard : QCoreApplication::instance();
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, done = std::move(done)]() mutable {
            watcher->deleteLater();
            done(watcher->future());
        });
    watcher->setFuture(std::move(future));
}

} // namespace Moxary
