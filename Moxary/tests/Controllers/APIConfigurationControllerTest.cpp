/*
 * Runs APIConfigurationController against the StandinTest server, whose seeded config reply tests
 * can alter. The controller answers with built-in defaults until a fetch succeeds, then serves
 * addresses from the fetched configuration. The fixture supplies the clock and the profession
 * through settings callbacks, so tests can change the day and the user. A fetch reaches the server
 * at most once per calendar day of that clock. A second call made while a fetch is running never
 * has its completion run, and a failed fetch keeps the last configuration but still counts as that
 * day's fetch.
 */
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/OnboardingVideo.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::drainEvents;
using Moxary::Testing::waitUntil;
using Profession = Quendle::User::Profession;
using VideoKind = Quendle::OnboardingVideo::BarrelKind;

namespace {

// The path the controller requests on the server; configRequests counts GET requests to it.
const QString configPath = QStringLiteral("/api/api/config");

// Three default videos, in this order: developer/project with default-developer,
// designer/styleguide with no identifier, and designer/project with default-designer. The order
// matters because the first match wins.
APIConfigurationController::Defaults builtInDefaults()
{
    APIConfigurationController::Defaults defaults;
    defaults.api = QUrl(QStringLiteral("https://api.example.test/"));
    defaults.pusherBatchAuthentication = QUrl(QStringLiteral("https://push.example.test/v2/auth"));
    defaults.image = QUrl(QStringLiteral("https://image.example.test/"));
    defaults.cdn = QUrl(QStringLiteral("https://cdn.example.test/"));
    defaults.extensions = QUrl(QStringLiteral("https://extensions.example.test/"));
    defaults.vistra = QUrl(QStringLiteral("https://vistra.example.test/"));
    defaults.s3Accelerate = QUrl(QStringLiteral("https://storage.example.test/"));
    defaults.webApp = QUrl(QStringLiteral("https://app.example.test/"));
    defaults.onboardingVideos = {
        std::make_shared<Quendle::OnboardingVideo>(std::vector { Profession::developer },
            "default-developer", std::vector { VideoKind::project }),
        std::make_shared<Quendle::OnboardingVideo>(std::vector { Profession::designer },
            std::nullopt, std::vector { VideoKind::styleguide }),
        std::make_shared<Quendle::OnboardingVideo>(std::vector { Profession::designer },
            "default-designer", std::vector { VideoKind::project }),
    };
    return defaults;
}

class APIConfigurationControllerTest : public Moxary::Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        client = makeClient();
        // The clock starts at noon, so tests can move it across midnight in either direction.
        clock = QDateTime(QDate(2024, 3, 14), QTime(12, 0));
    }

    std::unique_ptr<APIConfigurationController> makeController()
    {
        APIConfigurationController::Settings settings;
        settings.defaults = [this] {
            // Counts builds, so tests can confirm the defaults are made once and not once per
            // getter.
            ++defaultsMade;
            return builtInDefaults();
        };
        settings.client = client.get();
        // Read on each use, so assigning clock in a test changes what the controller sees as now.
        settings.now = [this] { return clock; };
        settings.userProfession = [this] { return profession; };
        return std::make_unique<APIConfigurationController>(settings);
    }

    // Fetches and waits for the reply; true when the completion ran.
    bool fetchAndWait(APIConfigurationController& controller)
    {
        // Waits until isFetching is false, then drains events so the completion has had its chance
        // to run. A completion that never runs leaves this false.
        bool completed = false;
        controller.fetch([&] { completed = true; });
        EXPECT_TRUE(waitUntil([&] { return !controller.isFetching(); }));
        drainEvents();
        return completed;
    }

    // The seeded configuration reply with changes of the test's own.
    QByteArray withChanges(const std::function<void(QJsonObject&)>& change)
    {
        // Fetches the server's current config reply through the same client. A failure gives empty
        // bytes, which makes the isEmpty check below fail.
        std::optional<QByteArray> bytes;
        client->sendForData({ .path = QStringLiteral("api/config") }, nullptr,
            [&](NetworkResult<QByteArray> result) {
                bytes = std::holds_alternative<QByteArray>(result) ? std::get<QByteArray>(result)
                                                                   : QByteArray();
            });
        EXPECT_TRUE(waitUntil([&] { return bytes.has_value(); }));
        QJsonObject config = QJsonDocument::fromJson(bytes.value_or(QByteArray())).object();
        EXPECT_FALSE(config.isEmpty());
        change(config);
        // Re-encodes the edited object compactly for use as a scripted reply body.
        return QJsonDocument(config).toJson(QJsonDocument::Compact);
    }

    qsizetype configRequests() { return server.requests("GET", configPath).size(); }

    std::unique_ptr<NetworkClient> client;
    QDateTime clock;
    QString profession;
    int defaultsMade = 0;
};

} // namespace

