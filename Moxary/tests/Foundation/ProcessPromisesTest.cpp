/*
 * Checks ProcessPromises::runProcess, which turns a ProcessManager run into a QFuture<QByteArray>.
 * The future is fulfilled with the program's output or rejected with an ErrorException carrying
 * the same process Error. watch attaches a synchronous continuation that records how often the
 * future settled, on which thread, and with what. spinUntil pumps the application's event loop
 * until a condition holds, so results delivered as events can arrive. The tests check one
 * settlement per run on the application thread, rejection by tag cancellation of both waiting and
 * running programs, and a context object that dies before the program ends.
 */
#include <Moxary/Foundation/ProcessManager.h>
#include <Moxary/Foundation/ProcessPromises.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/Error.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// How a future settled, seen from a continuation that runs where the promise was finished.
struct Settled
{
    // Counts how many times the continuation ran; every test expects exactly one.
    int count = 0;
    QThread* thread = nullptr;
    std::optional<QByteArray> output;
    std::optional<Error> error;
};

std::shared_ptr<Settled> watch(QFuture<QByteArray> future)
{
    auto settled = std::make_shared<Settled>();
    // With QtFuture::Launch::Sync the continuation runs in the thread that finishes the future, so
    // the recorded thread is the one that settled it.
    future.then(QtFuture::Launch::Sync, [settled](QFuture<QByteArray> done) {
        ++settled->count;
        settled->thread = QThread::currentThread();
        try {
            // result() rethrows the exception the future was rejected with, so a rejection lands
            // in the catch block and its Error is kept.
            settled->output = done.result();
        } catch (const ErrorException& exception) {
            settled->error = exception.error();
        }
    });
    // The record is shared with the continuation, so it stays alive however long the future takes
    // to settle.
    return settled;
}

// The limit only guards against a hang; it measures nothing.
template <class Predicate> bool spinUntil(Predicate done)
{
    QDeadlineTimer deadline(20'000);
    // Each round waits up to 10 ms for events instead of spinning, and the 20 s deadline ends a
    // hung run.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    // Anything queued behind the settlement (a second one) gets its chance to run too.
    QCoreApplication::processEvents();
    // The condition is checked once more at the end, so on a timeout the caller's assertion fails
    // instead of hanging.
    return done();
}

std::shared_ptr<Settled> settle(QFuture<QByteArray> future)
{
    auto settled = watch(future);
    // EXPECT rather than ASSERT: on a timeout the record still comes back with a count of 0, and
    // the caller's own checks report what is missing.
    EXPECT_TRUE(spinUntil([&] { return settled->count > 0; }));
    return settled;
}

struct RunCase
{
    const char* name;
    QString launchPath;
    QStringList arguments;
    // When set, the run must succeed with exactly these bytes; when absent, it must be rejected
    // with code as the error code.
    std::optional<QByteArray> output;
    int code = 0;
    // Absent means the "standardOutputString" key must be missing from userInfo; a value, even an
    // empty one, must match.
    std::optional<QString> standardOutputString = std::nullopt;
    // Absent means standard error is not checked at all.
    std::optional<QString> standardErrorString = std::nullopt;
};

} // namespace

