#pragma once

#include <spdlog/formatter.h>

namespace Moxary {

// The line format of the rolling log files: "[WORD] yyyy/MM/dd HH:mm:ss text" and an empty line.
class FileLoggerFormatter final : public spdlog::formatter
{
public:
    void format(
        const spdlog::details::log_msg& message, spdlog::memory_buf_t& destination) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

    static const char* severityWord(spdlog::level::level_enum level);
};

} // namespace Moxary
