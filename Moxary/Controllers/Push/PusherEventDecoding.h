#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>
#include <Moxary/Controllers/Push/PusherEventData.h>

#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Moxary {

namespace detail {
// The innermost name of a type, without namespaces or enclosing types ("Partial" for
// Quendle::Project::Partial).
std::string unqualifiedTypeName(const std::type_info& type);
// The one line a failed decode leaves in the log, naming the body type and the event.
void logEventDecodingFailure(const std::string& bodyName, const PusherEvent& event,
    const Quendle::DecodingError& error);
} // namespace detail

// The name a body type is logged under when an event's data does not decode as it.
template <class T> struct PushBodyLogName
{
    static std::string value() { return detail::unqualifiedTypeName(typeid(T)); }
};
template <class T> struct PushBodyLogName<std::shared_ptr<T>> : PushBodyLogName<T>
{
};
template <class T> struct PushBodyLogName<std::optional<T>>
{
    static std::string value() { return "Optional<" + PushBodyLogName<T>::value() + ">"; }
};
template <class T> struct PushBodyLogName<std::vector<T>>
{
    static std::string value() { return "Array<" + PushBodyLogName<T>::value() + ">"; }
};

// Reads an event's data with its body type, with the service's date format. A failure is logged
// once (the body type and the event name) and gives nothing; nothing else changes.
template <class Body> std::optional<PusherEventData<Body>> decodeEventData(const PusherEvent& event)
{
    try {
        const Quendle::JsonDocument document(event.data);
        return document.root().decode<PusherEventData<Body>>();
    } catch (const Quendle::DecodingError& error) {
        detail::logEventDecodingFailure(PushBodyLogName<Body>::value(), event, error);
        return std::nullopt;
    }
}

} // namespace Moxary
