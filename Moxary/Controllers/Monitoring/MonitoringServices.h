/*
 * Declares the interfaces of the tracing service and the error-reporting service, and the span
 * handle the tracing service returns. PerformanceMonitor starts, stops and feeds both services
 * from the current workspace's tracker configuration. PerformanceTransactions opens and finishes
 * spans through the tracing service, and a span stays open until finish is called on it.
 */
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Moxary {

class Error;

// One open performance transaction or child span of the tracing service.
class TracingSpan
{
public:
    enum class Status {
        ok = 1,
        cancelled = 12,
        internalError = 10,
        unknownError = 11,
    };
    virtual ~TracingSpan() = default;
    // Takes the value before the key, so callers pass the identifier first and the tag name
    // second.
    virtual void setTag(const QString& value, const QString& key) = 0;
    virtual void setData(const QVariant& value, const QString& key) = 0;
    virtual std::shared_ptr<TracingSpan> startChild(
        const QString& operation, const QString& description)
        = 0;
    virtual void finish(std::optional<Status> status = std::nullopt) = 0;
};

// The tracing and error-capturing service (transactions, captured messages and errors).
class TracingService
{
public:
    // Filled by PerformanceMonitor::startMonitoring from the build settings and the workspace's
    // tracker configuration.
    struct Options
    {
        QString dsn;
        QString environment;
        std::optional<double> tracesSampleRate;
        QString releaseName;
        std::optional<double> appHangTimeoutInterval;
    };
    struct Scope
    {
        QString environment;
        QVariantMap extras;
        QVariantMap tags;
        // PerformanceMonitor sets this only on captured errors, to its current user; captured
        // messages leave it unset.
        std::optional<QString> userIdentifier;
    };

    virtual ~TracingService() = default;
    virtual void start(const Options& options) = 0;
    virtual void close() = 0;
    virtual void setUser(const std::optional<QString>& identifier) = 0;
    virtual void captureMessage(const QString& message, const Scope& scope) = 0;
    virtual void captureError(const Error& error, const Scope& scope) = 0;
    // A transaction bound to the scope becomes the scope's current span.
    virtual std::shared_ptr<TracingSpan> startTransaction(const QString&, const QString&, bool)
    {
        // By default no transaction is started, so every caller must handle a null result.
        return nullptr;
    }
    virtual std::shared_ptr<TracingSpan> scopeSpan() const { return nullptr; }
};

// The error-report service (error reports, app hangs, network breadcrumbs).
class ErrorReportingService
{
public:
    struct Configuration
    {
        QString apiKey;
        QString releaseStage;
        // Left unset when the tracker configuration gives no threshold.
        std::optional<quint64> appHangThresholdMillis;
        bool networkPlugin = false;
    };
    struct Report
    {
        QMap<QString, QVariantMap> metadata;
        QString severity;
        bool dropFirstFrame = false;
    };

    virtual ~ErrorReportingService() = default;
    virtual void start(const Configuration& configuration) = 0;
    virtual void setUser(const std::optional<QString>& identifier) = 0;
    virtual void notify(const Error& error, const Report& report) = 0;
};

} // namespace Moxary
