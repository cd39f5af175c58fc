#include "DecodeError.h"

#include <charconv>
#include <cmath>

namespace Quillet::json {

DecodeError::DecodeError(std::string message)
    : m_message(std::move(message))
{ }

DecodeError::DecodeError(std::string message, std::size_t line, std::size_t column)
    : m_message(std::move(message))
    , m_line(line)
    , m_column(column)
{ }

void DecodeError::setPosition(std::size_t line, std::size_t column)
{
    m_line = line;
    m_column = column;
}

std::string DecodeError::toString() const
{
    return m_message + " at line " + std::to_string(m_line) + " column " + std::to_string(m_column);
}

namespace {

std::string quoted(std::string_view text)
{
    // Names in messages are wrapped in backticks, so the key type becomes `type`.
    return "`" + std::string(text) + "`";
}

} // namespace

DecodeError DecodeError::missingField(std::string_view key)
{
    return DecodeError("missing field " + quoted(key));
}

DecodeError DecodeError::duplicateField(std::string_view key)
{
    return DecodeError("duplicate field " + quoted(key));
}

DecodeError DecodeError::invalidType(std::string_view found, std::string_view expected)
{
    return DecodeError(
        "invalid type: " + std::string(found) + ", expected " + std::string(expected));
}

DecodeError DecodeError::invalidValue(std::string_view found, std::string_view expected)
{
    return DecodeError(
        "invalid value: " + std::string(found) + ", expected " + std::string(expected));
}

DecodeError DecodeError::invalidLength(std::size_t count, std::string_view expected)
{
    return DecodeError(
        "invalid length " + std::to_string(count) + ", expected " + std::string(expected));
}

DecodeError DecodeError::unknownVariant(
    std::string_view name, std::span<const std::string_view> names)
{
    // Example: names a, b and c give "unknown variant `x`, expected one of `a`, `b`, `c`"; two
    // names are joined with or.
    std::string message = "unknown variant " + quoted(name) + ", expected ";
    if (names.empty()) {
        message += "no variants";
    } else if (names.size() == 1) {
        message += quoted(names[0]);
    } else if (names.size() == 2) {
        message += quoted(names[0]) + " or " + quoted(names[1]);
    } else {
        message += "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                message += ", ";
            message += quoted(names[i]);
        }
    }
    return DecodeError(std::move(message));
}

namespace found {

std::string boolean(bool value)
{
    return std::string("boolean ") + (value ? "`true`" : "`false`");
}

std::string integer(std::uint64_t value)
{
    return "integer `" + std::to_string(value) + "`";
}

std::string integer(std::int64_t value)
{
    return "integer `" + std::to_string(value) + "`";
}

std::string floating(double value)
{
    // Plain decimal in the fewest digits that read back, so 1.0 is told as 1.
    char buffer[512];
    std::string text;
    if (std::isfinite(value)) {
        // Fixed format with no precision writes the shortest digits that read back, in plain
        // notation, so 1e300 is written out in full.
        const auto result
            = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text.assign(buffer, result.ptr);
    } else {
        // Non-finite values have no fixed form and are named NaN, inf or -inf.
        text = std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
    }
    return "floating point `" + text + "`";
}

std::string string(std::string_view value)
{
    std::string text = "string \"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                static constexpr char hex[] = "0123456789abcdef";
                text += "\\u{";
                if (byte >= 0x10)
                    text += hex[byte >> 4];
                text += hex[byte & 0xf];
                text += '}';
            } else {
                text += c;
            }
        }
    }
    text += '"';
    return text;
}

} // namespace found

} // namespace Quillet::json
