/*
 * Runs the built program at MOXARY_PROGRAM as a separate process, offscreen, with HOME and the XDG
 * folders pointed into a temporary directory. One test checks the version printed on standard
 * output; the other waits for the first window's log line on standard error, then launches a
 * second instance with a link and checks that the first instance logs receiving its argument.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real program, offscreen, with every folder of its own in a temporary home.
class ProgramLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QDir(m_home.path()).mkpath("runtime");
        // The runtime folder is made owner-only, as the XDG base directory rules expect of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(m_home.filePath("runtime"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("HOME", m_home.path());
        m_environment.insert("XDG_RUNTIME_DIR", m_home.filePath("runtime"));
        m_environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        m_environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
        m_environment.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        // Turns on info logging for moxary categories, which is where the lines the tests wait for
        // are printed.
        m_environment.insert("QT_LOGGING_RULES", "moxary.*.info=true");
    }

    void start(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_environment);
        // Each process runs in the temporary home.
        process.setWorkingDirectory(m_home.path());
        process.start(QStringLiteral(MOXARY_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Reads the process's error output until it holds `text`.
    static bool waitForOutput(QProcess& process, QByteArray& collected, const QByteArray& text)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // Waits in 500 ms steps for up to 30 seconds, appending standard error, and stops early
        // once the process has exited.
        while (!collected.contains(text) && elapsed.elapsed() < 30000) {
            process.waitForReadyRead(500);
            collected += process.readAllStandardError();
            if (process.state() == QProcess::NotRunning)
                break;
        }
        // A last read takes whatever arrived after the loop ended.
        collected += process.readAllStandardError();
        return collected.contains(text);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};

} // namespace

TEST_F(ProgramLaunchTest, PrintsItsVersion)
{
    QProcess program;
    start(program, { "--version" });
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    // The build supplies EXPECTED_VERSION; the output must be exactly "Moxary " followed by it.
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("Moxary ") + EXPECTED_VERSION);
}

TEST_F(ProgramLaunchTest, ReachesItsFirstWindowAndTakesLaterLaunchesLinks)
{
    QProcess first;
    start(first, {});
    QByteArray output;
    EXPECT_TRUE(waitForOutput(first, output, "Showing the login window")) << output.toStdString();

    QProcess second;
    // The second launch must exit with code 0 without logging a window of its own, while the first
    // instance, reading into the same buffer, logs that it received one argument.
    start(second, { "mxr://screen?pid=p&sid=s" });
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardError().contains("Showing"));
    EXPECT_TRUE(waitForOutput(first, output, "A later launch handed over 1 argument(s)"))
        << output.toStdString();

    // Asks the first instance to stop, and kills it if it has not finished within 10 seconds.
    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();
}
