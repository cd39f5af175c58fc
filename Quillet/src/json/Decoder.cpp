/*
 * Out-of-line parts of the record helpers: a record's expectation text, key lookup, the check for
 * required members and a list of numbers read through readList.
 */
#include "Decoder.h"

#include <algorithm>

namespace Quillet::json {

std::string RecordShape::expectation() const
{
    return "struct " + std::string(name);
}

// For name "Point" the text "struct Point" needs 12 bytes; a smaller buffer sends it to fallback,
// which must then outlive the returned view.
std::string_view RecordShape::expectation(std::span<char> buffer, std::string& fallback) const
{
    constexpr std::string_view prefix = "struct ";
    if (prefix.size() + name.size() > buffer.size()) {
        fallback = expectation();
        return fallback;
    }
    std::copy(prefix.begin(), prefix.end(), buffer.begin());
    std::copy(
        name.begin(), name.end(), buffer.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    return { buffer.data(), prefix.size() + name.size() };
}

std::optional<std::size_t> RecordShape::fieldOf(std::string_view key) const
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            return i;
    }
    // Aliases are searched only after every declared key, so a declared key wins over an equal
    // alias.
    for (const auto& alias : aliases) {
        if (alias.key == key)
            return alias.field;
    }
    return std::nullopt;
}

void requireFields(const RecordShape& shape, FieldSet seen, FieldSet required)
{
    for (std::size_t i = 0; i < shape.keys.size(); ++i) {
        if ((required & fieldBit(i)) && !(seen & fieldBit(i)))
            throw DecodeError::missingField(shape.keys[i]);
    }
}

std::vector<double> readNumberList(Decoder& decoder)
{
    return readList<double>(decoder, [](Decoder& d) { return d.readNumber(); });
}

} // namespace Quillet::json
