#pragma once

#include "LogRecord.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Brindlet {

using Logs = std::vector<LogRecord>;

class LogController
{
public:
    enum Type {
        Debug = 0,
        Warning = 1,
        Error = 2,
        Fatal = 3,
    };

    // Type numbers outside the known ones are kept as "unknown" rather than dropped.
    static LogRecord createWithMessage(std::string message, int type, std::string detail);

    // Runs a host call whose failure the caller reports itself; answers whether it finished and
    // otherwise puts the exception's description into `error`.
    static bool catchingHostExceptions(std::string& error, const std::function<void()>& call);

    // Runs one host call; an exception the host raises becomes a warning record naming the step
    // instead of ending the whole action. Answers whether the call finished.
    static bool guarded(Logs& logs, std::string_view step, const std::function<void()>& call);
};

// How a path appears in log details: as a file URL.
std::string fileUrlText(const std::string& path);

} // namespace Brindlet
