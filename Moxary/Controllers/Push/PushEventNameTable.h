#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Moxary {

// The kind whose name equals `name` exactly (letter case counts, nothing trimmed): kinds are
// declared in the order of their family's name table.
template <class Kind, std::size_t N>
std::optional<Kind> lookUpEventName(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t index = 0; index < N; ++index) {
        if (names[index] == name)
            return static_cast<Kind>(index);
    }
    return std::nullopt;
}

template <class Kind, std::size_t N>
std::string_view eventNameOf(const std::array<std::string_view, N>& names, Kind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < N ? names[index] : std::string_view();
}

} // namespace Moxary
