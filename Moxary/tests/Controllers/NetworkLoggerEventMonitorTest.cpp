/*
 * Tests for the monitor that writes network exchanges to the logger through a recording sink,
 * which captures each entry's text. The fixture's completion() builds one fixed POST exchange,
 * with sensitive headers and body fields, for a chosen status and URL. Each test logs through a
 * monitor and then checks the captured text. Collect-all mode is static state shared by every
 * monitor, so SetUp and TearDown reset its start date to keep tests independent.
 */
#include <Moxary/Foundation/Gzip.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Monitor = NetworkLoggerEventMonitor;

namespace {

class NetworkLoggerEventMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sink = Moxary::Testing::RecordingLogSink::install();
        // A start date left by an earlier test would switch on collect-all mode here and log
        // successful requests too.
        Monitor::setCollectAllNetworkLogsStartDate(std::nullopt);
    }
    void TearDown() override
    {
        Monitor::setCollectAllNetworkLogsStartDate(std::nullopt);
        // Empty sinks detach the recording sink, so later tests do not write into this fixture's
        // capture.
        Logger::setSinks({});
    }

    // The request body is stored gzip-compressed, so a logged readable body shows that the monitor
    // decompresses it first.
    static Monitor::Completion completion(
        int status, const QString& url = QStringLiteral("https://api.test/api/projects/5"))
    {
        Monitor::Completion value;
        const QByteArray body
            = R"({"name":"Home/Detail","token":"session-secret","nested":{"password":"pw"}})";
        value.request = Monitor::LoggedRequest { "POST", QUrl(url),
            { { "Moxary-Token", "tok-123" }, { "Moxary-Socket-Id", "9.9" },
                { "Content-Type", "application/json" } },
            Gzip::compress(body) };
        HTTPResponse response;
        response.url = QUrl(url);
        response.statusCode = status;
        response.headers
            = { { "Content-Type", "application/json" }, { "Moxary-Token", "renewed-tok" } };
        value.response = response;
        value.responseBody = R"({"title":"Not found","message":"a/b"})";
        // Only statuses of 300 or more carry an error, so completion(200) is a plain success.
        if (status >= 300)
            value.error = NetworkFailure::unacceptableStatus(status);
        value.durationSeconds = 0.25;
        return value;
    }

    // The separator keeps the entries apart, so a check on the joined text cannot match across two
    // entries.
    QString logged() const { return sink->texts().join(QStringLiteral("\n----\n")); }

    std::shared_ptr<Moxary::Testing::RecordingLogSink> sink;
};

} // namespace

TEST_F(NetworkLoggerEventMonitorTest, ReleaseFailureIsLoggedWithoutSecrets)
{
    const Monitor release(false, false, true);
    // A success with collect-all mode off produces no entry.
    release.logCompletedRequest(completion(200));
    EXPECT_TRUE(sink->texts().isEmpty());

    release.logCompletedRequest(completion(404));
    ASSERT_EQ(sink->texts().size(), 1);
    const QString text = logged();
    EXPECT_TRUE(text.startsWith(Logger::sanitizedText(
        QStringLiteral("Network Request failed\nRequest Method = POST\nRequest URL = "
                       "https://api.test/api/projects/5"))))
        << text.toStdString();
    // The key/value spacing shows the decompressed JSON was pretty-printed rather than logged raw.
    EXPECT_TRUE(text.contains(QStringLiteral("\"name\": \"Home/Detail\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Response Code = 404")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"message\": \"a/b\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Content-Type")));
    // Request and response header values and nested body fields are checked, not only top-level
    // ones.
    for (const char* secret : { "tok-123", "9.9", "renewed-tok", "session-secret", "\"pw\"" })
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    EXPECT_FALSE(text.contains(QStringLiteral("Duration")));
    // The raw first line is read because the level marker appears there, not in the entry text.
    EXPECT_TRUE(sink->lines.front().find("error") != std::string::npos
        || sink->lines.front().find("ERROR") != std::string::npos);
}

