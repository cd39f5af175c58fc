/*
 * Starts the crash-reporting client once a secret is configured, and decides from the first
 * pending report whether reports go out now or wait for the feedback window. `sendFeedback` stores
 * the typed text and sends the reports. `attachment` then uses that text once in the report's log
 * text, beside the diagnostics and the current log file.
 */
#include "CrashReporting.h"

#include <Moxary/Controllers/Analytics/Tracker.h>

#include <QFile>
#include <QStringDecoder>

namespace Moxary {

CrashReporting::CrashReporting(Client client, Sources sources)
    : m_client(std::move(client))
    , m_sources(std::move(sources))
{ }

bool CrashReporting::start(
    const QString& secret, const std::optional<QString>& signedInUserIdentifier)
{
    // An empty secret or a missing start hook leaves the client unstarted, and false tells the
    // caller so.
    if (secret.isEmpty() || !m_client.start)
        return false;
    m_client.start(secret);
    if (signedInUserIdentifier && m_client.setUserIdentifier)
        m_client.setUserIdentifier(*signedInUserIdentifier);
    return true;
}

bool CrashReporting::confirmCrashReports(const QList<Report>& reports)
{
    const auto send = [this] {
        if (m_client.sendPendingReports)
            m_client.sendPendingReports();
        // Answering false tells the client the reports were not held back for feedback.
        return false;
    };
    // Only the first report decides; a report without an error time is sent at once.
    if (reports.isEmpty() || !reports.first().errorTime)
        return send();
    const QDateTime now = m_sources.now ? m_sources.now() : QDateTime::currentDateTimeUtc();
    // A crash of the last day is fresh enough for the user to say what happened.
    if (*reports.first().errorTime <= now.addDays(-1))
        return send();
    if (m_sources.showFeedbackWindow)
        m_sources.showFeedbackWindow(reports.first().incidentIdentifier);
    return true;
}

void CrashReporting::sendFeedback(const QString& feedback)
{
    // Empty feedback is kept as none, so no feedback section or tracking event follows.
    m_feedback = feedback.isEmpty() ? std::nullopt : std::optional<QString>(feedback);
    if (m_client.sendPendingReports)
        m_client.sendPendingReports();
}

CrashReporting::Attachment CrashReporting::attachment(const Report& report)
{
    QString text = m_sources.diagnostics ? m_sources.diagnostics() : QString();
    if (m_feedback && !m_feedback->isEmpty()) {
        // Taking the feedback out attaches it to only one report and tracks it only once.
        const QString feedback = *std::exchange(m_feedback, std::nullopt);
        text += QStringLiteral("\n\nUser feedback:\n--%--\n") + feedback
            + QStringLiteral("\n--%--\n");
        Tracker::track(QStringLiteral("Sent app crash feedback"),
            { { QStringLiteral("Crash Identifier"),
                  report.incidentIdentifier.isEmpty() ? QVariant() : report.incidentIdentifier },
                { QStringLiteral("User Feedback"), feedback } });
    }
    // With no log file, as in debug builds, the text ends after the diagnostics and any feedback.
    if (const auto path
        = m_sources.currentLogFilePath ? m_sources.currentLogFilePath() : std::nullopt) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString contents = decoder(bytes);
            // Contents that are not text add nothing rather than garbage.
            if (!decoder.hasError())
                text += QStringLiteral("\n\n") + contents;
        }
    }
    return { QStringLiteral("logs.txt"), text };
}

} // namespace Moxary
