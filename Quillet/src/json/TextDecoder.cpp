/*
 * Reads JSON straight from a string_view, keeping one position m_pos that every read advances past
 * the value it consumes after skipping whitespace. Records and lists opened by the caller live on
 * a stack of frames that tells whether a comma is still due, and every open container spends one
 * unit of m_budget until it closes. A value is either built into a BufferedValue, passed over
 * unkept, or checked while the spans of its containers are recorded for readTagged. Every failure
 * goes through fail, which gives the DecodeError a 1-based line and column and throws it.
 */
#include "TextDecoder.h"

#include "Tagged.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quillet::json {

// The double form of any number; integers past 2^53 round to the nearest double.
double TextDecoder::Number::asDouble() const
{
    switch (kind) {
    case BufferedValue::Kind::Unsigned:
        return static_cast<double>(unsignedValue);
    case BufferedValue::Kind::Negative:
        return static_cast<double>(negativeValue);
    default:
        return floatValue;
    }
}

std::string TextDecoder::Number::describe() const
{
    switch (kind) {
    case BufferedValue::Kind::Unsigned:
        return found::integer(unsignedValue);
    case BufferedValue::Kind::Negative:
        return found::integer(negativeValue);
    default:
        return found::floating(floatValue);
    }
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes a code point into one to four UTF-8 bytes; callers pass no surrogates and nothing past
// U+10FFFF. E.g. U+00E9 gives 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence starting at text[pos], or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    // The caller guarantees pos is inside the text; later bytes are read only after the length
    // check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t min;
    std::uint32_t codePoint;
    // C0 and C1 leads are left out because every two-byte sequence they start is overlong; F5 and
    // above would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms such as E0 80 80, which spells 0 in three bytes, code points past
    // U+10FFFF and the surrogates, e.g. ED A0 80 for U+D800.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

TextDecoder::TextDecoder(std::string_view text)
    : m_text(text)
{ }

void TextDecoder::fail(std::string_view message, std::size_t offset) const
{
    fail(DecodeError(std::string(message)), offset);
}

void TextDecoder::fail(DecodeError error, std::size_t offset) const
{
    // Clamped so that an offset past the end counts the whole text.
    offset = std::min(offset, m_text.size());
    const auto before = m_text.substr(0, offset);
    const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lastBreak = before.rfind('\n');
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    // The column counts the bytes of the line up to and including the offending one.
    const std::size_t column = offset - lineStart + (offset < m_text.size() ? 1 : 0);
    error.setPosition(line, column);
    throw error;
}

// Gives an error raised without a position the place of the last byte consumed, by letting fail
// build and throw the located copy and catching it.
void TextDecoder::locate(DecodeError& error) const
{
    if (error.hasPosition())
        return;
    try {
        fail(error, m_pos == 0 ? 0 : m_pos - 1);
    } catch (DecodeError& located) {
        error = located;
    }
}

void TextDecoder::enter()
{
    // Fails once a single unit is left, so a budget of n admits n - 1 nested containers; each
    // successful enter is matched by leave when its container closes.
    if (m_budget <= 1)
        fail("recursion limit exceeded", m_pos);
    --m_budget;
}

void TextDecoder::leave()
{
    ++m_budget;
}

void TextDecoder::parseLiteral(std::string_view word)
{
    // Checked byte by byte: "nul" at end of input fails as EOF, "nulx" as expected ident at the x.
    // Bytes after the literal are not looked at here; the next read meets them.
    for (const char expected : word) {
        if (atEnd())
            fail("EOF while parsing a value", m_pos);
        if (peek() != expected)
            fail("expected ident", m_pos);
        ++m_pos;
    }
}

std::string TextDecoder::parseString()
{
    std::string result;
    scanString<true>(&result);
    return result;
}

// Reads a string; with Keep false, only checks it, so that passing over text allocates nothing.
template <bool Keep> void TextDecoder::scanString(std::string* out)
{
    // Every caller has checked that m_pos is on the opening quote. Each pass copies a run of plain
    // ASCII in one append, then deals with the byte that stopped it: closing quote, control byte,
    // UTF-8 sequence or escape.
    ++m_pos; // the opening quote
    for (;;) {
        const std::size_t runStart = m_pos;
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++m_pos;
        }
        if constexpr (Keep)
            out->append(m_text.substr(runStart, m_pos - runStart));
        if (atEnd())
            fail("EOF while parsing a string", m_pos);
        const auto c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++m_pos;
            return;
        }
        if (c < 0x20)
            fail("control character (\\u0000-\\u001F) found while parsing a string", m_pos);
        if (c >= 0x80) {
            // Non-ASCII bytes must form one well-formed UTF-8 sequence, which is copied unchanged.
            const std::size_t length = utf8SequenceLength(m_text, m_pos);
            if (length == 0)
                fail("invalid unicode code point", m_pos);
            if constexpr (Keep)
                out->append(m_text.substr(m_pos, length));
            m_pos += length;
            continue;
        }
        // An escape.
        ++m_pos;
        if (atEnd())
            fail("EOF while parsing a string", m_pos);
        const char escape = peek();
        ++m_pos;
        switch (escape) {
        case '"':
            if constexpr (Keep)
                *out += '"';
            break;
        case '\\':
            if constexpr (Keep)
                *out += '\\';
            break;
        case '/':
            if constexpr (Keep)
                *out += '/';
            break;
        case 'b':
            if constexpr (Keep)
                *out += '\b';
            break;
        case 'f':
            if constexpr (Keep)
                *out += '\f';
            break;
        case 'n':
            if constexpr (Keep)
                *out += '\n';
            break;
        case 'r':
            if constexpr (Keep)
                *out += '\r';
            break;
        case 't':
            if constexpr (Keep)
                *out += '\t';
            break;
        case 'u': {
            const auto readHex = [this]() -> std::uint32_t {
                std::uint32_t value = 0;
                for (int i = 0; i < 4; ++i) {
                    if (atEnd())
                        fail("EOF while parsing a string", m_pos);
                    const int digit = hexValue(peek());
                    if (digit < 0)
                        fail("unexpected end of hex escape", m_pos);
                    value = (value << 4) | static_cast<std::uint32_t>(digit);
                    ++m_pos;
                }
                return value;
            };
            std::uint32_t codePoint = readHex();
            if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
                fail("invalid unicode code point", m_pos - 1);
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                if (m_pos + 1 >= m_text.size() || m_text[m_pos] != '\\' || m_text[m_pos + 1] != 'u')
                    fail("lone leading surrogate in hex escape", m_pos);
                m_pos += 2;
                const std::uint32_t low = readHex();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("invalid unicode code point", m_pos - 1);
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            }
            if constexpr (Keep)
                appendUtf8(*out, codePoint);
            break;
        }
        default:
            // Positioned at the letter after the backslash.
            fail("invalid escape", m_pos - 1);
        }
    }
}