TEST(ProcessPromises, FulfilsWithTheOutputOrRejectsWithTheProcessError)
{
    const QString shell = QStringLiteral("/bin/sh");
    const QString c = QStringLiteral("-c");
    // The rows cover: output with an embedded NUL kept whole (three bytes); empty output, which is
    // still a success; a failure carrying both outputs; a failure whose standard output is not
    // UTF-8 and so is left out while standard error is an empty string; and a missing program,
    // which has code -1 and an empty standard output string.
    const RunCase cases[] = {
        { "output", shell, { c, QStringLiteral("printf 'a\\000b'") }, QByteArray("a\0b", 3) },
        { "empty output", shell, { c, QStringLiteral("exit 0") }, QByteArray() },
        { "status 3", shell,
            { c, QStringLiteral("printf partial; printf 'bad input' >&2; exit 3") }, std::nullopt,
            3, QStringLiteral("partial"), QStringLiteral("bad input") },
        { "not UTF-8", shell, { c, QStringLiteral("printf '\\377'; exit 5") }, std::nullopt, 5,
            std::nullopt, QString() },
        { "missing program", QStringLiteral("/no/such/program"), {}, std::nullopt, -1, QString() },
    };
    ProcessManager manager(2);
    for (const RunCase& row : cases) {
        SCOPED_TRACE(row.name);
        const auto settled = settle(ProcessPromises::runProcess(manager, nullptr, row.launchPath,
            row.arguments, QualityOfService::userInitiated, OperationQueuePriority::normal));
        EXPECT_EQ(settled->count, 1);
        // Settlement must reach the application's main thread.
        EXPECT_EQ(settled->thread, QCoreApplication::instance()->thread());
        EXPECT_EQ(settled->output, row.output);
        // A successful row has no error fields to check.
        if (row.output) {
            EXPECT_FALSE(settled->error);
            continue;
        }
        ASSERT_TRUE(settled->error);
        const Error& error = *settled->error;
        EXPECT_TRUE(error.domain().endsWith(QLatin1String(".errorDomain.ProcessManager")));
        EXPECT_EQ(error.code(), row.code);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Process failed."));
        EXPECT_EQ(error.userInfo().value(QStringLiteral("code")), QVariant(row.code));
        if (row.standardOutputString) {
            EXPECT_EQ(error.userInfo().value(QStringLiteral("standardOutputString")),
                QVariant(*row.standardOutputString));
        } else {
            EXPECT_FALSE(error.userInfo().contains(QStringLiteral("standardOutputString")));
        }
        if (row.standardErrorString) {
            EXPECT_EQ(error.userInfo().value(QStringLiteral("standardErrorString")),
                QVariant(*row.standardErrorString));
        }
    }
}

TEST(ProcessPromises, CancellingATagRejectsWaitingAndRunningProgramsOnce)
{
    ProcessManager manager(1);
    QTemporaryDir folder;
    const QString started = folder.filePath(QStringLiteral("started"));
    const QString ran = folder.filePath(QStringLiteral("ran"));
    const auto running = watch(ProcessPromises::runProcess(manager, nullptr,
        QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("touch \"$0\"; exec sleep 30"), started },
        QualityOfService::defaultLevel, OperationQueuePriority::normal, QStringLiteral("blocker")));
    // The blocker must be running before the second program is queued, so that with one slot the
    // second one has to wait.
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(started); }));
    // Even veryHigh priority cannot start it while the only slot is taken; the export tag lets it
    // be cancelled apart from the blocker.
    const auto waiting = watch(ProcessPromises::runProcess(manager, nullptr,
        QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("touch \"$0\""), ran },
        QualityOfService::defaultLevel, OperationQueuePriority::veryHigh,
        QStringLiteral("export")));

    // The waiting program is rejected now, not once the program ahead of it has ended.
    manager.cancelOperations(QStringLiteral("export"));
    // The waiting program's future settles while the blocker is still running, which the next line
    // confirms.
    ASSERT_TRUE(spinUntil([&] { return waiting->count > 0; }));
    EXPECT_EQ(running->count, 0);

    manager.cancelOperations(QStringLiteral("blocker"));
    ASSERT_TRUE(spinUntil([&] { return running->count > 0; }));

    for (const auto& settled : { waiting, running }) {
        SCOPED_TRACE(settled == waiting ? "waiting" : "running");
        EXPECT_EQ(settled->count, 1);
        EXPECT_EQ(settled->thread, QCoreApplication::instance()->thread());
        EXPECT_FALSE(settled->output);
        ASSERT_TRUE(settled->error);
        // Both rejections carry an Error marked as cancelled rather than a process failure.
        EXPECT_TRUE(settled->error->isCancelled());
    }
    // The marker the cancelled program would have made is absent, so it never launched.
    EXPECT_FALSE(QFile::exists(ran));
}

TEST(ProcessPromises, ContextGoneFirstCancelsTheFutureButNotTheProgram)
{
    QTemporaryDir folder;
    const QString ran = folder.filePath(QStringLiteral("ran"));
    ProcessManager manager(1);
    // The context is a plain object with no parent, deleted by hand right after the run is queued.
    auto* context = new QObject;
    // Quality of service, priority and tag are left at their defaults.
    auto future = ProcessPromises::runProcess(manager, context, QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("touch \"$0\"; printf done"), ran });
    delete context;
    ASSERT_TRUE(spinUntil([&] { return future.isFinished(); }));
    // Losing the context cancels the future with no result.
    EXPECT_TRUE(future.isCanceled());
    EXPECT_EQ(future.resultCount(), 0);
    // The program is not stopped, though: it still creates its marker.
    EXPECT_TRUE(QFile::exists(ran));
}
