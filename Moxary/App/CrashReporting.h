#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace Moxary {

// What the application hands the crash-reporting client: whether the reports of the last crash go
// out at once or wait for the user's feedback, and the one text attachment of every report (the
// support diagnostics, the feedback typed for it and the current log file). The client itself is
// a platform facility reached through `Client`; without a configured secret nothing here starts.
class CrashReporting
{
public:
    struct Report
    {
        QString incidentIdentifier;
        std::optional<QDateTime> errorTime;
    };

    struct Attachment
    {
        QString fileName;
        QString text;
    };

    struct Client
    {
        // Starts the client with its application secret (analytics and crash reports).
        std::function<void(const QString& secret)> start;
        std::function<void(const QString& userIdentifier)> setUserIdentifier;
        std::function<void()> sendPendingReports;
    };

    struct Sources
    {
        std::function<QString()> diagnostics;
        // The file logger's current file; none in debug builds, which log to no file.
        std::function<std::optional<QString>()> currentLogFilePath;
        // Shows the feedback window for the crash (replacing one that is open).
        std::function<void(const QString& incidentIdentifier)> showFeedbackWindow;
        std::function<QDateTime()> now;
    };

    CrashReporting(Client client, Sources sources);

    // Starts the client when the secret is configured; answers whether it started.
    bool start(const QString& secret, const std::optional<QString>& signedInUserIdentifier);
    // The client's confirmation handler: true when the reports wait for the feedback window.
    bool confirmCrashReports(const QList<Report>& reports);
    // The feedback window's send action: keeps the feedback for the next attachment and sends.
    void sendFeedback(const QString& feedback);
    Attachment attachment(const Report& report);
    std::optional<QString> pendingFeedback() const { return m_feedback; }

private:
    Client m_client;
    Sources m_sources;
    std::optional<QString> m_feedback;
};

} // namespace Moxary
