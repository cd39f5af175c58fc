/*
 * Tests whenAllOrFirstFailure, which combines QFutures into one. Each case starts one QPromise per
 * step, combines their futures before any settles, and then settles them in order. It then checks
 * whether the combined future finished and, if it did, which error code it ended with. The cases
 * cover no members, all succeeding, one left pending, several failures, a failure beside a pending
 * member, and cancellation.
 */
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/WhenAllOrFirstFailure.h>

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Moxary;

namespace {

// How one member settles, in the order the steps run.
enum class Step { fulfil, fail, cancel, leavePending };

struct Case
{
    const char* name;
    std::vector<Step> steps;
    // Expected: settled at all, and the code of the error it failed with (none for success).
    bool finished;
    std::optional<int> failureCode;
};

// The code is 100 plus the member index, so a failure shows which member it came from. "first
// failure wins" expects member 1, not 2.
Error errorOf(int member)
{
    return Error(QStringLiteral("test"), 100 + member);
}

// The error a finished future failed with, or nothing when it succeeded.
std::optional<int> failureCode(QFuture<void> future)
{
    try {
        // The helper relies on waitForFinished rethrowing a stored ErrorException. Cancellation
        // also arrives this way, carrying Error::cancelledCode.
        future.waitForFinished();
    } catch (const ErrorException& exception) {
        return exception.error().code();
    }
    return std::nullopt;
}

} // namespace

TEST(WhenAllOrFirstFailure, SettlesOnAllOrOnTheFirstFailure)
{
    const Case cases[] = {
        { "no members", {}, true, std::nullopt },
        { "all fulfilled", { Step::fulfil, Step::fulfil, Step::fulfil }, true, std::nullopt },
        { "one pending", { Step::fulfil, Step::leavePending, Step::fulfil }, false, std::nullopt },
        { "first failure wins", { Step::fulfil, Step::fail, Step::fail }, true, errorOf(1).code() },
        { "failure beside a pending member", { Step::leavePending, Step::fail }, true,
            errorOf(1).code() },
        { "cancelled member", { Step::fulfil, Step::cancel }, true, Error::cancelledCode },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::shared_ptr<QPromise<void>>> promises;
        QList<QFuture<void>> futures;
        for (std::size_t i = 0; i < test.steps.size(); ++i) {
            promises.push_back(std::make_shared<QPromise<void>>());
            // Started but unfinished, so each member settles only when the step loop reaches it.
            promises.back()->start();
            futures.append(promises.back()->future());
        }
        // Combined before any member settles, so it reacts to each settlement as it happens.
        const QFuture<void> whole = whenAllOrFirstFailure(futures);
        for (std::size_t i = 0; i < test.steps.size(); ++i) {
            auto& promise = *promises[i];
            switch (test.steps[i]) {
            case Step::fulfil:
                promise.finish();
                break;
            case Step::fail:
                // The exception must be set before finish for the future to carry it.
                promise.setException(
                    std::make_exception_ptr(ErrorException(errorOf(static_cast<int>(i)))));
                promise.finish();
                break;
            case Step::cancel:
                promise.future().cancel();
                promise.finish();
                break;
            case Step::leavePending:
                break;
            }
        }
        // No members finishes at once. A pending member keeps the whole unfinished despite the
        // successes, but a failure finishes it even beside a pending member.
        EXPECT_EQ(whole.isFinished(), test.finished);
        // An unfinished future is never waited on, because waitForFinished would block forever.
        if (!test.finished)
            continue;
        EXPECT_EQ(failureCode(whole), test.failureCode);
    }
}
