/*
 * Checks an address string one character at a time, and wraps that check around reading a string
 * from a decoder. Bad address text therefore throws a data-corrupted error at decode time.
 */
#include "URLCoding.h"

#include "Decoder.h"

namespace Quendle {

bool isValidURLText(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // Covers space, every control byte and DEL. Bytes from 0x80 up pass, so UTF-8 text is
        // accepted, while "a b" fails at its space.
        if (byte <= 0x20 || byte == 0x7F)
            return false;
        switch (character) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return false;
        default:
            break;
        }
    }
    return true;
}

std::string decodeURL(const Decoder& decoder)
{
    const std::string_view text = decoder.decodeStringView();
    if (!isValidURLText(text))
        throw decoder.dataCorruptedError("Invalid URL string.");
    return std::string(text);
}

std::string decodeURL(const Decoder& decoder, std::string_view key)
{
    return decodeURL(decoder.nested(key));
}

std::optional<std::string> decodeURLIfPresent(const Decoder& decoder, std::string_view key)
{
    const std::optional<Decoder> value = decoder.nestedIfPresent(key);
    if (!value)
        return std::nullopt;
    return decodeURL(*value);
}

} // namespace Quendle