TextDecoder::Number TextDecoder::parseNumber()
{
    const std::size_t start = m_pos;
    // The grammar is checked before any conversion: a leading zero may not be followed by another
    // digit (01 fails at the 1), and a point or an exponent needs at least one digit. What follows
    // the number is left for the next read.
    const bool negative = peek() == '-';
    if (negative)
        ++m_pos;
    if (atEnd())
        fail("EOF while parsing a value", m_pos);
    if (peek() == '0') {
        ++m_pos;
        if (!atEnd() && isDigit(peek()))
            fail("invalid number", m_pos);
    } else if (isDigit(peek())) {
        while (!atEnd() && isDigit(peek()))
            ++m_pos;
    } else {
        fail("invalid number", m_pos);
    }
    const std::size_t integerEnd = m_pos;
    bool isFloat = false;
    if (!atEnd() && peek() == '.') {
        isFloat = true;
        ++m_pos;
        if (atEnd() || !isDigit(peek()))
            fail("invalid number", m_pos);
        while (!atEnd() && isDigit(peek()))
            ++m_pos;
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
        isFloat = true;
        ++m_pos;
        if (!atEnd() && (peek() == '+' || peek() == '-'))
            ++m_pos;
        if (atEnd() || !isDigit(peek()))
            fail("invalid number", m_pos);
        while (!atEnd() && isDigit(peek()))
            ++m_pos;
    }

    Number number { BufferedValue::Kind::Float };
    const char* first = m_text.data() + start;
    const char* last = m_text.data() + m_pos;
    // An integer without point or exponent is kept exactly when it fits: up to 2^64 - 1 as
    // Unsigned, down to -2^63 as Negative. -2^63 is set directly because negating 2^63 as int64
    // would overflow, and -0 has no integer form and becomes the float -0.0.
    if (!isFloat) {
        const char* digits = first + (negative ? 1 : 0);
        std::uint64_t magnitude = 0;
        const auto parsed = std::from_chars(digits, m_text.data() + integerEnd, magnitude);
        if (parsed.ec == std::errc {}) {
            constexpr std::uint64_t negativeLimit = std::uint64_t { 1 } << 63;
            if (!negative) {
                number.kind = BufferedValue::Kind::Unsigned;
                number.unsignedValue = magnitude;
                return number;
            }
            if (magnitude == 0) {
                number.floatValue = -0.0;
                return number;
            }
            if (magnitude <= negativeLimit) {
                number.kind = BufferedValue::Kind::Negative;
                number.negativeValue = magnitude == negativeLimit
                    ? std::numeric_limits<std::int64_t>::min()
                    : -static_cast<std::int64_t>(magnitude);
                return number;
            }
        }
        // Too large for 64 bits: read as a float.
    }
    // Integers out of range arrive here too: 18446744073709551616 is read as the double
    // 1.8446744073709552e19.
    const auto parsed = std::from_chars(first, last, number.floatValue);
    // from_chars reports overflow and underflow alike, so the token's decimal magnitude is
    // estimated: the integer digits from the first non-zero one, less the leading zeros of the
    // fraction when the integer part is zero, plus the exponent capped at 1000000 so a long
    // exponent cannot overflow. A positive result fails as overflow; otherwise the value is a
    // signed zero. E.g. 1e400 gives 1 + 400 and fails, 0.001e-400 gives -2 - 400 and reads as 0.0.
    if (parsed.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal magnitude of the token.
        long magnitude = 0;
        const std::string_view token(first, static_cast<std::size_t>(last - first));
        std::size_t i = negative ? 1 : 0;
        bool seenNonZero = false;
        for (; i < token.size() && isDigit(token[i]); ++i) {
            seenNonZero = seenNonZero || token[i] != '0';
            if (seenNonZero)
                ++magnitude;
        }
        if (i < token.size() && token[i] == '.') {
            for (++i; i < token.size() && isDigit(token[i]); ++i) {
                if (seenNonZero)
                    break;
                if (token[i] != '0')
                    seenNonZero = true;
                else
                    --magnitude;
            }
        }
        const auto e = token.find_first_of("eE");
        if (e != std::string_view::npos) {
            long exponent = 0;
            std::size_t j = e + 1;
            const bool negativeExponent = token[j] == '-';
            if (token[j] == '+' || token[j] == '-')
                ++j;
            for (; j < token.size(); ++j)
                exponent = std::min(exponent * 10 + (token[j] - '0'), 1000000L);
            magnitude += negativeExponent ? -exponent : exponent;
        }
        if (magnitude > 0)
            fail("number out of range", start);
        number.floatValue = negative ? -0.0 : 0.0;
    } else if (parsed.ec != std::errc {} || !std::isfinite(number.floatValue)) {
        fail("number out of range", start);
    }
    return number;
}