TEST_F(APIConfigurationControllerTest, AnswersDefaultsUntilTheConfigurationArrives)
{
    auto controller = makeController();
    const auto defaults = builtInDefaults();
    const QString origin = server.origin();
    const struct
    {
        // A pointer to a const getter, so one loop can check every address before and after the
        // fetch.
        QUrl (APIConfigurationController::*getter)() const;
        QUrl before;
        QString after;
    } cases[] = {
        { &APIConfigurationController::apiURL, defaults.api, origin + "/api" },
        { &APIConfigurationController::pusherBatchAuthenticationURL,
            defaults.pusherBatchAuthentication, origin + "/v2/auth" },
        { &APIConfigurationController::imageURL, defaults.image, origin + "/image/" },
        { &APIConfigurationController::cdnURL, defaults.cdn, origin + "/cdn/" },
        { &APIConfigurationController::extensionsURL, defaults.extensions,
            origin + "/extensions/" },
        { &APIConfigurationController::vistraURL, defaults.vistra, origin + "/vistra/" },
        { &APIConfigurationController::s3AccelerateURL, defaults.s3Accelerate,
            origin + "/storage/" },
        { &APIConfigurationController::webAppURL, defaults.webApp, origin + "/web/" },
    };
    // Before any fetch, every getter returns its built-in default.
    for (const auto& entry : cases)
        EXPECT_EQ(((*controller).*entry.getter)(), entry.before);
    // No update address exists until a configuration arrives, because the defaults hold none.
    EXPECT_EQ(controller->updateURL(), std::nullopt);
    // All eight getters plus updateURL were served from a single build of the defaults.
    EXPECT_EQ(defaultsMade, 1);

    ASSERT_TRUE(fetchAndWait(*controller));
    ASSERT_TRUE(controller->configuration());
    // After the fetch each address is the server origin plus the path in the seeded reply; for
    // apiURL that is origin + "/api".
    for (const auto& entry : cases)
        EXPECT_EQ(((*controller).*entry.getter)(), QUrl(entry.after));
    EXPECT_EQ(controller->updateURL(), QUrl(origin + "/updates/appcast.xml"));
    // The fetch date is the clock's value at the time of the fetch.
    EXPECT_EQ(controller->lastFetchDate(), clock);
}

