/*
 * Checks Logger's file-format output and its error reports. The fixture sends Logger output to a
 * recording sink that keeps warnings and above, sends reports to a RecordingSender, and sets the
 * ErrorReport settings to a release build. It restores the saved settings afterwards, because
 * settings() is shared. Tests cover the entry format, the escaping of line breaks,
 * decoding-failure messages, the JSON event and auth header of a report, a failed send, and builds
 * without an environment.
 */
#include <Moxary/Controllers/Monitoring/ErrorReport.h>
#include <Moxary/Controllers/Monitoring/ErrorReportSender.h>
#include <Moxary/Controllers/Logging/FileLoggerFormatter.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>

using namespace Moxary;

namespace {

using RecordingSink = Moxary::Testing::RecordingLogSink;

class RecordingSender final : public ErrorReportSender
{
public:
    // One request as sent, with its body parsed back into a JSON object.
    struct Sent
    {
        QUrl url;
        QJsonObject event;
        Headers headers;
    };
    std::vector<Sent> sent;
    // When this is set, every send fails with this error.
    std::optional<Error> failWith;

    void send(const QUrl& url, const QByteArray& body, const Headers& headers,
        Completion completion) override
    {
        sent.push_back({ url, QJsonDocument::fromJson(body).object(), headers });
        // The completion runs before send returns, with a pointer to failWith on failure or
        // nullptr on success.
        completion(failWith ? &*failWith : nullptr);
    }
};

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sink = std::make_shared<RecordingSink>();
        // At warning level, the info line in the first test is dropped.
        sink->set_level(spdlog::level::warn);
        Logger::setSinks({ sink });
        sender = std::make_shared<RecordingSender>();
        Logger::setReportSender(sender);
        // settings() hands out shared state, so a copy is kept here and restored in TearDown.
        savedSettings = ErrorReport::settings();
        ErrorReport::settings().environment = QStringLiteral("release");
        ErrorReport::settings().bundleIdentifier = QStringLiteral("com.moxary.Moxary");
        ErrorReport::settings().appVersion = QStringLiteral("4.2");
        // An empty provider means reports carry no user.
        ErrorReport::setUserProvider({});
    }
    void TearDown() override
    {
        Logger::setSinks({});
        Logger::setReportSender(nullptr);
        ErrorReport::settings() = savedSettings;
        ErrorReport::setUserProvider({});
    }

    std::shared_ptr<RecordingSink> sink;
    std::shared_ptr<RecordingSender> sender;
    ErrorReport::Settings savedSettings;
};

// An entry is "[LEVEL] yyyy/MM/dd HH:mm:ss message" followed by a blank line. Dot matches newlines
// so that escaped multi-line messages still match.
const QRegularExpression entryPattern(
    QStringLiteral("^\\[(ERROR|WARNING)\\] \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)\n\n$"),
    QRegularExpression::DotMatchesEverythingOption);

} // namespace

TEST_F(LoggerTest, WritesLevelledLinesInTheFileFormatAboveTheThreshold)
{
    const Error error(QStringLiteral("d"), -1, QStringLiteral("Disk full"));
    Logger::log(Logger::Level::info, QStringLiteral("Not written"));
    Logger::log(Logger::Level::warning, QStringLiteral("Creating directory failed"));
    // Fatal is written with the ERROR tag, and the error's description follows the message after a
    // space.
    Logger::log(Logger::Level::fatal, QStringLiteral("Saving failed"), error);
    // Flushing drains the queued warning before the lines are counted.
    Logger::flush();

    ASSERT_EQ(sink->lines.size(), 2u);
    // The fatal line is written before the call returns, so it may precede the queued warning.
    std::sort(sink->lines.begin(), sink->lines.end());
    const auto fatal = entryPattern.match(QString::fromStdString(sink->lines[0]));
    ASSERT_TRUE(fatal.hasMatch()) << sink->lines[0];
    EXPECT_EQ(fatal.captured(1), QStringLiteral("ERROR"));
    EXPECT_EQ(fatal.captured(2), QStringLiteral("Saving failed ") + error.description());
    const auto warning = entryPattern.match(QString::fromStdString(sink->lines[1]));
    ASSERT_TRUE(warning.hasMatch()) << sink->lines[1];
    EXPECT_EQ(warning.captured(2), QStringLiteral("Creating directory failed"));
}

TEST_F(LoggerTest, LineBreaksInAMessageCannotForgeAnEntry)
{
    Logger::log(Logger::Level::error,
        QStringLiteral("Decoding failed\n[ERROR] 2021/03/02 14:03:09 forged\r\nbell\x07"));
    ASSERT_EQ(sink->lines.size(), 1u);
    const QString line = QString::fromStdString(sink->lines[0]);
    EXPECT_EQ(line.count(QStringLiteral("\n[")), 0);
    EXPECT_TRUE(
        line.contains(QStringLiteral("\n    [ERROR] 2021/03/02 14:03:09 forged\n    bell\\x07")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("\n\n")));
}

