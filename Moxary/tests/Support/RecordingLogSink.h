/*
 * Captures logger output in memory, keeping each message twice: as the full line
 * FileLoggerFormatter produces and as its raw payload. `install` makes a new sink the logger's
 * only sink. `texts` flushes the logger, then copies the payloads while holding the sink's mutex.
 */
#pragma once

#include <Moxary/Controllers/Logging/FileLoggerFormatter.h>
#include <Moxary/Controllers/Logging/Logger.h>

#include <QString>
#include <QStringList>

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Moxary::Testing {

// Keeps every line as the file log would write it, and the bare texts.
class RecordingLogSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    RecordingLogSink() { set_formatter(std::make_unique<FileLoggerFormatter>()); }

    std::vector<std::string> lines;
    std::vector<std::string> payloads;

    QStringList texts()
    {
        // Flushing first lets messages still held by the logger reach this sink before the
        // payloads are read.
        Logger::flush();
        std::lock_guard lock(mutex_);
        QStringList result;
        for (const auto& payload : payloads)
            result << QString::fromStdString(payload);
        return result;
    }

    // Installs a fresh sink as the logger's only destination, admitting every level.
    static std::shared_ptr<RecordingLogSink> install(
        spdlog::level::level_enum threshold = spdlog::level::trace)
    {
        auto sink = std::make_shared<RecordingLogSink>();
        sink->set_level(threshold);
        Logger::setSinks({ sink });
        return sink;
    }

protected:
    // spdlog's base_sink calls this with its mutex held, so `lines` and `payloads` grow together
    // and stay aligned index by index.
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t buffer;
        formatter_->format(message, buffer);
        lines.emplace_back(buffer.data(), buffer.size());
        payloads.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override { }
};

} // namespace Moxary::Testing