// Builds the message for a value of the wrong kind: the value's first token is consumed to
// describe it (a container is only named, not read), and the error is placed at its start. A
// malformed token fails with its own syntax error instead. Never returns, since every path ends in
// fail.
void TextDecoder::failInvalidType(std::string_view expected)
{
    skipWhitespace();
    const std::size_t start = m_pos;
    if (atEnd())
        fail("EOF while parsing a value", m_pos);
    std::string what;
    switch (peek()) {
    case 'n':
        parseLiteral("null");
        what = "null";
        break;
    case 't':
        parseLiteral("true");
        what = found::boolean(true);
        break;
    case 'f':
        parseLiteral("false");
        what = found::boolean(false);
        break;
    case '"':
        what = found::string(parseString());
        break;
    case '[':
        what = found::sequence;
        break;
    case '{':
        what = found::map;
        break;
    default:
        if (peek() == '-' || isDigit(peek())) {
            what = parseNumber().describe();
            break;
        }
        fail("expected value", m_pos);
    }
    fail(DecodeError::invalidType(what, expected), start);
}

double TextDecoder::readNumber()
{
    skipWhitespace();
    // Any number kind is accepted and converted through asDouble.
    if (!atEnd() && (peek() == '-' || isDigit(peek())))
        return parseNumber().asDouble();
    failInvalidType(kind::f64);
}

