/*
 * Routes all application logging through one process-wide LogState: write() cleans the text, then
 * writes error and fatal lines straight to the sinks on the caller's thread and queues the rest
 * for a single writer thread. install() builds the optional sinks (system log and daily rotating
 * file, both from warning up) and redirects Qt's own messages here; changing sinks and flush()
 * first drain the queue. report() additionally sends an error event through the installed report
 * sender and hands the details to a capture callback.
 */
#include "Logger.h"

#include <Moxary/Controllers/Monitoring/ErrorReport.h>
#include <Moxary/Controllers/Monitoring/ErrorReportSender.h>
#include "FileLoggerFormatter.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/syslog_sink.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <syslog.h>
#include <thread>

namespace Moxary {

namespace {

// Fatal has no spdlog counterpart of its own and shares err, so it is written at once and flushed
// like an error.
spdlog::level::level_enum severity(Logger::Level level)
{
    switch (level) {
    case Logger::Level::verbose:
        return spdlog::level::trace;
    case Logger::Level::debug:
        return spdlog::level::debug;
    case Logger::Level::info:
        return spdlog::level::info;
    case Logger::Level::warning:
        return spdlog::level::warn;
    case Logger::Level::error:
    case Logger::Level::fatal:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

// The text is already sanitized and converted to std::string when queued, so the writer thread
// works with no Qt strings.
struct Entry
{
    spdlog::level::level_enum level;
    std::chrono::system_clock::time_point time;
    std::string text;
};

// Destinations and the queue of lines below error level. One writer thread keeps queued lines in
// call order; error lines are written on the caller's thread at once.
class LogState
{
public:
    LogState()
        : m_thread([this] { run(); })
    { }

    // Stopping ends run() only once the queue is empty, so lines queued before destruction are
    // still written before the join.
    ~LogState()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void setSinks(std::vector<spdlog::sink_ptr> sinks,
        std::shared_ptr<spdlog::sinks::daily_file_sink_mt> fileSink, QString directory)
    {
        // Draining first makes every line queued before the change reach the old sinks.
        flush();
        std::lock_guard lock(m_sinksMutex);
        m_sinks = std::move(sinks);
        m_fileSink = std::move(fileSink);
        m_directory = std::move(directory);
    }

    void enqueue(Entry entry)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(entry));
        }
        m_wake.notify_all();
    }

    // Bypasses the queue, so an error line can reach the sinks before lines logged earlier that
    // are still waiting.
    void writeNow(const Entry& entry) { writeToSinks(entry); }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        // Returns once the writer has emptied the queue and finished the entry it had taken;
        // m_writing covers the moment when the queue is already empty but that last entry is still
        // being written.
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }

    QString currentFilePath()
    {
        std::lock_guard lock(m_sinksMutex);
        if (!m_fileSink)
            return {};
        return QString::fromStdString(m_fileSink->filename());
    }