TEST_F(LoggerTest, DecodingFailureNamesTheTypeAndTheUserInfo)
{
    // Without user info, the error text follows the type text directly. With user info, the
    // entries appear in brackets and the projectID key prints as "Project ID".
    Logger::logDecodingFailure(QStringLiteral("Project"), QStringLiteral("keyNotFound"));
    Logger::logDecodingFailure(QStringLiteral("Screen"), QStringLiteral("typeMismatch"),
        { { QLatin1String(Logger::UserInfoKey::projectID), QStringLiteral("p1") } });
    ASSERT_EQ(sink->payloads.size(), 2u);
    EXPECT_EQ(sink->payloads[0], "Decoding response data to Project model failed keyNotFound");
    EXPECT_EQ(sink->payloads[1],
        "Decoding response data to Screen model failed with user info: [\"Project ID\": p1] "
        "typeMismatch");
}

TEST_F(LoggerTest, ReportSendsOneEventAndWritesNothingLocally)
{
    std::vector<QString> captured;
    // The capture hook sees each report's message and file, so two reports give two calls.
    Logger::setReportCapture(
        [&](const QString& message, const std::optional<Error>&, const QString& file,
            const QString&, int) { captured.push_back(message + QLatin1Char('@') + file); });

    // The caller's values under the error and file keys do not reach the event: extra holds only
    // File, Function and Line, and File is this source file's base name.
    Logger::report(Logger::Level::fatal, QStringLiteral("Ordering tags failed"), std::nullopt,
        { { QLatin1String(Logger::UserInfoKey::error), QStringLiteral("caller's own") },
            { QLatin1String(Logger::UserInfoKey::file), QStringLiteral("caller's file") } });
    // The user provider is set only before the second report, so only that event has a user.
    ErrorReport::setUserProvider([] {
        return ErrorReport::User { QStringLiteral("u1"), QStringLiteral("u1@example.com") };
    });
    Logger::report(Logger::Level::error, QStringLiteral("Moving tag failed"),
        Error(QStringLiteral("d"), 7, QStringLiteral("Conflict")));
    Logger::setReportCapture({});
    Logger::flush();

    // Reports write nothing to the local sink.
    EXPECT_TRUE(sink->lines.empty());
    ASSERT_EQ(sender->sent.size(), 2u);
    const QJsonObject first = sender->sent[0].event;
    EXPECT_EQ(first.value(QStringLiteral("level")).toString(), QStringLiteral("fatal"));
    // release joins the bundle identifier and the app version with a hyphen.
    EXPECT_EQ(
        first.value(QStringLiteral("release")).toString(), QStringLiteral("com.moxary.Moxary-4.2"));
    EXPECT_FALSE(first.contains(QStringLiteral("user")));
    const QJsonObject extra = first.value(QStringLiteral("extra")).toObject();
    EXPECT_EQ(extra.keys(),
        (QStringList {
            QStringLiteral("File"), QStringLiteral("Function"), QStringLiteral("Line") }));
    EXPECT_EQ(extra.value(QStringLiteral("File")).toString(), QStringLiteral("LoggerTest.cpp"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$"))
                    .match(extra.value(QStringLiteral("Line")).toString())
                    .hasMatch());

    const QJsonObject second = sender->sent[1].event;
    EXPECT_EQ(
        second.value(QStringLiteral("message")).toString(), QStringLiteral("Moving tag failed"));
    EXPECT_TRUE(second.value(QStringLiteral("extra"))
                    .toObject()
                    .value(QStringLiteral("Error"))
                    .toString()
                    .contains(QStringLiteral("Conflict")));
    EXPECT_EQ(second.value(QStringLiteral("user")).toObject().keys(),
        (QStringList { QStringLiteral("email"), QStringLiteral("id") }));

    const auto& headers = sender->sent[0].headers;
    // The auth header carries the protocol version, the client, a numeric timestamp and a 32-digit
    // hex key.
    const auto auth = std::find_if(
        headers.cbegin(), headers.cend(), [](const auto& h) { return h.first == "X-Sentry-Auth"; });
    ASSERT_NE(auth, headers.cend());
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral(
            "^Sentry "
            "sentry_version=7,sentry_client=cocoa,sentry_timestamp=\\d+,sentry_key=[0-9a-f]{32}$"))
                    .match(QString::fromUtf8(auth->second))
                    .hasMatch())
        << auth->second.toStdString();
    EXPECT_EQ(captured.size(), 2u);
}

TEST_F(LoggerTest, ReportFailuresAreLoggedOnceAndBuildsWithoutEnvironmentSendNothing)
{
    sender->failWith = Error(QStringLiteral("api"), 500, QStringLiteral("Server error"));
    // The failed send is logged once, with a message starting "Sending logs to Sentry failed".
    // That log line is not itself reported, so only one request was sent.
    Logger::report(Logger::Level::error, QStringLiteral("Applying event failed"), std::nullopt);
    ASSERT_EQ(sink->payloads.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(sink->payloads[0])
                    .startsWith(QStringLiteral("Sending logs to Sentry failed ")));
    EXPECT_EQ(sender->sent.size(), 1u);

    // Without an environment setting, report sends nothing.
    ErrorReport::settings().environment.reset();
    Logger::report(Logger::Level::error, QStringLiteral("Applying event failed"), std::nullopt);
    EXPECT_EQ(sender->sent.size(), 1u);
}