TEST_F(APIConfigurationControllerTest, FetchesAtMostOncePerCalendarDay)
{
    auto controller = makeController();
    ASSERT_TRUE(fetchAndWait(*controller));
    ASSERT_EQ(configRequests(), 1);

    // Each case moves the clock and counts requests. The completion runs either way, but the
    // server is asked only when the clock's date differs from the last fetch date, even when the
    // clock goes backwards.
    const QDate day = clock.date();
    const struct
    {
        const char* name;
        QDateTime now;
        bool sends;
    } cases[] = {
        { "later the same day", QDateTime(day, QTime(23, 59, 59)), false },
        { "just after midnight", QDateTime(day.addDays(1), QTime(0, 0, 1)), true },
        { "again that day", QDateTime(day.addDays(1), QTime(8, 0)), false },
        { "clock set back a day", QDateTime(day, QTime(9, 0)), true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        clock = entry.now;
        const qsizetype before = configRequests();
        EXPECT_TRUE(fetchAndWait(*controller));
        EXPECT_EQ(configRequests() - before, entry.sends ? 1 : 0);
    }
}

TEST_F(APIConfigurationControllerTest, AFetchInFlightAbsorbsTheNextCall)
{
    auto controller = makeController();
    // Holds the reply for 200 ms, so the second call arrives while the first is in flight.
    server.scriptReply("GET", configPath, Standin::ScriptedReply::stall(200));
    bool launchCompleted = false;
    bool activationCompleted = false;
    controller->fetch([&] { launchCompleted = true; });
    controller->fetch([&] { activationCompleted = true; });
    ASSERT_TRUE(waitUntil([&] { return launchCompleted; }));
    drainEvents();
    // The second call's completion never runs and no extra GET went out.
    EXPECT_FALSE(activationCompleted);
    EXPECT_EQ(configRequests(), 1);
}

TEST_F(APIConfigurationControllerTest, FailedFetchKeepsTheConfigurationAndWaitsForTomorrow)
{
    auto controller = makeController();
    ASSERT_TRUE(fetchAndWait(*controller));
    const auto fetched = controller->configuration();

    Standin::ScriptedReply missingEndpoint;
    missingEndpoint.status = 200;
    missingEndpoint.body
        = withChanges([](QJsonObject& config) { config.remove(QStringLiteral("url")); });
    Standin::ScriptedReply badAddress;
    badAddress.status = 200;
    badAddress.body = withChanges([](QJsonObject& config) {
        // Replaces the api entry inside url with text that is not an address.
        QJsonObject url = config.value(QStringLiteral("url")).toObject();
        url.insert(QStringLiteral("api"), QStringLiteral("no address"));
        config.insert(QStringLiteral("url"), url);
    });
    Standin::ScriptedReply truncated;
    truncated.status = 200;
    // A body cut off in the middle of an object.
    truncated.body = R"({"url": {"api": )";
    const struct
    {
        const char* name;
        Standin::ScriptedReply reply;
    } cases[] = {
        { "service unavailable", Standin::ScriptedReply::maintenance() },
        { "error body", Standin::ScriptedReply::error(500, "Oops", "Something broke.") },
        { "no endpoint record", missingEndpoint },
        { "an address that is none", badAddress },
        { "truncated JSON", truncated },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case moves one day ahead, so the fetch really goes to the server.
        clock = clock.addDays(1);
        // Captures log lines for this case; the sinks are cleared with setSinks after the loop.
        auto sink = Moxary::Testing::RecordingLogSink::install();
        server.scriptReply("GET", configPath, entry.reply);
        EXPECT_FALSE(fetchAndWait(*controller));
        // The configuration from the first fetch survives, and apiURL still points at the server's
        // api base.
        EXPECT_EQ(controller->configuration(), fetched);
        EXPECT_EQ(controller->apiURL(), QUrl(server.apiBase()));
        // lastFetchDate advances even though the fetch failed.
        EXPECT_EQ(controller->lastFetchDate(), clock);
        const QStringList texts = sink->texts();
        // Exactly one line with the failure prefix is logged per attempt; the sink's text is
        // printed if that count is wrong.
        EXPECT_TRUE(texts.filter(QStringLiteral("Fetching config failed ")).size() == 1)
            << texts.join('\n').toStdString();

        // The failure counts as today's fetch.
        const qsizetype before = configRequests();
        // A same-day fetch runs its completion without sending a request.
        EXPECT_TRUE(fetchAndWait(*controller));
        EXPECT_EQ(configRequests(), before);
    }
    Moxary::Logger::setSinks({});
}

TEST_F(APIConfigurationControllerTest, ChoosesTheOnboardingVideoForProfessionAndKind)
{
    auto controller = makeController();
    const struct
    {
        const char* name;
        QString profession;
        APIConfigurationController::BarrelKind kind;
        std::optional<QString> expected;
    } defaultCases[] = {
        { "developer, project", "developer", APIConfigurationController::BarrelKind::project,
            "default-developer" },
        { "no profession counts as designer", "", APIConfigurationController::BarrelKind::project,
            "default-designer" },
        // The first match wins even when it names no video.
        { "designer, styleguide", "designer", APIConfigurationController::BarrelKind::styleguide,
            std::nullopt },
        { "no match", "marketing", APIConfigurationController::BarrelKind::project, std::nullopt },
    };
    // Before any fetch the choice follows the defaults in order. Developer/project finds
    // default-developer, and an empty profession is treated as designer. Designer/styleguide hits
    // the entry with no identifier and yields nothing, and marketing matches nothing.
    for (const auto& entry : defaultCases) {
        SCOPED_TRACE(entry.name);
        profession = entry.profession;
        EXPECT_EQ(controller->onboardingVideoIdentifier(entry.kind), entry.expected);
    }

    // The seeded configuration has one video per kind for every profession.
    ASSERT_TRUE(fetchAndWait(*controller));
    // After the fetch, marketing, which no default lists, still gets the styleguide video from the
    // seeded reply.
    profession = QStringLiteral("marketing");
    EXPECT_EQ(
        controller->onboardingVideoIdentifier(APIConfigurationController::BarrelKind::styleguide),
        QStringLiteral("demo-styleguide-tour"));

    // An empty fetched list yields no video; the defaults are not consulted.
    clock = clock.addDays(1);
    Standin::ScriptedReply emptyVideos;
    emptyVideos.status = 200;
    emptyVideos.body = withChanges([](QJsonObject& config) {
        // Empties onboardingVideos and gives a distinct api address, which later proves this reply
        // was applied.
        config.insert(QStringLiteral("onboardingVideos"), QJsonArray());
        QJsonObject url = config.value(QStringLiteral("url")).toObject();
        url.insert(QStringLiteral("api"), QStringLiteral("http://127.0.0.1:1/api"));
        config.insert(QStringLiteral("url"), url);
    });
    server.scriptReply("GET", configPath, emptyVideos);
    ASSERT_TRUE(fetchAndWait(*controller));
    profession = QStringLiteral("developer");
    EXPECT_EQ(
        controller->onboardingVideoIdentifier(APIConfigurationController::BarrelKind::project),
        std::nullopt);
    // Confirms the new configuration was taken, so the nullopt above comes from the empty list and
    // not from a skipped fetch.
    EXPECT_EQ(controller->apiURL(), QUrl(QStringLiteral("http://127.0.0.1:1/api")));
}
