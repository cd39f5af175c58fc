#pragma once

#include <Tarnwick/ArchivedValue.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tarnwick {

// Reads the keyed archives that documents embed: a binary property list whose "$objects" hold
// the object graph and whose "$top" names the root. Returns the root object, or nullopt when the
// bytes are no such archive (malformed, cyclic or too deep graphs included).
std::optional<ArchivedValue> unarchive(std::span<const std::uint8_t> bytes);

// Strict standard Base64 (no line breaks, no characters outside the alphabet); nullopt otherwise.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

} // namespace Tarnwick