std::uint64_t TextDecoder::readUnsigned(std::uint64_t max, std::string_view kindName)
{
    skipWhitespace();
    if (atEnd() || !(peek() == '-' || isDigit(peek())))
        failInvalidType(kindName);
    const std::size_t start = m_pos;
    const Number number = parseNumber();
    // A number with point or exponent is the wrong type even when whole, so 1.0 read as u32 fails
    // as invalid type, and so does -0. A negative integer or one above max, like 300 for u8, fails
    // as invalid value at the number's start.
    if (number.kind == BufferedValue::Kind::Float)
        fail(DecodeError::invalidType(number.describe(), kindName), start);
    if (number.kind == BufferedValue::Kind::Negative || number.unsignedValue > max)
        fail(DecodeError::invalidValue(number.describe(), kindName), start);
    return number.unsignedValue;
}

std::int64_t TextDecoder::readSigned(std::int64_t min, std::int64_t max, std::string_view kindName)
{
    skipWhitespace();
    if (atEnd() || !(peek() == '-' || isDigit(peek())))
        failInvalidType(kindName);
    const std::size_t start = m_pos;
    const Number number = parseNumber();
    if (number.kind == BufferedValue::Kind::Float)
        fail(DecodeError::invalidType(number.describe(), kindName), start);
    // Positive integers are checked only against max and negative ones only against min: for i32,
    // 2147483648 exceeds max and fails as invalid value.
    if (number.kind == BufferedValue::Kind::Unsigned) {
        if (number.unsignedValue > static_cast<std::uint64_t>(max))
            fail(DecodeError::invalidValue(number.describe(), kindName), start);
        return static_cast<std::int64_t>(number.unsignedValue);
    }
    if (number.negativeValue < min)
        fail(DecodeError::invalidValue(number.describe(), kindName), start);
    return number.negativeValue;
}

bool TextDecoder::readBoolean()
{
    skipWhitespace();
    if (!atEnd() && peek() == 't') {
        parseLiteral("true");
        return true;
    }
    if (!atEnd() && peek() == 'f') {
        parseLiteral("false");
        return false;
    }
    failInvalidType("a boolean");
}

std::string TextDecoder::readString()
{
    skipWhitespace();
    if (!atEnd() && peek() == '"')
        return parseString();
    failInvalidType("a string");
}

bool TextDecoder::readNull()
{
    skipWhitespace();
    // Only a leading n is taken as null; anything else is left unread and reported as false, while
    // a broken literal such as nul fails.
    if (!atEnd() && peek() == 'n') {
        parseLiteral("null");
        return true;
    }
    return false;
}

