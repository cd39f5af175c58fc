/*
 * Declares two abstract reporting interfaces. The tracing service is started with Options and fed
 * messages and errors with a Scope of tags and extras. The error-reporting service is started with
 * a Configuration and notified of errors with a Report. Both take the signed-in user's identifier
 * through setUser, with none for no user.
 */
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace Moxary {

class Error;

// The tracing and error-capturing service (transactions, captured messages and errors).
class TracingService
{
public:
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
        std::optional<QString> userIdentifier;
    };

    // Implementations are held and destroyed through base pointers, so the destructor is virtual.
    virtual ~TracingService() = default;
    virtual void start(const Options& options) = 0;
    virtual void close() = 0;
    virtual void setUser(const std::optional<QString>& identifier) = 0;
    virtual void captureMessage(const QString& message, const Scope& scope) = 0;
    virtual void captureError(const Error& error, const Scope& scope) = 0;
};

// The error-report service (error reports, app hangs, network breadcrumbs).
class ErrorReportingService
{
public:
    struct Configuration
    {
        QString apiKey;
        QString releaseStage;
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
