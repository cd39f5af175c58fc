/*
 * Formats each spdlog record for the rolling log files as the bracketed severity word, the local
 * date and time, the message text and two newlines, so entries are separated by a blank line.
 */
#include "FileLoggerFormatter.h"

#include <spdlog/details/log_msg.h>

#include <ctime>

namespace Moxary {

const char* FileLoggerFormatter::severityWord(spdlog::level::level_enum level)
{
    switch (level) {
    case spdlog::level::err:
        return "ERROR";
    case spdlog::level::warn:
        return "WARNING";
    case spdlog::level::info:
        return "INFO";
    case spdlog::level::debug:
        return "DEBUG";
    case spdlog::level::trace:
        return "VERBOSE";
    // Critical and any other level not listed fall back to UNDEFINED; fatal lines reach here as
    // err.
    default:
        return "UNDEFINED";
    }
}

void FileLoggerFormatter::format(
    const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(message.time);
    std::tm local {};
    localtime_r(&seconds, &local);
    char time[32];
    // strftime returns 0 when the text does not fit, which leaves the time empty rather than
    // truncated.
    const std::size_t length = std::strftime(time, sizeof time, "%Y/%m/%d %H:%M:%S", &local);

    destination.push_back('[');
    const char* word = severityWord(message.level);
    destination.append(word, word + std::char_traits<char>::length(word));
    destination.push_back(']');
    destination.push_back(' ');
    destination.append(time, time + length);
    destination.push_back(' ');
    destination.append(message.payload.begin(), message.payload.end());
    destination.push_back('\n');
    destination.push_back('\n');
}

std::unique_ptr<spdlog::formatter> FileLoggerFormatter::clone() const
{
    return std::make_unique<FileLoggerFormatter>();
}

} // namespace Moxary
