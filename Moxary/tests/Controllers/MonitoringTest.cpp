/*
 * Tests the experiment and monitoring controllers against fakes. FakeExperimentClient sits behind
 * the shared ExperimentsManager and records each decision and tracked event. RecordingServices
 * plays both the tracing and the error-reporting service and logs each call as a line of text, so
 * call order can be compared. The fixture installs the fake client and a user provider on the
 * shared manager before each test and removes them afterwards, because the manager outlives any
 * one test. Tracker settings reach PerformanceMonitor through the decision's variables under the
 * "trackers" key, which configure() fills from JSON.
 */
#include <Moxary/Controllers/Analytics/ExperimentClient.h>
#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Monitoring/MonitoringServices.h>
#include <Moxary/Controllers/Monitoring/PerformanceMonitor.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class FakeExperimentClient final : public ExperimentClient
{
public:
    // One call to decide: the flag, the identifier it was decided for, the attributes sent, and
    // whether the decision event was to be suppressed.
    struct Asked
    {
        QString flag;
        QString user;
        QVariantMap attributes;
        bool suppressed;
    };
    std::vector<Asked> asked;
    QStringList tracked;
    bool enabled = true;
    QJsonObject variables;
    // Returned from track; it stays empty unless a test sets it.
    std::optional<QString> trackFailure;

    std::optional<Decision> decide(const QString& flagKey, const QString& userIdentifier,
        const QVariantMap& attributes, bool disableDecisionEvent) override
    {
        asked.push_back({ flagKey, userIdentifier, attributes, disableDecisionEvent });
        // Each decision answers with whatever enabled and variables hold at that moment, so a test
        // changes them between calls to steer later answers.
        return Decision { enabled, variables };
    }
    std::optional<QString> track(
        const QString& eventKey, const QString&, const QVariantMap&, const QVariantMap&) override
    {
        tracked << eventKey;
        return trackFailure;
    }
};

// start is overloaded on its argument type, one per interface. The recorded lines show which
// service started and with what setting.
class RecordingServices final : public TracingService, public ErrorReportingService
{
public:
    QStringList calls;
    ErrorReportingService::Report lastReport;
    TracingService::Scope lastErrorScope;

    void start(const Options& options) override
    {
        calls << QStringLiteral("tracing start rate=%1")
                     .arg(options.tracesSampleRate ? QString::number(*options.tracesSampleRate)
                                                   : QStringLiteral("none"));
    }
    void close() override { calls << QStringLiteral("tracing close"); }
    void captureMessage(const QString& message, const Scope&) override
    {
        calls << QStringLiteral("tracing message ") + message;
    }
    void captureError(const Error&, const Scope& scope) override
    {
        // The scope is kept so a test can read the tags attached to the error.
        lastErrorScope = scope;
        calls << QStringLiteral("tracing error");
    }
    void start(const Configuration& configuration) override
    {
        calls << QStringLiteral("reporting start plugin=%1").arg(configuration.networkPlugin);
    }
    void setUser(const std::optional<QString>&) override { }
    void notify(const Error&, const Report& report) override
    {
        lastReport = report;
        calls << QStringLiteral("reporting notify");
    }
};

class MonitoringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = std::make_shared<FakeExperimentClient>();
        ExperimentsManager::shared().setClient(client);
        // The lambda reads the fixture's user member on each call, so a test edits or resets user
        // to change whom the manager sees.
        ExperimentsManager::shared().setUserProvider([this] { return user; });
    }
    void TearDown() override
    {
        // Both are cleared because the shared manager would otherwise keep a client and a lambda
        // pointing into a destroyed fixture.
        ExperimentsManager::shared().setClient(nullptr);
        ExperimentsManager::shared().setUserProvider({});
    }

    // Places the given JSON object under "trackers" in the decision variables. The text must be a
    // JSON object, since object() of any other document is empty.
    void configure(const char* trackersJSON)
    {
        client->variables = QJsonObject { { QStringLiteral("trackers"),
            QJsonDocument::fromJson(trackersJSON).object() } };
    }

    std::shared_ptr<FakeExperimentClient> client;
    std::optional<ExperimentsManager::User> user
        = ExperimentsManager::User { QStringLiteral("u1"), std::nullopt, false };
};

} // namespace

