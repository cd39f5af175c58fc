/*
 * Builds log records and turns host exceptions into text. catchingHostExceptions traps any
 * exception and hands back its description. guarded builds on it by appending a warning record
 * that names the failed step and gives the reason.
 */
#include "LogController.h"

#include <exception>

namespace Brindlet {

LogRecord LogController::createWithMessage(std::string message, int type, std::string detail)
{
    static constexpr const char* names[] = { "debug", "warning", "error", "fatal" };
    // Type 2 maps to "error" through the table, while 7 or -1 fall outside Debug to Fatal and
    // become "unknown".
    std::string name = type >= Debug && type <= Fatal ? names[type] : "unknown";
    return LogRecord { std::move(name), std::move(message), std::move(detail) };
}

bool LogController::catchingHostExceptions(std::string& error, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        // Non-standard exceptions carry no what() text, so a fixed description stands in.
        error = "An exception of unknown kind was raised.";
    }
    return false;
}

bool LogController::guarded(Logs& logs, std::string_view step, const std::function<void()>& call)
{
    std::string reason;
    if (catchingHostExceptions(reason, call))
        return true;
    logs.push_back(createWithMessage(
        "Sketch raised an exception.", Warning, std::string(step) + " failed. " + reason));
    return false;
}

std::string fileUrlText(const std::string& path)
{
    return "file://" + path;
}

} // namespace Brindlet
