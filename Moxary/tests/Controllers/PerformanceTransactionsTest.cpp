/*
 * Checks that PerformanceTransactions opens tracing transactions only for the kinds listed in the
 * experiment tracker configuration, and how screen steps and view controllers map onto those
 * transactions. The fixture installs a stub ExperimentClient into the shared ExperimentsManager.
 * listing() sets the trackers JSON on the stub and then starts the monitor, so the list is in
 * place when monitoring begins. One RecordingTracing backend, shared by the monitor and the
 * transactions object, keeps every transaction and child for the assertions.
 */
#include <Moxary/Controllers/Analytics/ExperimentClient.h>
#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Monitoring/MonitoringServices.h>
#include <Moxary/Controllers/Monitoring/PerformanceMonitor.h>
#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>
#include <Moxary/tests/Support/RecordingTracing.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// decide always answers enabled, with the current trackers object as its payload. track returns no
// value.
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
    // Installs the stub and a fixed user into the process-wide manager. TearDown clears both so
    // that later tests in the same binary do not see them.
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
    // kinds is a raw JSON array that is spliced into a sentry transactions object.
    void listing(const char* kinds)
    {
        experiments->trackers
            = QJsonDocument::fromJson(QByteArray(R"({"sentry":{"transactions":)") + kinds + "}}")
                  .object();
        monitor.startMonitoring(std::nullopt);
    }

    std::shared_ptr<Answering> experiments = std::make_shared<Answering>();
    std::shared_ptr<Testing::RecordingTracing> tracing = std::make_shared<Testing::RecordingTracing>();
    // tracing is declared before monitor and transactions because both are built from it.
    PerformanceMonitor monitor { tracing, nullptr };
    PerformanceTransactions transactions { monitor, tracing };
};

} // namespace

TEST_F(PerformanceTransactionsTest, NothingIsRecordedWithoutAConfiguration)
{
    // Without listing() no kinds are configured and the monitor is never started, so nothing opens
    // a transaction and the interaction call returns false.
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
    // The name and the operation are both built from the flow name, and the tags come from the
    // given map.
    EXPECT_EQ(tracing->transactions[0]->name, QStringLiteral("Deep linking to flowGroup"));
    EXPECT_EQ(tracing->transactions[0]->operation, QStringLiteral("deeplink.flowGroup"));
    EXPECT_EQ(tracing->transactions[0]->tags.keys(),
        (QStringList {
            QStringLiteral("barrelIdentifier"), QStringLiteral("flowGroupIdentifier") }));

    using Step = PerformanceTransactions::ScreenStep;
    // With a deep link open, screen steps become its children instead of new transactions. The
    // repeated dots start for the same screen adds no child, so there are two children.
    transactions.startScreenTransaction(
        QStringLiteral("s1"), QStringLiteral("Home"), Step::navigation);
    transactions.startScreenTransaction(QStringLiteral("s1"), QStringLiteral("Home"), Step::dots);
    transactions.startScreenTransaction(QStringLiteral("s1"), QStringLiteral("Home"), Step::dots);
    EXPECT_EQ(tracing->transactions.size(), 1u);
    const auto& children = tracing->transactions[0]->children;
    ASSERT_EQ(children.size(), 2u);
    // Finishing dots twice finishes only the dots child, while the navigation child at index 0
    // stays open.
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
    // Two navigation starts for one screen id open one transaction, which carries the screen name
    // in its data.
    ASSERT_EQ(tracing->transactions.size(), 1u);
    EXPECT_EQ(tracing->transactions[0]->data.value(QStringLiteral("screenName")),
        QVariant(QStringLiteral("Home")));
    // Finishing an unknown screen id has no effect.
    transactions.finishScreenTransaction(QStringLiteral("nope"), Step::assets);

    const int controller = 0;
    // Only the FlowViewController name opens a transaction, and its layout callback with the same
    // address finishes it.
    transactions.viewControllerDidLoad(QStringLiteral("SomeOtherViewController"), &controller);
    transactions.viewControllerDidLoad(QStringLiteral("FlowViewController"), &controller);
    ASSERT_EQ(tracing->transactions.size(), 2u);
    transactions.viewControllerDidLayout(QStringLiteral("FlowViewController"), &controller);
    EXPECT_TRUE(tracing->transactions[1]->finished);
}