RecordForm TextDecoder::beginRecord(std::string_view expectation)
{
    skipWhitespace();
    // Either bracket opens a record, and the new frame makes the first key or element need no
    // comma. The expectation only words the failure.
    if (!atEnd() && (peek() == '{' || peek() == '[')) {
        const bool object = peek() == '{';
        enter();
        ++m_pos;
        m_frames.push_back({ object, true });
        return object ? RecordForm::Object : RecordForm::Array;
    }
    failInvalidType(expectation);
}

bool TextDecoder::nextKey(std::string_view& key)
{
    constexpr std::string_view eof = "EOF while parsing an object";
    // Works on the frame that beginRecord pushed in object form. A closing brace ends the object
    // at once, popping its frame and budget unit; otherwise a comma is required before every key
    // but the first, and one followed directly by } fails as a trailing comma.
    Frame& frame = m_frames.back();
    skipWhitespace();
    if (atEnd())
        fail(eof, m_pos);
    if (peek() == '}') {
        ++m_pos;
        leave();
        m_frames.pop_back();
        return false;
    }
    if (frame.first) {
        frame.first = false;
    } else if (peek() == ',') {
        ++m_pos;
        skipWhitespace();
        if (!atEnd() && peek() == '}')
            fail("trailing comma", m_pos);
    } else {
        fail("expected `,` or `}`", m_pos);
    }
    key = parseKey(eof);
    expectColon(eof);
    return true;
}

std::string_view TextDecoder::parseKey(std::string_view eofMessage)
{
    skipWhitespace();
    if (atEnd())
        fail(eofMessage, m_pos);
    if (peek() != '"')
        fail("key must be a string", m_pos);
    return parseKeyText();
}

std::string_view TextDecoder::parseKeyText()
{
    // A key of plain ASCII without escapes is returned as a view into the source text with no
    // copy; any other key is decoded into m_keyBuffer, which the next such key overwrites.
    const std::size_t open = m_pos;
    for (std::size_t pos = open + 1; pos < m_text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(m_text[pos]);
        if (c == '"') {
            m_pos = pos + 1;
            return m_text.substr(open + 1, pos - open - 1);
        }
        if (c == '\\' || c < 0x20 || c >= 0x80)
            break;
    }
    // Escapes, other than ASCII or a fault: the full reader from the opening quote, with its
    // checks and messages.
    m_keyBuffer.clear();
    scanString<true>(&m_keyBuffer);
    return m_keyBuffer;
}

void TextDecoder::passKey(std::string_view eofMessage)
{
    skipWhitespace();
    if (atEnd())
        fail(eofMessage, m_pos);
    if (peek() != '"')
        fail("key must be a string", m_pos);
    // Checks the key without keeping it, for values that are only passed over.
    scanString<false>(nullptr);
}

void TextDecoder::expectColon(std::string_view eofMessage)
{
    skipWhitespace();
    if (atEnd())
        fail(eofMessage, m_pos);
    if (peek() != ':')
        fail("expected `:`", m_pos);
    ++m_pos;
}

void TextDecoder::skipValue()
{
    // Skipping spends no budget and records no spans, so a skipped value may nest deeper than one
    // that is read.
    parseValue(Mode::Skip);
}

void TextDecoder::beginList(std::string_view expectation)
{
    skipWhitespace();
    if (!atEnd() && peek() == '[') {
        enter();
        ++m_pos;
        m_frames.push_back({ false, true });
        return;
    }
    failInvalidType(expectation);
}

bool TextDecoder::nextElement()
{
    constexpr std::string_view eof = "EOF while parsing a list";
    // The comma rules of nextKey, for a frame opened by beginList or by beginRecord in array form:
    // [1,] fails at the ], and [1 2] fails at the 2.
    Frame& frame = m_frames.back();
    skipWhitespace();
    if (atEnd())
        fail(eof, m_pos);
    if (peek() == ']') {
        ++m_pos;
        leave();
        m_frames.pop_back();
        return false;
    }
    if (frame.first) {
        frame.first = false;
        return true;
    }
    if (peek() != ',')
        fail("expected `,` or `]`", m_pos);
    ++m_pos;
    skipWhitespace();
    if (!atEnd() && peek() == ']')
        fail("trailing comma", m_pos);
    return true;
}

