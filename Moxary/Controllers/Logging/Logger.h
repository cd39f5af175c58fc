#pragma once

#include <Moxary/Foundation/Error.h>

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace Moxary {

class ErrorReportSender;

// The application's one logging facade. Warnings and errors reach the system log and, in release
// builds, daily rolling files; error and fatal lines are written before the call returns, the
// others in call order on a queue of their own. Reports go to the error-tracking service and the
// performance monitor and write nothing locally.
class Logger
{
public:
    enum class Level {
        verbose = 0,
        debug = 1,
        info = 2,
        warning = 3,
        error = 4,
        fatal = 5,
    };

    // Keys of the user info that travels with reports and API requests (raw values).
    struct UserInfoKey
    {
        static constexpr const char* projectID = "Project ID";
        static constexpr const char* styleguideID = "Styleguide ID";
        static constexpr const char* organizationID = "Organization ID";
        static constexpr const char* organizationSectionID = "Organization Section ID";
        static constexpr const char* screenID = "Screen ID";
        static constexpr const char* userID = "User ID";
        static constexpr const char* extensionID = "Extension ID";
        static constexpr const char* eventName = "Event Name";
        static constexpr const char* error = "Error";
        static constexpr const char* file = "File";
        static constexpr const char* function = "Function";
        static constexpr const char* line = "Line";
    };
    using UserInfo = QVariantMap;

    static void log(Level level, const QString& message);
    static void log(Level level, const QString& message, const Error& error);
    // For failures of libraries below the error value (a database, a parser): their own text.
    static void log(Level level, const QString& message, const QString& errorDescription);

    static void logDecodingFailure(
        const QString& typeName, const QString& errorDescription, const UserInfo& userInfo = {});

    static void report(Level level, const QString& message, const std::optional<Error>& error,
        const UserInfo& userInfo = {},
        const std::source_location& location = std::source_location::current());

    // The word a remote report carries for a level ("verbose" ... "fatal").
    static QString levelWord(Level level);

    // Neutralises what could forge or hide log lines: line breaks start an indented continuation,
    // other control characters are written as escapes.
    static QString sanitizedText(const QString& text);

    // Installation at launch: the system log in every build, the rolling files in release builds.
    struct Installation
    {
        bool systemLog = true;
        bool fileLog = false;
        QString fileLogDirectory;
        int maxFiles = 10;
    };
    static void install(const Installation& installation);
    // Replaces every destination (tests); each sink keeps the threshold it was given.
    static void setSinks(std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks);
    // The file the rolling file logger writes to now, or empty when there is none.
    static QString currentLogFilePath();
    static QString logDirectory();
    // Blocks until every queued line is written.
    static void flush();

    // Where reports go. Without a sender (or without an environment name) nothing is sent.
    static void setReportSender(std::shared_ptr<ErrorReportSender> sender);
    using ReportCapture = std::function<void(const QString& message,
        const std::optional<Error>& error, const QString& file, const QString& function, int line)>;
    static void setReportCapture(ReportCapture capture);

private:
    static void write(Level level, const QString& text);
};

} // namespace Moxary
