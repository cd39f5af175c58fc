#include <Moxary/Controllers/Analytics/ExperimentClient.h>
#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Monitoring/MonitoringServices.h>
#include <Moxary/Controllers/Monitoring/PerformanceMonitor.h>
#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct RecordedSpan final : TracingSpan
{
    QString name;
    QString operation;
    QMap<QString, QString> tags;
    QVariantMap data;
    bool finished = false;
    std::vector<std::shared_ptr<RecordedSpan>> children;

    void setTag(const QString& value, const QString& key) override { tags.insert(key, value); }
    void setData(const QVariant& value, const QString& key) override { data.insert(key, value); }
    std::shared_ptr<TracingSpan> startChild(const QString& op, const QString& description) override
    {
        auto child = std::make_shared<RecordedSpan>();
        child->name = description;
        child->operation = op;
        children.push_back(child);
        return child;
    }
    void finish(std::optional<Status>) override { finished = true; }
};

class RecordingTracing final : public TracingService
{
public:
    std::vector<std::shared_ptr<RecordedSpan>> transactions;
    std::shared_ptr<RecordedSpan> bound;

    void start(const Options&) override { }
    void close() override { }
    void setUser(const std::optional<QString>&) override { }
    void captureMessage(const QString&, const Scope&) override { }
    void captureError(const Error&, const Scope&) override { }
    std::shared_ptr<TracingSpan> startTransaction(
        const QString& name, const QString& operation, bool bind) override
    {
        auto span = std::make_shared<RecordedSpan>();
        span->name = name;
        span->operation = operation;
        transactions.push_back(span);
        if (bind)
            bound = span;
        return span;
    }
    std::shared_ptr<TracingSpan> scopeSpan() const override { return bound; }
};

class Answering final : public ExperimentClient
{
public:
    QJsonObject trackers;
    std::optional<Decision> decide(
        const QString&, const QString&, const QVariantMap&, bool) override
    {
        return Decision { true, QJsonObject { { QStringLiteral("trackers"), trackers } } };
    }
    std::optional<QString> track(
        const QString&, const QString&, const QVariantMap&, const QVariantMap&) override
    {
        return std::nullopt;
    }
};

class PerformanceTransactionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExperimentsManager::shared().setClient(experiments);
        ExperimentsManager::shared().setUserProvider([] {
            return std::optional(
                ExperimentsManager::User { QStringLiteral("u"), std::nullopt, false });
        });
    }
    void TearDown() override
    {
        ExperimentsManager::shared().setClient(nullptr);
        ExperimentsManager::shared().setUserProvider({});
    }
    void listing(const char* kinds)
    {
        experiments->trackers
            = QJsonDocument::fromJson(QByteArray(R"({"sentry":{"transactions":)") + kinds + "}}")
                  .object();
        monitor.startMonitoring(std::nullopt);
    }

    std::shared_ptr<Answering> experiments = std::make_shared<Answering>();
    std::shared_ptr<RecordingTracing> tracing = std::make_shared<RecordingTracing>();
    PerformanceMonitor monitor { tracing, nullptr };
    PerformanceTransactions transactions { monitor, tracing };
};

} // namespace

TEST_F(PerformanceTransactionsTest, NothingIsRecordedWithoutAConfiguration)
{
    transactions.startDeepLinkTransaction({ QStringLiteral("flow"), {} });
    EXPECT_FALSE(transactions.startUserInteractionTransaction(QStringLiteral("Fetch Workspace")));
    EXPECT_TRUE(tracing->transactions.empty());
}

TEST_F(PerformanceTransactionsTest, StepsHangUnderTheDeepLinkWhenOneIsBound)
{
    listing(R"(["deepLinking","screenNavigation"])");
    transactions.startDeepLinkTransaction({ QStringLiteral("flowGroup"),
        { { QStringLiteral("barrelIdentifier"), QStringLiteral("p1") },
            { QStringLiteral("flowGroupIdentifier"), QStringLiteral("g1") } } });
    ASSERT_EQ(tracing->transactions.size(), 1u);
    EXPECT_EQ(tracing->transactions[0]->name, QStringLiteral("Deep linking to flowGroup"));
    EXPECT_EQ(tracing->transactions[0]->operation, QStringLiteral("deeplink.flowGroup"));
    EXPECT_EQ(tracing->transactions[0]->tags.keys(),
        (QStringList {
            QStringLiteral("barrelIdentifier"), QStringLiteral("flowGroupIdentifier") }));

    using Step = PerformanceTransactions::ScreenStep;
    transactions.startScreenTransaction(
        QStringLiteral("s1"), QStringLiteral("Home"), Step::navigation);
    transactions.startScreenTransaction(QStringLiteral("s1"), QStringLiteral("Home"), Step::dots);
    transactions.startScreenTransaction(QStringLiteral("s1"), QStringLiteral("Home"), Step::dots);
    EXPECT_EQ(tracing->transactions.size(), 1u);
    const auto& children = tracing->transactions[0]->children;
    ASSERT_EQ(children.size(), 2u);
    transactions.finishScreenTransaction(QStringLiteral("s1"), Step::dots);
    transactions.finishScreenTransaction(QStringLiteral("s1"), Step::dots);
    EXPECT_FALSE(children[0]->finished);
    EXPECT_TRUE(children[1]->finished);
}

TEST_F(PerformanceTransactionsTest, ScreensAndViewsGetTheirOwnTransactions)
{
    listing(R"(["screenNavigation","lifeCycle"])");
    using Step = PerformanceTransactions::ScreenStep;
    transactions.startScreenTransaction(
        QStringLiteral("s1"), QStringLiteral("Home"), Step::navigation);
    transactions.startScreenTransaction(
        QStringLiteral("s1"), QStringLiteral("Home"), Step::navigation);
    ASSERT_EQ(tracing->transactions.size(), 1u);
    EXPECT_EQ(tracing->transactions[0]->data.value(QStringLiteral("screenName")),
        QVariant(QStringLiteral("Home")));
    transactions.finishScreenTransaction(QStringLiteral("nope"), Step::assets);

    const int controller = 0;
    transactions.viewControllerDidLoad(QStringLiteral("SomeOtherViewController"), &controller);
    transactions.viewControllerDidLoad(QStringLiteral("FlowViewController"), &controller);
    ASSERT_EQ(tracing->transactions.size(), 2u);
    transactions.viewControllerDidLayout(QStringLiteral("FlowViewController"), &controller);
    EXPECT_TRUE(tracing->transactions[1]->finished);
}
