#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace Moxary {

class Error;
class ErrorReportingService;
class TracingService;

// Reports to the outside monitoring services as far as the tracker configuration of the current
// workspace (an experiment variable) asks for it; without one, nothing is reported.
class PerformanceMonitor
{
public:
    struct Trackers
    {
        struct Sentry
        {
            std::optional<double> tracesSampleRate;
            std::optional<bool> captureLogs;
            QStringList transactions;
            std::optional<double> appHangTimeoutInterval;
        };
        struct Bugsnag
        {
            std::optional<quint64> appHangThresholdMillis;
            std::optional<bool> addNetworkPlugin;
            std::optional<bool> notifyErrors;
        };
        std::optional<Sentry> sentry;
        std::optional<Bugsnag> bugsnag;

        // None when any field has the wrong type or a transaction kind is unknown.
        static std::optional<Trackers> fromJSON(const QByteArray& json);
    };

    PerformanceMonitor(std::shared_ptr<TracingService> tracing,
        std::shared_ptr<ErrorReportingService> errorReporting);
    static PerformanceMonitor& shared();

    std::optional<Trackers> currentTrackers() const;
    // The client the transactions are recorded with; never null (a do-nothing one by default).
    std::shared_ptr<TracingService> tracing() const { return m_tracing; }
    // None is the personal workspace.
    void startMonitoring(const std::optional<QString>& organizationIdentifier);
    void stopMonitoring(const std::optional<QString>& organizationIdentifier);
    void setUser(const std::optional<QString>& userIdentifier);
    void capture(const QString& message, const std::optional<Error>& error, const QString& file,
        const QString& function, int line);

    // Routes the logger's remote reports and the session's user changes here.
    void connectToLoggerAndSession();

    struct BuildSettings
    {
        QString dsn;
        QString apiKey;
        QString environment;
        QString releaseName;
    };
    static BuildSettings& buildSettings();

private:
    static QString workspaceKey(const std::optional<QString>& organizationIdentifier);

    std::shared_ptr<TracingService> m_tracing;
    std::shared_ptr<ErrorReportingService> m_errorReporting;
    mutable std::mutex m_mutex;
    QHash<QString, Trackers> m_trackersByIdentifier;
    std::optional<QString> m_currentIdentifier;
    std::optional<QString> m_userIdentifier;
};

} // namespace Moxary