// The count is not needed: the caller has read the elements it wants, so anything but ] is one too
// many. For [1,2,3] with count 2 the comma is passed and trailing characters points at the 3;
// [1,2,] fails as a trailing comma.
void TextDecoder::endFixedArray(std::size_t)
{
    skipWhitespace();
    if (atEnd())
        fail("EOF while parsing a list", m_pos);
    if (peek() == ']') {
        ++m_pos;
        leave();
        m_frames.pop_back();
        return;
    }
    if (peek() == ',') {
        ++m_pos;
        skipWhitespace();
        if (!atEnd() && peek() == ']')
            fail("trailing comma", m_pos);
    }
    fail("trailing characters", m_pos);
}

std::size_t TextDecoder::readEnum(std::span<const std::string_view> names)
{
    // Looks the name up in order; an unknown one fails at the string's opening quote, naming the
    // accepted ones.
    const auto match = [&](const std::string& name, std::size_t at) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            fail(DecodeError::unknownVariant(name, names), at);
        return static_cast<std::size_t>(it - names.begin());
    };
    skipWhitespace();
    if (atEnd())
        fail("EOF while parsing a value", m_pos);
    if (peek() == '"') {
        const std::size_t start = m_pos;
        return match(parseString(), start);
    }
    if (peek() != '{')
        fail("expected value", m_pos);
    // The object form {"Name": null} is read here whole, so it spends a budget unit but pushes no
    // frame. The value must be null; an empty object or a second key fails as expected value.
    enter();
    ++m_pos;
    skipWhitespace();
    if (atEnd())
        fail("EOF while parsing a value", m_pos);
    if (peek() != '"')
        fail(peek() == '}' ? "expected value" : "key must be a string", m_pos);
    const std::size_t start = m_pos;
    const std::size_t index = match(parseString(), start);
    expectColon("EOF while parsing a value");
    if (!readNull())
        failInvalidType(kind::unit);
    skipWhitespace();
    if (atEnd() || peek() != '}')
        fail("expected value", m_pos);
    ++m_pos;
    leave();
    return index;
}

std::size_t TextDecoder::readTag(std::span<const std::string_view> names)
{
    skipWhitespace();
    if (!atEnd() && peek() == '"') {
        const std::size_t start = m_pos;
        const std::string tag = parseString();
        const auto it = std::find(names.begin(), names.end(), tag);
        if (it == names.end())
            fail(DecodeError::unknownVariant(tag, names), start);
        return static_cast<std::size_t>(it - names.begin());
    }
    failInvalidType("variant identifier");
}

Tagged TextDecoder::readTagged(std::string_view tagKey, std::span<const std::string_view> names)
{
    skipWhitespace();
    if (atEnd())
        fail("EOF while parsing a value", m_pos);
    // The rest is checked whole here, as buffering it would, and then decoded from the text.
    const std::size_t start = m_pos;
    // Spans are collected afresh for this value: each Check pass below appends those of one
    // member, and the vector is handed to the rest decoder by pointer, so the next readTagged or
    // Check pass on this decoder refills the same vector.
    m_containerSpans.clear();
    if (peek() == '{') {
        // The expectation is never shown: the brace is already known to be there.
        beginRecord({});
        std::optional<std::size_t> tag;
        std::string_view key;
        // The tag may be any member of the object; the others are only checked. A second tag fails
        // as a duplicate and a missing one as missing; both are thrown without a position.
        while (nextKey(key)) {
            if (key == tagKey) {
                if (tag)
                    throw DecodeError::duplicateField(tagKey);
                tag = readTag(names);
            } else {
                parseValue(Mode::Check);
            }
        }
        if (!tag)
            throw DecodeError::missingField(tagKey);
        // The whole object has now been checked and the position is past it; the rest decoder
        // starts again at its opening brace over the same text.
        return Tagged(*tag, CheckedTextDecoder(m_text, start, { tagKey }, 0, &m_containerSpans));
    }
    if (peek() == '[') {
        // Array form: the first element is the tag, so an empty array fails as a missing tag; the
        // rest decoder again starts at the opening bracket, with 1 in place of the 0 of the object
        // form.
        beginList({});
        if (!nextElement())
            throw DecodeError::missingField(tagKey);
        const std::size_t tag = readTag(names);
        while (nextElement())
            parseValue(Mode::Check);
        return Tagged(tag, CheckedTextDecoder(m_text, start, {}, 1, &m_containerSpans));
    }
    failInvalidType("internally tagged enum");
}

