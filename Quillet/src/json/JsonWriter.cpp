/*
 * Builds JSON text in m_text, one call per token. The begin and end calls push and pop a
 * per-container flag that beforeValue reads to place commas and indented line breaks, and key sets
 * a flag so the value after it gets no separator of its own. Strings and numbers go through the
 * static append rules, so the same value always gives the same text. With a sink, the buffer is
 * handed over in pieces of about 64 KiB as values are written, and flush() writes the remainder at
 * the end.
 */
#include "JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <system_error>

namespace Quillet {

JsonWriter::JsonWriter(int indent)
    : m_indent(indent)
{
    m_text.reserve(128);
}

namespace {

// Once the buffer holds this many bytes, the next value first empties it into the sink; a piece
// may exceed it by whatever the last value added.
constexpr std::size_t sinkPiece = 64 * 1024;

} // namespace

JsonWriter::JsonWriter(std::ostream& sink)
    : m_sink(&sink)
{
    // The reserve leaves 4 KiB past the threshold, so values that carry the buffer a little beyond
    // it do not force a reallocation before it is emptied.
    m_text.reserve(sinkPiece + 4096);
}

void JsonWriter::flush()
{
    // Without a sink the text stays in place for text() or take().
    if (m_sink == nullptr)
        return;
    m_sink->write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
    // Clearing keeps the reserved capacity, so the same buffer serves the next piece.
    m_text.clear();
}

void JsonWriter::beforeValue()
{
    // Checked only at the start of a value, so every piece handed over ends between whole tokens.
    if (m_sink != nullptr && m_text.size() >= sinkPiece)
        flush();
    // A value right after key() is that member's value: the key already wrote the separator and
    // newline, so only the flag is cleared.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A top-level value sits in no container and needs no separator.
    if (m_hasElement.empty())
        return;
    if (m_hasElement.back())
        m_text.push_back(',');
    // Marks the container non-empty, so the next element is preceded by a comma and the closing
    // bracket goes on its own line.
    m_hasElement.back() = 1;
    newline();
}

// Indents by m_indent spaces per open container: with indent 2 and two open containers, the line
// starts with 4 spaces.
void JsonWriter::newline()
{
    if (m_indent == 0)
        return;
    m_text.push_back('\n');
    m_text.append(static_cast<std::size_t>(m_indent) * m_hasElement.size(), ' ');
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_text.push_back('{');
    m_hasElement.push_back(0);
}

void JsonWriter::endObject()
{
    // The flag is popped before newline(), so the closing brace is indented to the enclosing
    // depth, under the line that opened it; an empty object stays {} with no line break.
    const bool hadElements = m_hasElement.back();
    m_hasElement.pop_back();
    if (hadElements)
        newline();
    m_text.push_back('}');
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_text.push_back('[');
    m_hasElement.push_back(0);
}

void JsonWriter::endArray()
{
    const bool hadElements = m_hasElement.back();
    m_hasElement.pop_back();
    if (hadElements)
        newline();
    m_text.push_back(']');
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    appendString(m_text, name);
    m_text.push_back(':');
    // Indented output puts a space after the colon, as in "a": 1.
    if (m_indent != 0)
        m_text.push_back(' ');
    m_afterKey = true;
}

void JsonWriter::string(std::string_view text)
{
    beforeValue();
    appendString(m_text, text);
}

void JsonWriter::number(double value)
{
    beforeValue();
    appendNumber(m_text, value);
}

void JsonWriter::unsignedInteger(std::uint64_t value)
{
    beforeValue();
    // 24 bytes hold the 20 digits of the largest 64-bit value.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    m_text.append(value ? "true" : "false");
}

void JsonWriter::null()
{
    beforeValue();
    m_text.append("null");
}

namespace {

// The bytes that a JSON text cannot hold as they stand, looked up once per byte.
constexpr auto escapedBytes = [] {
    // Only the 32 control bytes, the quote and the backslash are marked; bytes of 0x80 and above
    // are copied unchanged, so UTF-8 text passes through as it is.
    std::array<bool, 256> table {};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

} // namespace

void JsonWriter::appendString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    // Unescaped bytes are copied in runs: runStart marks the first byte not yet copied, and each
    // escaped byte appends the run before it.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!escapedBytes[c])
            continue;
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.append("\\u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out.push_back('"');
}

void JsonWriter::appendNumber(std::string& out, double value)
{
    // NaN and infinities have no JSON form and are written as null.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    if (std::signbit(value))
        out.push_back('-');
    // Zero is written as 0.0, and negative zero as -0.0 since the sign is already out.
    if (value == 0) {
        out.append("0.0");
        return;
    }
    // Whole numbers below 2^53 are exact, and their shortest round-trip digits are the integer's
    // own, so they skip the scientific detour; most coordinates and sizes are such numbers.
    const double magnitude = std::fabs(value);
    // E.g. -42.0: the sign is already written, so this appends 42 and .0, giving -42.0.
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
        char buffer[24];
        const auto written
            = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(magnitude));
        out.append(buffer, written.ptr);
        out.append(".0");
        return;
    }
    // The shortest round-trip digits in scientific form, such as "1.2345e+17", give the digit
    // string and the position of the decimal point; the layout is then ours.
    char buffer[40];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto ePosition = scientific.find('e');
    char digits[24];
    int digitCount = 0;
    // The mantissa's digits without its point: "1.2345e+17" gives "12345", and the exponent read
    // below is 17.
    for (char c : scientific.substr(0, ePosition)) {
        if (c != '.')
            digits[digitCount++] = c;
    }
    int exponent = 0;
    const auto exponentText = scientific.substr(ePosition + 1);
    // from_chars takes no leading plus sign, so it is stepped over; a minus sign stays and is
    // read.
    const char* exponentBegin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(exponentBegin, exponentText.data() + exponentText.size(), exponent);

    const int pointPosition = exponent + 1; // k: digits before the decimal point
    const int trailingZeros = pointPosition - digitCount; // e, when not negative
    const std::string_view digitText(digits, static_cast<std::size_t>(digitCount));
    // Only whole numbers reach this layout, those from 2^53 up with at most 16 digits:
    // 9007199254740994 has 16 digits and k 16 and is written 9007199254740994.0.
    if (trailingZeros >= 0 && pointPosition <= 16) {
        out.append(digitText);
        out.append(static_cast<std::size_t>(trailingZeros), '0');
        out.append(".0");
    } else if (pointPosition > 0 && pointPosition <= 16) {
        out.append(digitText.substr(0, static_cast<std::size_t>(pointPosition)));
        out.push_back('.');
        out.append(digitText.substr(static_cast<std::size_t>(pointPosition)));
    } else if (pointPosition > -5 && pointPosition <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-pointPosition), '0');
        out.append(digitText);
    } else {
        out.push_back(digitText.front());
        if (digitCount > 1) {
            out.push_back('.');
            out.append(digitText.substr(1));
        }
        out.push_back('e');
        char exponentBuffer[8];
        const auto written = std::to_chars(
            exponentBuffer, exponentBuffer + sizeof exponentBuffer, pointPosition - 1);
        out.append(exponentBuffer, written.ptr);
    }
}

} // namespace Quillet