TEST_F(NetworkLoggerEventMonitorTest, CredentialAddressesNeverLogBodies)
{
    const Monitor release(false, false, true);
    for (const QString& url : { QStringLiteral("https://api.test/api/v2/users/LOGIN"),
             QStringLiteral("https://api.test/api/Auth/grant/token") }) {
        // Both buffers are cleared so each URL is judged only by its own entry.
        sink->lines.clear();
        sink->payloads.clear();
        release.logCompletedRequest(completion(401, url));
        const QString text = logged();
        EXPECT_TRUE(text.contains(QStringLiteral("Response Code = 401"))) << url.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Request Body")));
        EXPECT_FALSE(text.contains(QStringLiteral("Response Body")));
    }
}

TEST_F(NetworkLoggerEventMonitorTest, CollectingLogsEverythingForTwentyFiveHours)
{
    const Monitor release(false, false, true);
    Monitor::toggleCollectAllNetworkLogs();
    EXPECT_TRUE(Monitor::isCollectingAllNetworkLogs());
    auto timedOut = completion(200);
    // With no response or response body, the exchange stands for one that never got an answer.
    timedOut.response.reset();
    timedOut.responseBody.reset();
    release.logCompletedRequest(completion(200));
    release.logCompletedRequest(timedOut);
    ASSERT_EQ(sink->texts().size(), 2);
    // In collect-all mode a success is logged with a "completed" heading instead of "failed".
    EXPECT_TRUE(sink->texts().at(0).startsWith(QStringLiteral("Network Request completed")));
    EXPECT_FALSE(sink->texts().at(1).contains(QStringLiteral("Response Code")));

    // 25 hours after the start date collection has expired, while two minutes short of that it is
    // still on.
    Monitor::setCollectAllNetworkLogsStartDate(QDateTime::currentDateTimeUtc().addSecs(-25 * 3600));
    EXPECT_FALSE(Monitor::isCollectingAllNetworkLogs());
    Monitor::setCollectAllNetworkLogsStartDate(
        QDateTime::currentDateTimeUtc().addSecs(-25 * 3600 + 120));
    EXPECT_TRUE(Monitor::isCollectingAllNetworkLogs());
    // Toggling while collecting turns the mode off.
    Monitor::toggleCollectAllNetworkLogs();
    EXPECT_FALSE(Monitor::isCollectingAllNetworkLogs());
}

TEST_F(NetworkLoggerEventMonitorTest, DebugBuildLogsSendingAndDurationOnly)
{
    const Monitor debug(false, false, false);
    debug.logSentRequest(*completion(200).request);
    debug.logCompletedRequest(completion(500));
    const QStringList texts = sink->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.at(0).toStdString(),
        Logger::sanitizedText(QStringLiteral("Network request sent\nRequest Method = POST\n"
                                             "Request URL = https://api.test/api/projects/5"))
            .toStdString());
    // The duration is printed with four decimals, so 0.25 becomes 0.2500.
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Duration = 0.2500 s")));
    EXPECT_FALSE(texts.at(1).contains(QStringLiteral("Headers")));
    EXPECT_FALSE(texts.at(1).contains(QStringLiteral("Body")));
}

TEST(NetworkLoggerBodies, TextMasksPrettyPrintsOrDrops)
{
    EXPECT_EQ(Monitor::bodyText(R"({"url":"https://a/b"})"),
        QStringLiteral("{\n    \"url\": \"https://a/b\"\n}"));
    EXPECT_EQ(Monitor::bodyText("plain words"), QStringLiteral("plain words"));
    // Bytes that are not valid UTF-8 give no text at all.
    EXPECT_FALSE(Monitor::bodyText(QByteArray("\xff\xfe\x00\x81", 4)).has_value());
    const auto masked = Monitor::bodyText(
        R"([{"securityToken":"s","secretAccessKey":"k","currentPassword":"p","id":"1"}])");
    ASSERT_TRUE(masked.has_value());
    EXPECT_FALSE(masked->contains(QLatin1String("\"s\"")));
    EXPECT_FALSE(masked->contains(QLatin1String("\"k\"")));
    EXPECT_FALSE(masked->contains(QLatin1String("\"p\"")));
    // Only values under keys that carry a token, key or password are masked, so the id stays.
    EXPECT_TRUE(masked->contains(QLatin1String("\"1\"")));
}
