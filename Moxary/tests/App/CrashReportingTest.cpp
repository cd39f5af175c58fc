/*
 * Drives CrashReporting through a fake client and fake sources. Each fake appends a line of text
 * to calls, so every test compares what was reached and in what order. A fixed clock, now, makes
 * report ages exact. SetUp installs a recording analytics client and turns sending on, and
 * TearDown undoes both, so feedback events land in analytics->events without leaking into other
 * tests. Each CrashReporting comes from make(), whose optional log file path decides whether the
 * current log file exists.
 */
#include <Moxary/App/CrashReporting.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// Every age is measured from this instant: one hour before it falls inside the last day, and two
// days before it does not.
const QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);

class CrashReportingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    // Every lambda captures this, so a CrashReporting built here must not outlive the fixture.
    // Leaving logFile empty means there is no current log file.
    CrashReporting make(std::optional<QString> logFile = std::nullopt)
    {
        CrashReporting::Client client;
        client.start
            = [this](const QString& secret) { calls << QStringLiteral("start ") + secret; };
        client.setUserIdentifier
            = [this](const QString& user) { calls << QStringLiteral("user ") + user; };
        client.sendPendingReports = [this] { calls << QStringLiteral("send"); };
        CrashReporting::Sources sources;
        sources.diagnostics = [] { return QStringLiteral("diagnostics"); };
        sources.currentLogFilePath = [logFile] { return logFile; };
        sources.showFeedbackWindow
            = [this](const QString& incident) { calls << QStringLiteral("window ") + incident; };
        sources.now = [] { return now; };
        return CrashReporting(client, sources);
    }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics
        = std::make_shared<Testing::RecordingAnalyticsClient>();
    QStringList calls;
};

TEST_F(CrashReportingTest, StartsOnlyWithASecretAndNamesTheSignedInUser)
{
    auto reporting = make();
    // An empty secret makes start fail before any client call is made.
    EXPECT_FALSE(reporting.start(QString(), QStringLiteral("u1")));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(reporting.start(QStringLiteral("s3cr3t"), QStringLiteral("u1")));
    // Without a user, start runs but sets no identifier, so only one "user u1" line appears.
    EXPECT_TRUE(reporting.start(QStringLiteral("s3cr3t"), std::nullopt));
    EXPECT_EQ(calls, QStringList({ "start s3cr3t", "user u1", "start s3cr3t" }));
}

TEST_F(CrashReportingTest, AsksForFeedbackOnlyAboutACrashOfTheLastDay)
{
    struct Case
    {
        const char* name;
        QList<CrashReporting::Report> reports;
        bool waits;
        QStringList calls;
    };
    // Only a report less than a day old opens the feedback window. confirmCrashReports then
    // returns true and sends nothing yet. In the "an hour ago" case, the five-day-old i2 next to
    // i1 makes no difference. Reports that are older, or that have no error time, are sent at
    // once.
    const QList<Case> cases {
        { "no reports", {}, false, { "send" } },
        { "no error time", { { "i0", std::nullopt } }, false, { "send" } },
        { "an hour ago", { { "i1", now.addSecs(-3600) }, { "i2", now.addDays(-5) } }, true,
            { "window i1" } },
        { "two days ago", { { "i3", now.addDays(-2) } }, false, { "send" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto reporting = make();
        EXPECT_EQ(reporting.confirmCrashReports(c.reports), c.waits);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(CrashReportingTest, FeedbackGoesWithTheFirstAttachmentOnly)
{
    auto reporting = make();
    reporting.sendFeedback(QStringLiteral("It froze while exporting"));
    EXPECT_EQ(calls, QStringList({ "send" }));

    // The first attachment after feedback wraps the text in --%-- markers below the diagnostics.
    // It also logs one analytics event carrying the crash identifier and the feedback.
    const auto first = reporting.attachment({ QStringLiteral("i1"), now });
    EXPECT_EQ(first.fileName, QStringLiteral("logs.txt"));
    EXPECT_EQ(first.text,
        QStringLiteral("diagnostics\n\nUser feedback:\n--%--\nIt froze while exporting\n--%--\n"));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Sent app crash feedback"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("Crash Identifier")),
        QStringLiteral("i1"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("User Feedback")),
        QStringLiteral("It froze while exporting"));

    // Each piece of feedback is used up by one attachment, so the second attachment holds only the
    // diagnostics and records no new event.
    EXPECT_EQ(
        reporting.attachment({ QStringLiteral("i2"), now }).text, QStringLiteral("diagnostics"));
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(CrashReportingTest, EmptyFeedbackIsNone)
{
    auto reporting = make();
    // Empty feedback is stored as no feedback at all: nothing is pending, the attachment is plain
    // diagnostics, and no event is sent.
    reporting.sendFeedback(QString());
    EXPECT_FALSE(reporting.pendingFeedback());
    EXPECT_EQ(reporting.attachment({}).text, QStringLiteral("diagnostics"));
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(CrashReportingTest, AttachesTheLogFileWhenItReadsAsText)
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("text.log"));
    const QString binary = folder.filePath(QStringLiteral("binary.log"));
    for (const auto& [path, bytes] : { std::pair { text, QByteArray("line one\nline two") },
             std::pair { binary, QByteArray("\xff\xfe\xc3(") } }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A log file that reads as text follows the diagnostics after a blank line. A file that does
    // not read as text, or a missing one, leaves the diagnostics alone.
    EXPECT_EQ(make(text).attachment({}).text, QStringLiteral("diagnostics\n\nline one\nline two"));
    EXPECT_EQ(make(binary).attachment({}).text, QStringLiteral("diagnostics"));
    EXPECT_EQ(make(folder.filePath(QStringLiteral("missing.log"))).attachment({}).text,
        QStringLiteral("diagnostics"));
}

} // namespace
} // namespace Moxary
