/*
 * Starts the built program as a separate process and checks it from outside. Bad option values and
 * an unopenable database must end the run with an exit code and a message naming the culprit. A
 * running instance must hide its control routes unless it was started with a control key. A
 * running instance reports its port as the first line of standard output, and the tests turn that
 * line into the origin they call.
 */
#include "StandinTestClient.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

// The program as a script or a newcomer starts it; stopped again when the test ends.
class RunningProgram
{
public:
    explicit RunningProgram(const QStringList& arguments)
    {
        Testing::ensureApplication();
        m_process.setProgram(QStringLiteral(MOXARY_STANDIN_PROGRAM));
        m_process.setArguments(arguments);
        // Only the arguments decide whether there is a control API.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("MOXARY_STANDIN_CONTROL_KEY"));
        m_process.setProcessEnvironment(environment);
        m_process.start();
        if (m_process.waitForStarted() && m_process.waitForReadyRead(30000))
            origin = QStringLiteral("http://127.0.0.1:")
                + QString::fromLatin1(m_process.readLine().trimmed());
    }
    ~RunningProgram()
    {
        // Asks the program to stop, then waits up to 10 seconds. Each instance in a test is
        // stopped when that test ends.
        m_process.terminate();
        m_process.waitForFinished(10000);
    }

    QString origin;

private:
    QProcess m_process;
};

struct Outcome
{
    // -1 is what a run that timed out reports, since runToEnd then returns a default Outcome with
    // empty standard error.
    int exitCode = -1;
    QString standardError;
};

Outcome runToEnd(const QStringList& arguments)
{
    Testing::ensureApplication();
    QProcess process;
    process.start(QStringLiteral(MOXARY_STANDIN_PROGRAM), arguments);
    // A program still running after 30 seconds is killed and waited for, so no process outlives
    // the test.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardError()) };
}

TEST(StandinProgramTest, RefusesBadValuesNamingTheOptionOrPath)
{
    const struct
    {
        QStringList arguments;
        const char* named;
    } cases[] = {
        { { QStringLiteral("--port"), QStringLiteral("0") }, "--port" },
        { { QStringLiteral("--port"), QStringLiteral("65536") }, "--port" },
        { { QStringLiteral("--port"), QStringLiteral("-1") }, "--port" },
        { { QStringLiteral("--port"), QStringLiteral("http") }, "--port" },
        { { QStringLiteral("--activity-timeout"), QStringLiteral("soon") }, "--activity-timeout" },
        { { QStringLiteral("--control-key"), QString() }, "--control-key" },
    };
    for (const auto& entry : cases) {
        const QString call = entry.arguments.join(QLatin1Char(' '));
        const Outcome outcome = runToEnd(entry.arguments);
        // Bad option values end the run with exit code 2. A database that cannot be opened,
        // checked below, ends it with 1.
        EXPECT_EQ(outcome.exitCode, 2) << call.toStdString();
        EXPECT_TRUE(outcome.standardError.contains(QLatin1String(entry.named)))
            << call.toStdString() << ": " << outcome.standardError.toStdString();
    }

    QTemporaryDir folder;
    // The parent folders don't exist inside the fresh temporary directory, so opening the database
    // must fail, and the error must quote the full path.
    const QString database = folder.filePath(QStringLiteral("missing/folder/standin.sqlite"));
    const Outcome unopened = runToEnd({ QStringLiteral("--database"), database });
    EXPECT_EQ(unopened.exitCode, 1);
    EXPECT_TRUE(unopened.standardError.contains(database)) << unopened.standardError.toStdString();
}

// The demo run serves people: nobody may issue themselves a token or read the logged passwords.
TEST(StandinProgramTest, OffersTheControlApiOnlyWithAKey)
{
    const RunningProgram demo({});
    ASSERT_FALSE(demo.origin.isEmpty());
    // Without a key the ordinary API still answers. The control routes, including the one that
    // issues tokens, answer 404 as if absent rather than refusing.
    EXPECT_EQ(send("GET", demo.origin + QStringLiteral("/api/api/config")).status, 200);
    EXPECT_EQ(send("GET", demo.origin + QStringLiteral("/control/requests")).status, 404);
    EXPECT_EQ(send("POST", demo.origin + QStringLiteral("/control/token"),
                  R"({"userId":"5f1a00000000000000000a01"})")
                  .status,
        404);

    const QByteArray key = QByteArrayLiteral("a-key-for-this-test");
    // Both instances run at the same time, each on its own reported port.
    const RunningProgram keyed({ QStringLiteral("--control-key"), QString::fromLatin1(key) });
    ASSERT_FALSE(keyed.origin.isEmpty());
    const QString requests = keyed.origin + QStringLiteral("/control/requests");
    // With a key configured the route exists, so a call without the key header gets 403 instead of
    // 404.
    EXPECT_EQ(send("GET", requests).status, 403);
    EXPECT_EQ(send("GET", requests, {}, { { "Moxary-Control-Key", key } }).status, 200);
}

} // namespace
} // namespace Moxary::Standin