    QString directory()
    {
        std::lock_guard lock(m_sinksMutex);
        return m_directory;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            // When stop is requested with lines left, the loop keeps writing them and ends only
            // once the queue is empty.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty() && m_stopping)
                return;
            Entry entry = std::move(m_queue.front());
            m_queue.pop_front();
            m_writing = true;
            // The queue lock is released during the write so callers can keep enqueueing while a
            // slow sink works.
            lock.unlock();
            writeToSinks(entry);
            lock.lock();
            m_writing = false;
            if (m_queue.empty())
                m_drained.notify_all();
        }
    }

    void writeToSinks(const Entry& entry)
    {
        // m_sinksMutex serializes writes from the writer thread and from writeNow() on callers'
        // threads, and keeps setSinks() from swapping sinks mid-write.
        std::lock_guard lock(m_sinksMutex);
        spdlog::details::log_msg message(entry.time, spdlog::source_loc {}, "Moxary", entry.level,
            spdlog::string_view_t(entry.text));
        for (const auto& sink : m_sinks) {
            if (!sink->should_log(entry.level))
                continue;
            try {
                sink->log(message);
                // Error-level lines are flushed at once so they are on disk even if the process
                // ends right after.
                if (entry.level >= spdlog::level::err)
                    sink->flush();
            } catch (const std::exception&) {
                // A full disk must not take the application down with it.
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Entry> m_queue;
    bool m_writing = false;
    bool m_stopping = false;

    std::mutex m_sinksMutex;
    std::vector<spdlog::sink_ptr> m_sinks;
    std::shared_ptr<spdlog::sinks::daily_file_sink_mt> m_fileSink;
    QString m_directory;

    std::thread m_thread;
};

LogState& state()
{
    // Created on first use, which also starts the writer thread.
    static LogState logState;
    return logState;
}

// The report sender and capture are copied out under reportMutex and called without holding it.
std::mutex reportMutex;
std::shared_ptr<ErrorReportSender> reportSender;
Logger::ReportCapture reportCapture;

// Error values are shown by their description; everything else uses QVariant's string conversion,
// which is empty for types it cannot convert.
QString describe(const QVariant& value)
{
    if (value.canConvert<Error>())
        return value.value<Error>().description();
    return value.toString();
}

} // namespace

// Keeps one log entry per record: each line break becomes a newline plus four spaces of
// indentation, a CRLF pair counts as one break, tabs stay, and other control characters become
// escapes. Example: "a\r\nb" followed by byte 0x01 becomes "a", a newline, then "    b\x01" with
// the byte written as those four characters.
QString Logger::sanitizedText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0x85) {
            result += QStringLiteral("\n    ");
        } else if (u == u'\t') {
            result += c;
        } else if (u < 0x20 || u == 0x7f) {
            result += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            result += c;
        }
    }
    return result;
}

void Logger::write(Level level, const QString& text)
{
    Entry entry { severity(level), std::chrono::system_clock::now(),
        sanitizedText(text).toStdString() };
    if (level == Level::error || level == Level::fatal)
        state().writeNow(entry);
    else
        state().enqueue(std::move(entry));
}

void Logger::log(Level level, const QString& message)
{
    write(level, message);
}

void Logger::log(Level level, const QString& message, const Error& error)
{
    write(level, message + QLatin1Char(' ') + error.description());
}

void Logger::log(Level level, const QString& message, const QString& errorDescription)
{
    write(level, message + QLatin1Char(' ') + errorDescription);
}

void Logger::logDecodingFailure(
    const QString& typeName, const QString& errorDescription, const UserInfo& userInfo)
{
    QString message
        = QStringLiteral("Decoding response data to ") + typeName + QStringLiteral(" model failed");
    if (!userInfo.isEmpty()) {
        QStringList pairs;
        for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
            pairs << QStringLiteral("\"%1\": %2").arg(it.key(), describe(it.value()));
        message += QStringLiteral(" with user info: [") + pairs.join(QStringLiteral(", "))
            + QLatin1Char(']');
    }
    log(Level::error, message, errorDescription);
}

QString Logger::levelWord(Level level)
{
    switch (level) {
    case Level::verbose:
        return QStringLiteral("verbose");
    case Level::debug:
        return QStringLiteral("debug");
    case Level::info:
        return QStringLiteral("info");
    case Level::warning:
        return QStringLiteral("warning");
    case Level::error:
        return QStringLiteral("error");
    case Level::fatal:
        return QStringLiteral("fatal");
    }
    // Fallback for a value outside the declared enumerators.
    return QStringLiteral("error");
}

