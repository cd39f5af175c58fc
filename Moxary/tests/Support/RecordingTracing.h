/*
 * Replaces the tracing service and the experiment service for performance tests. RecordingTracing
 * builds a tree of Span records from startTransaction and startChild, and every span writes to the
 * service's one `log`. RecordingPerformance supplies a fixed experiment answer naming the listed
 * transaction kinds. It then wires a PerformanceMonitor and PerformanceTransactions to that
 * tracing, so tests can read which transactions ran.
 */
#pragma once

#include <Moxary/Controllers/Analytics/ExperimentClient.h>
#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Monitoring/MonitoringServices.h>
#include <Moxary/Controllers/Monitoring/PerformanceMonitor.h>
#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace Moxary::Testing {

// A tracing client that keeps every transaction and span it is given, and one shared log of
// what happened to them in order: "start <operation>", "finish <operation>" (with " cancelled"
// when finished so).
class RecordingTracing final : public TracingService
{
public:
    // One record per transaction or child span. `log` points into the RecordingTracing that made
    // it, so a span must not outlive that service.
    struct Span final : TracingSpan
    {
        QString name;
        QString operation;
        QMap<QString, QString> tags;
        QVariantMap data;
        bool finished = false;
        std::optional<Status> status;
        std::vector<std::shared_ptr<Span>> children;
        QStringList* log = nullptr;

        // The value comes before the key, and a repeated key keeps the last value given.
        void setTag(const QString& value, const QString& key) override { tags.insert(key, value); }
        void setData(const QVariant& value, const QString& key) override { data.insert(key, value); }
        std::shared_ptr<TracingSpan> startChild(const QString& op, const QString& description) override
        {
            auto child = std::make_shared<Span>();
            child->name = description;
            child->operation = op;
            // Children share the parent's log pointer, so the whole tree writes to one list.
            child->log = log;
            children.push_back(child);
            log->append(QStringLiteral("start ") + op);
            return child;
        }
        void finish(std::optional<Status> how) override
        {
            finished = true;
            status = how;
            // Only Status::cancelled adds the suffix; a finish with no status or with any other
            // status logs just the operation.
            log->append(QStringLiteral("finish ") + operation
                + (how == Status::cancelled ? QStringLiteral(" cancelled") : QString()));
        }
    };

    std::vector<std::shared_ptr<Span>> transactions;
    std::shared_ptr<Span> bound;
    QStringList log;

    void start(const Options&) override { }
    void close() override { }
    void setUser(const std::optional<QString>&) override { }
    void captureMessage(const QString&, const Scope&) override { }
    void captureError(const Error&, const Scope&) override { }
    std::shared_ptr<TracingSpan> startTransaction(
        const QString& name, const QString& operation, bool bind) override
    {
        auto span = std::make_shared<Span>();
        span->name = name;
        span->operation = operation;
        span->log = &log;
        transactions.push_back(span);
        log.append(QStringLiteral("start ") + operation);
        // Only a bound transaction is returned by `scopeSpan`, and binding another one replaces
        // it.
        if (bind)
            bound = span;
        return span;
    }
    std::shared_ptr<TracingSpan> scopeSpan() const override { return bound; }
};

// Performance transactions of their own, recorded by a `RecordingTracing`, with the transaction
// kinds the workspace's tracker configuration lists (JSON array text, e.g. `["screenNavigation"]`).
// Installs an experiment client for its lifetime.
class RecordingPerformance
{
public:
    explicit RecordingPerformance(const char* listedKinds)
    {
        // The kinds text is spliced raw into JSON: `["screenNavigation"]` gives
        // {"sentry":{"transactions":["screenNavigation"]}}. Text that does not parse leaves
        // `trackers` an empty object.
        experiments->trackers = QJsonDocument::fromJson(
            QByteArray(R"({"sentry":{"transactions":)") + listedKinds + "}}")
                                    .object();
        ExperimentsManager::shared().setClient(experiments);
        ExperimentsManager::shared().setUserProvider([] {
            return std::optional(ExperimentsManager::User { QStringLiteral("u"), std::nullopt, false });
        });
        monitor.startMonitoring(std::nullopt);
    }
    // Clears both shared settings so that later tests never reach this object's client after it is
    // destroyed.
    ~RecordingPerformance()
    {
        ExperimentsManager::shared().setClient(nullptr);
        ExperimentsManager::shared().setUserProvider({});
    }
    // Not copyable, because the constructor and destructor install and clear process-wide
    // settings.
    RecordingPerformance(const RecordingPerformance&) = delete;
    RecordingPerformance& operator=(const RecordingPerformance&) = delete;

    std::shared_ptr<RecordingTracing> tracing = std::make_shared<RecordingTracing>();

private:
    class Answering final : public ExperimentClient
    {
    public:
        QJsonObject trackers;
        std::optional<Decision> decide(const QString&, const QString&, const QVariantMap&, bool) override
        {
            // Every request gets the same answer, with `trackers` in its payload, whatever the
            // arguments are.
            return Decision { true, QJsonObject { { QStringLiteral("trackers"), trackers } } };
        }
        std::optional<QString> track(const QString&, const QString&, const QVariantMap&, const QVariantMap&) override
        {
            return std::nullopt;
        }
    };
    std::shared_ptr<Answering> experiments = std::make_shared<Answering>();

public:
    // Members are initialised in declaration order: `monitor` needs `tracing`, and `transactions`
    // needs `monitor`.
    PerformanceMonitor monitor { tracing, nullptr };
    PerformanceTransactions transactions { monitor, tracing };
};

} // namespace Moxary::Testing
