#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quendle {

class Decoder;

// Addresses are kept as their absolute text. Reading one checks that the text can be an address at
// all (not empty, no spaces, control characters or characters that must be percent-encoded), so
// that a damaged reply fails where it is read instead of where the address is first opened.
bool isValidURLText(std::string_view text);

// The address held by the decoder's value: a string that forms an address, else DecodingError
// (type mismatch for a non-string, data corrupted for a string that is no address).
std::string decodeURL(const Decoder& decoder);
// The address under a key, required.
std::string decodeURL(const Decoder& decoder, std::string_view key);
// The address under a key; missing or null gives nullopt, anything else malformed throws.
std::optional<std::string> decodeURLIfPresent(const Decoder& decoder, std::string_view key);

} // namespace Quendle
