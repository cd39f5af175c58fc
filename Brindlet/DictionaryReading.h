#pragma once

// Internal: included by the action records' sources only, so the JSON library stays out of the
// headers the host sees.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Brindlet::DictionaryReading {

// A non-empty string at the key; none when it is missing, null, empty or not a string.
inline std::optional<std::string> string(
    const boost::json::object& dictionary, std::string_view key)
{
    const auto* value = dictionary.if_contains(key);
    if (!value || !value->is_string() || value->get_string().empty())
        return std::nullopt;
    return std::string(value->get_string());
}

} // namespace Brindlet::DictionaryReading