void Logger::report(Level level, const QString& message, const std::optional<Error>& error,
    const UserInfo& userInfo, const std::source_location& location)
{
    UserInfo info = userInfo;
    // Any error entry the caller passed in is replaced by the given error's description, or
    // removed when there is none.
    if (error)
        info.insert(QLatin1String(UserInfoKey::error), error->description());
    else
        info.remove(QLatin1String(UserInfoKey::error));

    const QString file = QFileInfo(QString::fromUtf8(location.file_name())).fileName();
    const QString function = QString::fromUtf8(location.function_name());
    const int line = static_cast<int>(location.line());

    std::shared_ptr<ErrorReportSender> sender;
    ReportCapture capture;
    {
        std::lock_guard lock(reportMutex);
        sender = reportSender;
        capture = reportCapture;
    }

    const ErrorReport::Settings& settings = ErrorReport::settings();
    // An event is sent only when a sender is installed and the report settings name an
    // environment; file, function and line are added to the user info just for the event.
    if (sender && settings.environment) {
        info.insert(QLatin1String(UserInfoKey::file), file);
        info.insert(QLatin1String(UserInfoKey::function), function);
        info.insert(QLatin1String(UserInfoKey::line), line);
        const QJsonObject event = ErrorReport::event(
            settings, message, levelWord(level), info, ErrorReport::currentUser());
        const QString auth
            = ErrorReport::authHeaderValue(settings.publicKey, QDateTime::currentSecsSinceEpoch());
        sender->send(settings.storeEndpoint, QJsonDocument(event).toJson(QJsonDocument::Compact),
            { { "Content-Type", "application/json" }, { "X-Sentry-Auth", auth.toUtf8() } },
            [](const Error* failure) {
                // Never reported again: a failing service must not cause a loop of reports.
                if (failure)
                    Logger::log(
                        Level::error, QStringLiteral("Sending logs to Sentry failed"), *failure);
            });
    }
    // The capture callback runs whether or not an event was sent, and gets the error as given
    // rather than its description.
    if (capture)
        capture(message, error, file, function, line);
}

namespace {

// Qt's own messages and those of the lower layers (which cannot call Logger) join the same logs.
void forwardQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    switch (type) {
    case QtDebugMsg:
        Logger::log(Logger::Level::debug, message);
        break;
    case QtInfoMsg:
        Logger::log(Logger::Level::info, message);
        break;
    case QtWarningMsg:
        Logger::log(Logger::Level::warning, message);
        break;
    case QtCriticalMsg:
        Logger::log(Logger::Level::error, message);
        break;
    case QtFatalMsg:
        Logger::log(Logger::Level::fatal, message);
        break;
    }
}

} // namespace

void Logger::install(const Installation& installation)
{
    // Messages arriving before setSinks() below go to whatever sinks were set before, none on the
    // first install.
    qInstallMessageHandler(forwardQtMessage);
    std::vector<spdlog::sink_ptr> sinks;
    std::shared_ptr<spdlog::sinks::daily_file_sink_mt> fileSink;
    if (installation.systemLog) {
        // LOG_PID adds the process id to each system log entry; only warnings and above go there.
        auto sink
            = std::make_shared<spdlog::sinks::syslog_sink_mt>("Moxary", LOG_PID, LOG_USER, true);
        sink->set_level(spdlog::level::warn);
        sinks.push_back(sink);
    }
    QString directory;
    if (installation.fileLog) {
        directory = installation.fileLogDirectory;
        if (QDir().mkpath(directory)) {
            try {
                const QString base = QDir(directory).filePath(QStringLiteral("Moxary.log"));
                // Rotates at midnight (hour 0, minute 0), appends rather than truncates, and keeps
                // at most maxFiles files, with 0 keeping all.
                fileSink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(base.toStdString(),
                    0, 0, false, static_cast<std::uint16_t>(installation.maxFiles));
                fileSink->set_formatter(std::make_unique<FileLoggerFormatter>());
                // Only warnings and above reach the file, so info and debug lines go only to sinks
                // set to accept them.
                fileSink->set_level(spdlog::level::warn);
                sinks.push_back(fileSink);
            } catch (const std::exception&) {
                fileSink.reset();
            }
        }
    }
    state().setSinks(std::move(sinks), fileSink, directory);
}

void Logger::setSinks(std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks)
{
    // Without a file sink, currentLogFilePath() and logDirectory() return empty strings
    // afterwards.
    state().setSinks(std::move(sinks), nullptr, {});
}

QString Logger::currentLogFilePath()
{
    return state().currentFilePath();
}

QString Logger::logDirectory()
{
    return state().directory();
}

void Logger::flush()
{
    state().flush();
}

void Logger::setReportSender(std::shared_ptr<ErrorReportSender> sender)
{
    std::lock_guard lock(reportMutex);
    reportSender = std::move(sender);
}

void Logger::setReportCapture(ReportCapture capture)
{
    std::lock_guard lock(reportMutex);
    reportCapture = std::move(capture);
}

} // namespace Moxary
