/*
 * Builds the short type name that failed-decode log lines use, and writes that log line for an
 * event, tagged with the event's name.
 */
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Logging/Logger.h>

#include <cxxabi.h>

#include <cstdlib>

namespace Moxary::detail {

std::string unqualifiedTypeName(const std::type_info& type)
{
    int status = 0;
    // If demangling fails (nonzero status or a null buffer), the raw name from type_info is used
    // as it is.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The buffer comes from the demangler and is owned here; freeing null does nothing.
    std::free(demangled);
    // The part after the last "::" outside template arguments.
    int depth = 0;
    std::size_t start = 0;
    // For "A::B<C::D>", the "::" inside the angle brackets is at depth 1 and skipped, so start
    // stays 3 and the result is "B<C::D>".
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char character = name[index];
        if (character == '<')
            ++depth;
        else if (character == '>')
            --depth;
        else if (depth == 0 && character == ':' && index + 1 < name.size() && name[index + 1] == ':')
            start = index + 2;
    }
    return name.substr(start);
}

// Only the body name, the error text and the event name go to the logger; the event's data is left
// out.
void logEventDecodingFailure(
    const std::string& bodyName, const PusherEvent& event, const Quendle::DecodingError& error)
{
    Logger::logDecodingFailure(QString::fromStdString(bodyName), QString::fromUtf8(error.what()),
        { { QString::fromLatin1(Logger::UserInfoKey::eventName), QString::fromStdString(event.name) } });
}

} // namespace Moxary::detail