BufferedValue TextDecoder::readValue()
{
    return parseValue(Mode::Keep);
}

void TextDecoder::passValue(bool budgeted)
{
    // The kinds of the open containers (true: object), without recursion: skipped values may
    // nest to any depth. The checks and their order are those of building the value.
    std::vector<bool>& stack = m_passStack;
    stack.clear();
    m_passOpen.clear();
    // When budgeted, each container also spends a budget unit and gets a span in m_containerSpans
    // from its opening bracket to just past its closing one; m_passOpen keeps the indexes of spans
    // still open, so spans are listed in opening order. E.g. {"a":[1,2]} at offset 0 gives the
    // object 0 to 11 and the array 5 to 10.
    const auto open = [&](bool object) {
        if (budgeted) {
            enter();
            m_passOpen.push_back(m_containerSpans.size());
            m_containerSpans.push_back({ m_pos, 0 });
        }
        ++m_pos;
        stack.push_back(object);
        skipWhitespace();
        if (!atEnd() && peek() == (object ? '}' : ']')) {
            ++m_pos;
            if (budgeted) {
                leave();
                m_containerSpans[m_passOpen.back()].end = m_pos;
                m_passOpen.pop_back();
            }
            stack.pop_back();
            return true;
        }
        // For an object, the first key and its colon are read here, so the loop next reads that
        // member's value.
        if (object) {
            passKey("EOF while parsing an object");
            expectColon("EOF while parsing an object");
        }
        return false;
    };

    // Each turn reads one value; a container that opened non-empty goes straight on to its first
    // element without the closing step.
    for (;;) {
        skipWhitespace();
        if (atEnd())
            fail("EOF while parsing a value", m_pos);
        const char c = peek();
        bool complete = true;
        switch (c) {
        case '[':
            complete = open(false);
            break;
        case '{':
            complete = open(true);
            break;
        case '"':
            scanString<false>(nullptr);
            break;
        case 't':
            parseLiteral("true");
            break;
        case 'f':
            parseLiteral("false");
            break;
        case 'n':
            parseLiteral("null");
            break;
        default:
            if (c != '-' && !isDigit(c))
                fail("expected value", m_pos);
            parseNumber();
        }
        if (!complete)
            continue;

        // A value has just finished: with no container open it was the whole value; otherwise a
        // comma leads to the next element and key, and a closing bracket finishes the container,
        // which is itself a finished value for the one around it.
        for (;;) {
            if (stack.empty())
                return;
            const bool object = stack.back();
            const char close = object ? '}' : ']';
            skipWhitespace();
            if (atEnd())
                fail(object ? "EOF while parsing an object" : "EOF while parsing a list", m_pos);
            if (peek() == ',') {
                ++m_pos;
                skipWhitespace();
                if (!atEnd() && peek() == close)
                    fail("trailing comma", m_pos);
                if (object) {
                    passKey("EOF while parsing an object");
                    expectColon("EOF while parsing an object");
                }
                break;
            }
            if (peek() != close)
                fail(object ? "expected `,` or `}`" : "expected `,` or `]`", m_pos);
            ++m_pos;
            if (budgeted) {
                leave();
                m_containerSpans[m_passOpen.back()].end = m_pos;
                m_passOpen.pop_back();
            }
            stack.pop_back();
        }
    }
}

