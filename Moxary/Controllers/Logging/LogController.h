#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QObject;

namespace Moxary {

class DiagnosticsEnvironment;
class Error;

// Gathers what support needs (the application's log files, the Photoshop panel's and Adobe's host
// logs, and a diagnostics text) into one zip archive in Downloads, and reveals it in the file
// manager.
class LogController
{
public:
    static QString diagnosticText(const DiagnosticsEnvironment& environment,
        const std::optional<QString>& scrollerStyle = std::nullopt);

    struct Folders
    {
        QString working;
        QString downloads;
        QString applicationLogs;
    };
    static Folders defaultFolders(const DiagnosticsEnvironment& environment);

    // Prepares the working folder and writes the archive; the archive's path, or the failure.
    static std::variant<QString, Error> collect(const DiagnosticsEnvironment& environment,
        const Folders& folders, const QDateTime& now,
        const std::optional<QString>& scrollerStyle = std::nullopt);

    // Collects in the background and reveals the archive; failures are logged. `done` runs on the
    // main thread with the failure, if any, so that the caller can show it, and only while
    // `context` lives.
    static void showLogsInFinder(QObject* context,
        const std::optional<QString>& scrollerStyle = std::nullopt,
        std::function<void(const Error*)> done = {});

    static constexpr const char* panelIdentifier = "com.moxary.photoshop.panel";
    static constexpr const char* panelExtensionPrefix = "com.moxary.photoshop";

    static QString archiveName(const QDateTime& now);
    // Shortest text that reads back as the number, always with a fractional part ("16.0").
    static QString decimal(double value);
};

} // namespace Moxary
