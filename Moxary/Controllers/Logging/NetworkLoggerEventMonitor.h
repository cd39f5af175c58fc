#pragma once

#include <Moxary/Controllers/Network/HTTPResponse.h>

#include <Moxary/Foundation/Error.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace Moxary {

// Writes the application's HTTP traffic into the log: every request that ends with a status
// outside 200–299, and every request while the user collects all network logs (for 25 hours
// after switching it on). Release builds keep credentials out of the log: the session and
// storage headers, secret members of JSON bodies and the string to sign that storage echoes.
class NetworkLoggerEventMonitor
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct LoggedRequest
    {
        QByteArray method;
        QUrl url;
        Headers headers;
        std::optional<QByteArray> body; // as sent (gzip in release builds)
    };

    struct Completion
    {
        std::optional<LoggedRequest> request;
        std::optional<HTTPResponse> response;
        std::optional<QByteArray> responseBody; // none for downloads to a file
        std::optional<Error> error;
        std::optional<double> durationSeconds;
    };

    NetworkLoggerEventMonitor(bool includesBody = false, bool includesHeaders = false,
        std::optional<bool> releaseBuild = std::nullopt);

    void logSentRequest(const LoggedRequest& request) const;
    void logCompletedRequest(const Completion& completion) const;

    bool includesBody() const { return m_includesBody; }
    bool includesHeaders() const { return m_includesHeaders; }

    // The main menu's switch; state lives for the process only.
    static bool isCollectingAllNetworkLogs();
    static void toggleCollectAllNetworkLogs();
    static std::optional<QDateTime> collectAllNetworkLogsStartDate();
    static void setCollectAllNetworkLogsStartDate(std::optional<QDateTime> date);

    // Building blocks, public for the diagnostics and tests.
    static Headers redactedHeaders(const Headers& headers);
    static std::optional<QString> bodyText(const QByteArray& body);
    static QByteArray maskedBody(const QByteArray& body);
    static QString headersText(const Headers& headers);

private:
    QString completedMessage(const Completion& completion, bool failed) const;

    bool m_includesBody;
    bool m_includesHeaders;
    bool m_release;
};

} // namespace Moxary