TEST_F(MonitoringTest, DecisionsAreMadePerUserOrPerWorkspace)
{
    auto& experiments = ExperimentsManager::shared();
    experiments.decide(ExperimentsManager::Flag::onboardingGuidance);
    // The first call decides per user, so "u1" is sent with no organizationId and the profession
    // reads "undefined". The second call, with the third argument set but no workspace, is
    // expected to send "user" as both the identifier and the organizationId. The third call sends
    // the workspace "w1" as the identifier.
    experiments.decide(ExperimentsManager::Flag::performanceTracking, std::nullopt, true);
    experiments.decide(ExperimentsManager::Flag::performanceTracking, QStringLiteral("w1"), true);
    ASSERT_EQ(client->asked.size(), 3u);
    EXPECT_EQ(client->asked[0].user, QStringLiteral("u1"));
    EXPECT_FALSE(client->asked[0].attributes.contains(QStringLiteral("organizationId")));
    EXPECT_EQ(client->asked[0].attributes.value(QStringLiteral("profession")),
        QVariant(QStringLiteral("undefined")));
    EXPECT_EQ(client->asked[1].user, QStringLiteral("user"));
    EXPECT_EQ(client->asked[1].attributes.value(QStringLiteral("organizationId")),
        QVariant(QStringLiteral("user")));
    EXPECT_EQ(client->asked[2].user, QStringLiteral("w1"));

    client->enabled = false;
    client->variables = QJsonObject { { QStringLiteral("delay"), 3 } };
    // A disabled decision yields no variable, even though the variables hold a delay of 3.
    EXPECT_FALSE(experiments.variable(
        ExperimentsManager::Flag::onboardingGuidance, ExperimentsManager::VariableKey::delay));

    // Once the user opts out, decisions are still asked for but with the decision event
    // suppressed, and events are not tracked at all.
    user->trackingOptedOut = true;
    experiments.decide(ExperimentsManager::Flag::flowConnectorGuidance);
    EXPECT_TRUE(client->asked.back().suppressed);
    experiments.track(ExperimentsManager::Event::createdComment);
    EXPECT_TRUE(client->tracked.isEmpty());

    // With no user the manager makes no decision, and the client is not consulted for a value.
    user.reset();
    EXPECT_FALSE(experiments.decide(ExperimentsManager::Flag::flowConnectorGuidance));
}

TEST_F(MonitoringTest, TrackerConfigurationsDecodeWhollyOrNotAtAll)
{
    // Decoding is all or nothing. An empty object decodes, while one unknown transaction name, a
    // string where a flag belongs, or a negative threshold rejects the whole configuration.
    EXPECT_TRUE(PerformanceMonitor::Trackers::fromJSON(R"({})"));
    EXPECT_FALSE(PerformanceMonitor::Trackers::fromJSON(
        R"({"sentry":{"transactions":["lifeCycle","teleport"]}})"));
    EXPECT_FALSE(PerformanceMonitor::Trackers::fromJSON(R"({"bugsnag":{"notifyErrors":"yes"}})"));
    EXPECT_FALSE(
        PerformanceMonitor::Trackers::fromJSON(R"({"bugsnag":{"appHangThresholdMillis":-5}})"));
    // A valid entry leaves the fields it does not mention empty, here the sample rate and the
    // second tracker.
    const auto trackers = PerformanceMonitor::Trackers::fromJSON(
        R"({"sentry":{"captureLogs":true,"transactions":["deepLinking"],"appHangTimeoutInterval":2.5}})");
    ASSERT_TRUE(trackers && trackers->sentry);
    EXPECT_FALSE(trackers->sentry->tracesSampleRate);
    EXPECT_EQ(trackers->sentry->transactions, QStringList { QStringLiteral("deepLinking") });
    EXPECT_FALSE(trackers->bugsnag);
}

