/*
 * Checks that ProcessManager runs programs through /bin/sh and reports either their whole standard
 * output or an Error carrying the exit status and decoded outputs. It also checks that large
 * output is read while the program runs, and that cancelling a tag stops only programs with that
 * tag. runToEnd blocks the test thread on a promise that the completion handler fulfils, so each
 * call returns only after its program has been reported. The last test uses a ProcessOperation
 * directly and shows that cancelling it before start finishes it without launching anything.
 */
#include <Moxary/Foundation/ProcessManager.h>
#include <Moxary/Foundation/ProcessOperation.h>
#include <Moxary/Foundation/Error.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

using namespace Moxary;

namespace {

// Holds exactly what the completion handler received; on success only output is set, on failure
// only error.
struct Result
{
    std::optional<QByteArray> output;
    std::optional<Error> error;
};

Result runToEnd(ProcessManager& manager, const QString& script)
{
    std::promise<Result> promise;
    // The arguments are: program, its arguments, queue priority, tag, and completion handler.
    // std::nullopt leaves the program untagged, so no cancelOperations call can reach it.
    manager.run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script },
        OperationQueuePriority::normal, std::nullopt,
        [&](const std::optional<QByteArray>& output, const std::optional<Error>& error) {
            promise.set_value({ output, error });
        });
    // A std::promise can be set only once, so a second report for the same run would throw inside
    // the handler.
    return promise.get_future().get();
}

} // namespace

TEST(ProcessManager, ReportsOutputOrAnErrorWithStatusAndOutputs)
{
    ProcessManager manager(2);
    const Result ok = runToEnd(manager, QStringLiteral("printf abc"));
    EXPECT_EQ(ok.output, QByteArray("abc"));
    EXPECT_FALSE(ok.error);

    const Result failed
        = runToEnd(manager, QStringLiteral("printf 'bad input' >&2; printf '\\377'; exit 42"));
    // On failure no output is delivered, even though the program did write some.
    EXPECT_FALSE(failed.output);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), 42);
    EXPECT_TRUE(failed.error->domain().endsWith(QStringLiteral(".errorDomain.ProcessManager")));
    EXPECT_EQ(failed.error->localizedDescription(), QStringLiteral("Process failed."));
    EXPECT_EQ(failed.error->userInfo().value(QStringLiteral("code")), QVariant(42));
    EXPECT_EQ(failed.error->userInfo().value(QStringLiteral("standardErrorString")),
        QVariant(QStringLiteral("bad input")));
    // Output that is not UTF-8 is left out rather than mangled.
    EXPECT_FALSE(failed.error->userInfo().contains(QStringLiteral("standardOutputString")));

    // exec of a missing path makes the shell itself fail. Only the presence of an error is
    // checked, not its code.
    const Result missing = runToEnd(manager, QStringLiteral("exec /no/such/program"));
    ASSERT_TRUE(missing.error);
}

TEST(ProcessManager, LargeOutputNeverBlocksOnAFullPipe)
{
    ProcessManager manager(1);
    // A million bytes is far more than a pipe usually buffers. If output were read only after the
    // program exited, the program would block on the full pipe and never end.
    const Result big = runToEnd(manager, QStringLiteral("head -c 1000000 /dev/zero"));
    ASSERT_TRUE(big.output);
    EXPECT_EQ(big.output->size(), 1000000);
}

TEST(ProcessManager, CancellingATagStopsOnlyItsProgramsAndWaitingOnesNeverRun)
{
    // With a manager of one, only one program runs at a time. The untagged program queued below
    // can start only once both tagged programs are gone.
    ProcessManager manager(1);
    QTemporaryDir folder;
    const QString started = folder.filePath(QStringLiteral("started"));
    std::promise<Result> first;
    std::atomic<int> waitingCompletions { 0 };
    // With sh -c, the argument after the script becomes "$0", so the script creates the started
    // marker. exec then replaces the shell with sleep, so the process that gets stopped is the
    // sleep itself.
    manager.run(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("touch \"$0\"; exec sleep 30"), started },
        OperationQueuePriority::normal, QStringLiteral("export"),
        [&](const std::optional<QByteArray>& output, const std::optional<Error>& error) {
            first.set_value({ output, error });
        });
    // This second export program stays queued behind the first. Its handler must never run once
    // its tag is cancelled, as the counter checks at the end.
    manager.run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("sleep 30") },
        OperationQueuePriority::normal, QStringLiteral("export"),
        [&](const std::optional<QByteArray>&, const std::optional<Error>&) {
            ++waitingCompletions;
        });
    // Cancelling a tag no program carries must leave both export programs alone.
    manager.cancelOperations(QStringLiteral("other"));
    // The untagged program can only run once the tagged ones are gone.
    std::promise<Result> untagged;
    manager.run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("printf done") },
        OperationQueuePriority::normal, std::nullopt,
        [&](const std::optional<QByteArray>& output, const std::optional<Error>& error) {
            untagged.set_value({ output, error });
        });
    // Cancel only once the first program runs, so that it is interrupted rather than skipped.
    QDeadlineTimer deadline(20'000);
    // Polls every 10 ms for up to 20 s; the limit only stops a hung run.
    while (!QFile::exists(started) && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(started)) << "the first program never started";
    manager.cancelOperations(QStringLiteral("export"));

    EXPECT_EQ(untagged.get_future().get().output, QByteArray("done"));
    // The running program was stopped partway, so it reports an error rather than the output of
    // sleep.
    const Result interrupted = first.get_future().get();
    EXPECT_TRUE(interrupted.error);
    EXPECT_EQ(waitingCompletions.load(), 0);
}

TEST(ProcessManager, AWaitingOperationCancelledIsFinishedAtOnceAndNeverLaunches)
{
    // The queue may not look at it again until unrelated programs end; its callers must not wait.
    QTemporaryDir folder;
    const QString ran = folder.filePath(QStringLiteral("ran"));
    auto operation = std::make_shared<ProcessOperation>(QStringLiteral("/bin/sh"),
        QStringList { QStringLiteral("-c"), QStringLiteral("touch \"$0\""), ran });
    bool ended = false;
    operation->setTerminationHandler([&](const ProcessOperation::Outcome&) { ended = true; });
    operation->cancel();
    EXPECT_TRUE(operation->isFinished());
    operation->start();
    EXPECT_FALSE(ended);
    EXPECT_FALSE(QFile::exists(ran));
}
