#include "KeyedArchive.h"

namespace Tarnwick {

const ArchivedValue* ArchivedDictionary::find(std::string_view key) const
{
    for (const auto& [entryKey, value] : entries) {
        if (entryKey == key)
            return &value;
    }
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto sextet = [](char character) -> int {
        if (character >= 'A' && character <= 'Z')
            return character - 'A';
        if (character >= 'a' && character <= 'z')
            return character - 'a' + 26;
        if (character >= '0' && character <= '9')
            return character - '0' + 52;
        if (character == '+')
            return 62;
        if (character == '/')
            return 63;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        const bool last = index + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int offset = 0; offset < 4; ++offset) {
            const char character = text[index + offset];
            if (character == '=' && last && offset >= 2) {
                values[offset] = 0;
                ++padding;
                continue;
            }
            if (padding) // data after padding
                return std::nullopt;
            values[offset] = sextet(character);
            if (values[offset] < 0)
                return std::nullopt;
        }
        const std::uint32_t group
            = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::optional<ArchivedValue> unarchive(std::span<const std::uint8_t>)
{
    return std::nullopt;
}

} // namespace Tarnwick