// Skip and Check pass over the value without building it; only Keep builds a BufferedValue,
// walking the text the same way passValue does.
BufferedValue TextDecoder::parseValue(Mode mode)
{
    if (mode != Mode::Keep) {
        passValue(mode == Mode::Check);
        return {};
    }
    // Both are fixed true here, since Skip and Check have already returned.
    const bool keep = true;
    const bool budgeted = true;
    // An explicit stack of the open arrays and objects: skipped values may nest to any depth.
    struct Open
    {
        bool object;
        BufferedValue value;
        std::string key;
    };
    std::vector<Open> stack;
    BufferedValue current;
    const auto open = [&](bool object) {
        if (budgeted)
            enter();
        ++m_pos;
        stack.push_back({ object,
            keep ? (object ? BufferedValue::object() : BufferedValue::list()) : BufferedValue {},
            {} });
        skipWhitespace();
        if (!atEnd() && peek() == (object ? '}' : ']')) {
            ++m_pos;
            if (budgeted)
                leave();
            current = std::move(stack.back().value);
            stack.pop_back();
            return true;
        }
        if (object) {
            // The key is copied into a string because parseKey's view may point into m_keyBuffer,
            // which the next escaped key overwrites.
            stack.back().key = parseKey("EOF while parsing an object");
            expectColon("EOF while parsing an object");
        }
        return false;
    };

    for (;;) {
        skipWhitespace();
        if (atEnd())
            fail("EOF while parsing a value", m_pos);
        const char c = peek();
        bool complete = true;
        switch (c) {
        case '[':
            complete = open(false);
            break;
        case '{':
            complete = open(true);
            break;
        case '"': {
            std::string text = parseString();
            if (keep)
                current = BufferedValue::string(std::move(text));
            break;
        }
        case 't':
            parseLiteral("true");
            current = BufferedValue::boolean(true);
            break;
        case 'f':
            parseLiteral("false");
            current = BufferedValue::boolean(false);
            break;
        case 'n':
            parseLiteral("null");
            current = BufferedValue::null();
            break;
        default: {
            if (c != '-' && !isDigit(c))
                fail("expected value", m_pos);
            const Number number = parseNumber();
            if (!keep)
                break;
            switch (number.kind) {
            case BufferedValue::Kind::Unsigned:
                current = BufferedValue::unsignedInteger(number.unsignedValue);
                break;
            case BufferedValue::Kind::Negative:
                current = BufferedValue::negativeInteger(number.negativeValue);
                break;
            default:
                current = BufferedValue::floating(number.floatValue);
            }
        }
        }
        if (!complete)
            continue;

        // Hand the finished value to its container, closing every container that ends here.
        for (;;) {
            if (stack.empty())
                return current;
            Open& top = stack.back();
            if (keep) {
                // Members are appended in source order; a repeated key is kept as a second entry.
                if (top.object)
                    top.value.asObject().push_back({ std::move(top.key), std::move(current) });
                else
                    top.value.asList().push_back(std::move(current));
            }
            const char close = top.object ? '}' : ']';
            skipWhitespace();
            if (atEnd())
                fail(
                    top.object ? "EOF while parsing an object" : "EOF while parsing a list", m_pos);
            if (peek() == ',') {
                ++m_pos;
                skipWhitespace();
                if (!atEnd() && peek() == close)
                    fail("trailing comma", m_pos);
                if (top.object) {
                    top.key = parseKey("EOF while parsing an object");
                    expectColon("EOF while parsing an object");
                }
                break;
            }
            if (peek() != close)
                fail(top.object ? "expected `,` or `}`" : "expected `,` or `]`", m_pos);
            ++m_pos;
            if (budgeted)
                leave();
            // The closed container becomes the current value and is handed to the one around it on
            // the next turn of this loop.
            current = std::move(top.value);
            stack.pop_back();
        }
    }
}

void TextDecoder::finish()
{
    // After the top-level value only whitespace may remain.
    skipWhitespace();
    if (!atEnd())
        fail("trailing characters", m_pos);
}

} // namespace Quillet::json
