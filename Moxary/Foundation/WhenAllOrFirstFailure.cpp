/*
 * Combines futures through one shared Combination. Each member's continuation runs synchronously
 * where that member settles and reports either fulfilment or failure. The mutex-guarded settled
 * flag lets only the first deciding report finish the promise. Every continuation captures the
 * combination, which keeps it alive after this call returns.
 */
#include "WhenAllOrFirstFailure.h"

#include "Error.h"
#include "ErrorException.h"

#include <QPromise>

#include <memory>
#include <mutex>

namespace Moxary {

namespace {

// Members may settle on any thread; the first settlement that decides the whole wins.
struct Combination
{
    std::mutex mutex;
    QPromise<void> promise;
    qsizetype remaining = 0;
    bool settled = false;

    void memberFulfilled()
    {
        const std::lock_guard lock(mutex);
        // The countdown runs only while unsettled; with three members, the third fulfilment takes
        // remaining from 1 to 0 and finishes the promise.
        if (settled || --remaining > 0)
            return;
        settled = true;
        promise.finish();
    }

    void memberFailed(const std::exception_ptr& failure)
    {
        const std::lock_guard lock(mutex);
        // exchange sets settled and returns its old value, so a second failure, or a failure after
        // all members were fulfilled, is dropped.
        if (std::exchange(settled, true))
            return;
        promise.setException(failure);
        promise.finish();
    }
};

} // namespace

QFuture<void> whenAllOrFirstFailure(const QList<QFuture<void>>& futures)
{
    auto combination = std::make_shared<Combination>();
    combination->promise.start();
    QFuture<void> result = combination->promise.future();
    if (futures.isEmpty()) {
        // With no members nothing would ever count down, so the promise is finished here and the
        // result is fulfilled at once.
        combination->settled = true;
        combination->promise.finish();
        return result;
    }
    combination->remaining = futures.size();
    for (QFuture<void> member : futures) {
        member
            .then(QtFuture::Launch::Sync,
                [combination](QFuture<void> settled) {
                    try {
                        // A failed member's exception surfaces here and goes to memberFailed
                        // instead of counting as fulfilled.
                        settled.waitForFinished();
                    } catch (...) {
                        combination->memberFailed(std::current_exception());
                        return;
                    }
                    combination->memberFulfilled();
                })
            .onCanceled([combination] {
                combination->memberFailed(
                    std::make_exception_ptr(ErrorException(Error::cancelled())));
            });
    }
    return result;
}

} // namespace Moxary
