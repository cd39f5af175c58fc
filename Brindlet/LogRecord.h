#pragma once

#include <string>

namespace Brindlet {

// One entry of the answer's "logs": what went wrong, for the application to show or log.
struct LogRecord
{
    std::string type;
    std::string message;
    std::string detail;

    bool operator==(const LogRecord&) const = default;
};

} // namespace Brindlet