TEST_F(MonitoringTest, WorkspacesStartServicesAndCaptureOnlyWhatTheirConfigurationAsks)
{
    auto services = std::make_shared<RecordingServices>();
    PerformanceMonitor monitor(services, services);
    // No workspace is monitored yet, so there is no configuration and the capture reaches neither
    // service.
    monitor.capture(QStringLiteral("before"), std::nullopt, QStringLiteral("/a/File.cpp"),
        QStringLiteral("f"), 1);
    EXPECT_TRUE(services->calls.isEmpty());

    configure(R"({"sentry":{"captureLogs":true},"bugsnag":{"notifyErrors":true}})");
    monitor.startMonitoring(QStringLiteral("w1"));
    monitor.startMonitoring(QStringLiteral("w2"));
    monitor.startMonitoring(QStringLiteral("w1"));
    // Starting w1 again while it is still monitored asks for no new decision: three starts give
    // two decisions.
    EXPECT_EQ(client->asked.size(), 2u);
    monitor.setUser(QStringLiteral("u1"));

    // Start lines from startMonitoring are cleared so that capture is checked alone. With
    // captureLogs and notifyErrors on, one capture with an error sends the message to tracing,
    // then notifies reporting, then sends the error to tracing, in that order.
    services->calls.clear();
    monitor.capture(QStringLiteral("Moving tag failed"), Error(QStringLiteral("d"), 1),
        QStringLiteral("/src/TagController.cpp"), QStringLiteral("move"), 12);
    EXPECT_EQ(services->calls,
        (QStringList { QStringLiteral("tracing message Moving tag failed"),
            QStringLiteral("reporting notify"), QStringLiteral("tracing error") }));
    // The report carries the user id set above, and only the file name is taken from the full
    // source path.
    EXPECT_EQ(
        services->lastReport.metadata.value(QStringLiteral("account")).value(QStringLiteral("id")),
        QVariant(QStringLiteral("u1")));
    EXPECT_EQ(services->lastReport.metadata.value(QStringLiteral("details"))
                  .value(QStringLiteral("file")),
        QVariant(QStringLiteral("TagController.cpp")));
    EXPECT_EQ(services->lastErrorScope.tags.value(QStringLiteral("error-userId")),
        QVariant(QStringLiteral("u1")));

    services->calls.clear();
    // Stopping w1 leaves w2 running and records nothing. Stopping the last workspace closes
    // tracing.
    monitor.stopMonitoring(QStringLiteral("w1"));
    EXPECT_TRUE(services->calls.isEmpty());
    monitor.stopMonitoring(QStringLiteral("w2"));
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("tracing close") });
    // The current workspace's configuration is gone: nothing more is captured.
    monitor.capture(
        QStringLiteral("after"), std::nullopt, QStringLiteral("f"), QStringLiteral("f"), 1);
    // The single close line is all that remains, so the capture after it produced nothing.
    EXPECT_EQ(services->calls.size(), 1);
}

TEST(ExperimentsLogger, ClientLevelsMapOntoTheLogOrAreDropped)
{
    auto log = Testing::RecordingLogSink::install();
    // Levels 0 and 6 are dropped, while 1 and 5 are logged with the client's bracketed prefix.
    // flush makes queued lines reach the sink before they are read. The sinks are reset at the end
    // so later tests do not write into this one.
    ExperimentsManager::logFromClient(0, QStringLiteral("zero"));
    ExperimentsManager::logFromClient(6, QStringLiteral("six"));
    ExperimentsManager::logFromClient(1, QStringLiteral("broken"));
    ExperimentsManager::logFromClient(5, QStringLiteral("chatty"));
    Logger::flush();
    EXPECT_EQ(log->texts(),
        (QStringList {
            QStringLiteral("[Optimizely] broken"), QStringLiteral("[Optimizely] chatty") }));
    EXPECT_EQ(log->lines.size(), 2u);
    Logger::setSinks({});
}
