/*
 * Decodes straight from pre-checked JSON text by moving the text reader's position and stepping
 * over commas and colons by hand, with a stack of frames for open lists and records. openRoot
 * hands out the root role once, and only root frames pass over the chained skipped keys or the
 * leading skipped elements. readTagged finds the tag, then returns a fresh decoder restarted at
 * the same value with the tag key added to the chain or one more element skipped, so the record
 * decoder reading the rest never sees the tag.
 */
#include "CheckedTextDecoder.h"

#include "Tagged.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Quillet::json {

using Kind = BufferedValue::Kind;

// The reader starts at the value's first byte rather than the text's start, so several decoders
// can share one text at different positions.
CheckedTextDecoder::CheckedTextDecoder(std::string_view text, std::size_t start, SkippedKey skipped,
    std::size_t skippedElements, const std::vector<ContainerSpan>* spans)
    : m_reader(text)
    , m_skipped(skipped)
    , m_skippedElements(skippedElements)
    , m_spans(spans)
{
    m_reader.m_pos = start;
}

// Returns '\0' at the end of the text so callers' character tests fail instead of reading past it;
// the position stays on the returned character.
char CheckedTextDecoder::next()
{
    m_reader.skipWhitespace();
    return m_reader.atEnd() ? '\0' : m_reader.peek();
}

void CheckedTextDecoder::skip()
{
    // The text is known to be well formed: only brackets outside strings need counting.
    const std::string_view text = m_reader.m_text;
    std::size_t pos = m_reader.m_pos;
    const std::size_t size = text.size();
    // Steps over a backslash together with the character it escapes, so an escaped quote does not
    // end the string, then moves past the closing quote.
    const auto passString = [&] {
        for (++pos; pos < size; ++pos) {
            if (text[pos] == '\\')
                ++pos;
            else if (text[pos] == '"')
                break;
        }
        ++pos;
    };
    while (pos < size
        && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
        ++pos;
    if (pos >= size) {
        m_reader.m_pos = pos;
        return;
    }
    const char first = text[pos];
    if (first == '"') {
        passString();
    } else if (first == '{' || first == '[') {
        if (m_spans) {
            // lower_bound needs the spans ordered by begin; an end of 0 counts as unknown and
            // falls back to counting brackets.
            const auto span = std::lower_bound(m_spans->begin(), m_spans->end(), pos,
                [](const ContainerSpan& s, std::size_t at) { return s.begin < at; });
            if (span != m_spans->end() && span->begin == pos && span->end != 0) {
                m_reader.m_pos = span->end;
                return;
            }
        }
        std::size_t depth = 0;
        while (pos < size) {
            const char c = text[pos];
            if (c == '"') {
                passString();
                continue;
            }
            ++pos;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    break;
            }
        }
    } else {
        while (pos < size && text[pos] != ',' && text[pos] != '}' && text[pos] != ']'
            && text[pos] != ' ' && text[pos] != '\n' && text[pos] != '\r' && text[pos] != '\t')
            ++pos;
    }
    m_reader.m_pos = pos;
}

bool CheckedTextDecoder::isSkippedKey(std::string_view key) const
{
    for (const SkippedKey* skipped = &m_skipped; skipped; skipped = skipped->next) {
        // An entry with an empty key matches nothing, so a default-constructed link skips no key.
        if (!skipped->key.empty() && skipped->key == key)
            return true;
    }
    return false;
}

bool CheckedTextDecoder::startsNumber() const
{
    const char c = m_reader.peek();
    return c == '-' || (c >= '0' && c <= '9');
}

std::string CheckedTextDecoder::describeNext()
{
    // Describing parses and consumes the value; the only caller throws right afterwards. Anything
    // not starting as another kind is parsed as a number.
    switch (next()) {
    case 'n':
        return "unit value";
    case 't':
        return found::boolean(true);
    case 'f':
        return found::boolean(false);
    case '"':
        return found::string(m_reader.parseString());
    case '[':
        return std::string(found::sequence);
    case '{':
        return std::string(found::map);
    default:
        return m_reader.parseNumber().describe();
    }
}

void CheckedTextDecoder::failInvalidType(std::string_view expected)
{
    throw DecodeError::invalidType(describeNext(), expected);
}

double CheckedTextDecoder::readNumber()
{
    next();
    if (startsNumber())
        return m_reader.parseNumber().asDouble();
    failInvalidType(kind::f64);
}

std::uint64_t CheckedTextDecoder::readUnsigned(std::uint64_t max, std::string_view kindName)
{
    next();
    if (!startsNumber())
        failInvalidType(kindName);
    const TextDecoder::Number number = m_reader.parseNumber();
    // With max 255: 300 and -1 are invalid values, while a floating number such as 1.5 reaches the
    // last throw as an invalid type.
    if (number.kind == Kind::Unsigned) {
        if (number.unsignedValue > max)
            throw DecodeError::invalidValue(number.describe(), kindName);
        return number.unsignedValue;
    }
    if (number.kind == Kind::Negative)
        throw DecodeError::invalidValue(number.describe(), kindName);
    throw DecodeError::invalidType(number.describe(), kindName);
}

std::int64_t CheckedTextDecoder::readSigned(
    std::int64_t min, std::int64_t max, std::string_view kindName)
{
    next();
    if (!startsNumber())
        failInvalidType(kindName);
    const TextDecoder::Number number = m_reader.parseNumber();
    // Example with the i32 range: 2147483648 is an invalid value, -5 is returned, and 2.5 is an
    // invalid type.
    if (number.kind == Kind::Unsigned) {
        if (number.unsignedValue > static_cast<std::uint64_t>(max))
            throw DecodeError::invalidValue(number.describe(), kindName);
        return static_cast<std::int64_t>(number.unsignedValue);
    }
    if (number.kind == Kind::Negative) {
        if (number.negativeValue < min)
            throw DecodeError::invalidValue(number.describe(), kindName);
        return number.negativeValue;
    }
    throw DecodeError::invalidType(number.describe(), kindName);
}

bool CheckedTextDecoder::readBoolean()
{
    const char c = next();
    if (c == 't') {
        m_reader.parseLiteral("true");
        return true;
    }
    if (c == 'f') {
        m_reader.parseLiteral("false");
        return false;
    }
    failInvalidType("a boolean");
}

std::string CheckedTextDecoder::readString()
{
    if (next() == '"')
        return m_reader.parseString();
    failInvalidType("a string");
}

// Only peeks: when the next value is not null nothing is consumed, so the caller can read it
// another way.
bool CheckedTextDecoder::readNull()
{
    if (next() != 'n')
        return false;
    m_reader.parseLiteral("null");
    return true;
}

// True only on the first call: after the first container or value is opened, or after skipValue,
// no read applies the skipped keys or elements.
bool CheckedTextDecoder::openRoot()
{
    return std::exchange(m_rootPending, false);
}

RecordForm CheckedTextDecoder::beginRecord(std::string_view expectation)
{
    const char c = next();
    if (c != '{' && c != '[')
        failInvalidType(expectation);
    ++m_reader.m_pos;
    m_frames.push_back({ c == '{', true, openRoot(), 0 });
    return c == '{' ? RecordForm::Object : RecordForm::Array;
}

bool CheckedTextDecoder::advance(char close)
{
    // On a closing bracket the frame is popped; otherwise the position is on a comma, except
    // before the first member.
    if (next() == close) {
        ++m_reader.m_pos;
        m_frames.pop_back();
        return false;
    }
    Frame& frame = m_frames.back();
    if (!frame.first)
        ++m_reader.m_pos; // the comma
    frame.first = false;
    return true;
}

bool CheckedTextDecoder::nextKey(std::string_view& key)
{
    while (advance('}')) {
        next();
        key = m_reader.parseKeyText();
        next();
        ++m_reader.m_pos; // the colon
        // Keys dropped by an outer tagged read are passed over only in the root object, and the
        // loop moves on to the next key.
        if (m_frames.back().root && isSkippedKey(key)) {
            skip();
            continue;
        }
        return true;
    }
    return false;
}

void CheckedTextDecoder::skipValue()
{
    m_rootPending = false;
    skip();
}

void CheckedTextDecoder::beginList(std::string_view expectation)
{
    if (next() != '[')
        failInvalidType(expectation);
    ++m_reader.m_pos;
    m_frames.push_back({ false, true, openRoot(), 0 });
}

bool CheckedTextDecoder::nextElement()
{
    while (advance(']')) {
        Frame& frame = m_frames.back();
        // Elements already read as tags by outer reads are skipped but still counted. Example:
        // with one skipped element, [t, 5, 6] yields 5 and 6.
        if (frame.root && frame.index < m_skippedElements) {
            ++frame.index;
            skip();
            continue;
        }
        ++frame.index;
        return true;
    }
    return false;
}

void CheckedTextDecoder::endFixedArray(std::size_t count)
{
    // The length that counts is the whole list's, so the elements beyond are counted first.
    std::size_t length = count;
    // Example: count 2 on [1,2,3,4] gives length 4 and "invalid length 4, expected 2 elements in
    // sequence"; on exactly two elements the loop only closes the list.
    while (advance(']')) {
        skip();
        ++length;
    }
    if (length > count)
        throw DecodeError::invalidLength(length,
            std::to_string(count)
                + (count == 1 ? " element in sequence" : " elements in sequence"));
}

std::size_t CheckedTextDecoder::readEnum(std::span<const std::string_view> names)
{
    const auto match = [&](const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            throw DecodeError::unknownVariant(name, names);
        return static_cast<std::size_t>(it - names.begin());
    };
    const bool root = openRoot();
    // Two forms are accepted: a string naming the variant, or a map with exactly one key whose
    // value is null.
    const char c = next();
    if (c == '"')
        return match(m_reader.parseString());
    if (c != '{')
        failInvalidType("string or map");
    ++m_reader.m_pos;
    std::size_t entries = 0;
    std::string firstKey;
    std::size_t firstValue = 0;
    bool first = true;
    while (next() != '}') {
        if (!first)
            ++m_reader.m_pos; // the comma
        first = false;
        next();
        std::string key = m_reader.parseString();
        next();
        ++m_reader.m_pos; // the colon
        next();
        // Root keys dropped by outer tagged reads are not counted; only the first counted key and
        // its value position are kept, and every value is skipped so the whole map gets counted.
        if (!(root && isSkippedKey(key))) {
            if (entries++ == 0) {
                firstKey = std::move(key);
                firstValue = m_reader.m_pos;
            }
        }
        skip();
    }
    const std::size_t end = m_reader.m_pos + 1;
    // Example: {} and {"A":null,"B":null} fail here, while {"A":null} goes on to match A.
    if (entries != 1)
        throw DecodeError::invalidValue(found::map, "map with a single key");
    const std::size_t index = match(firstKey);
    // The reader returns to the recorded value, which must be null, then jumps past the closing
    // brace.
    m_reader.m_pos = firstValue;
    if (next() != 'n')
        failInvalidType(kind::unit);
    m_reader.m_pos = end;
    return index;
}

std::size_t CheckedTextDecoder::matchVariant(std::span<const std::string_view> names)
{
    const char c = next();
    // Example with three names: "B" selects by name, 2 selects the third, 3 is an invalid value,
    // and -1 or 1.5 is an invalid type.
    if (c == '"') {
        const std::string tag = m_reader.parseString();
        const auto it = std::find(names.begin(), names.end(), tag);
        if (it == names.end())
            throw DecodeError::unknownVariant(tag, names);
        return static_cast<std::size_t>(it - names.begin());
    }
    if (startsNumber()) {
        const TextDecoder::Number number = m_reader.parseNumber();
        if (number.kind != Kind::Unsigned)
            throw DecodeError::invalidType(number.describe(), "variant identifier");
        if (number.unsignedValue >= names.size())
            throw DecodeError::invalidValue(
                number.describe(), "variant index 0 <= i < " + std::to_string(names.size()));
        return static_cast<std::size_t>(number.unsignedValue);
    }
    failInvalidType("variant identifier");
}

Tagged CheckedTextDecoder::readTagged(
    std::string_view tagKey, std::span<const std::string_view> names)
{
    const bool root = openRoot();
    const char c = next();
    // Taken after next(), so start is on the opening bracket, where the returned decoder re-reads
    // the value.
    const std::size_t start = m_reader.m_pos;
    if (c == '{') {
        ++m_reader.m_pos;
        std::optional<std::size_t> tag;
        std::string_view key;
        bool first = true;
        while (next() != '}') {
            if (!first)
                ++m_reader.m_pos; // the comma
            first = false;
            next();
            key = m_reader.parseKeyText();
            next();
            ++m_reader.m_pos; // the colon
            // A second tag entry fails as a duplicate; every other entry, including a tag key
            // already dropped at the root, is skipped unread.
            if (key == tagKey && !(root && isSkippedKey(key))) {
                if (tag)
                    throw DecodeError::duplicateField(tagKey);
                tag = matchVariant(names);
            } else {
                skip();
            }
        }
        ++m_reader.m_pos;
        if (!tag)
            throw DecodeError::missingField(tagKey);
        // At the root the new decoder points at this decoder's m_skipped, so this decoder must
        // outlive it; elsewhere only the tag key is left out, since outer keys apply to the root
        // alone.
        return Tagged(*tag,
            CheckedTextDecoder(
                m_reader.m_text, start, { tagKey, root ? &m_skipped : nullptr }, 0, m_spans));
    }
    if (c == '[') {
        ++m_reader.m_pos;
        // The tag is the first element not taken by outer reads. Example: with one skipped
        // element, ["X","Y",1] takes Y, and the returned decoder skips two elements.
        const std::size_t leading = root ? m_skippedElements : 0;
        std::optional<std::size_t> tag;
        std::size_t index = 0;
        while (next() != ']') {
            if (index > 0)
                ++m_reader.m_pos; // the comma
            if (index == leading)
                tag = matchVariant(names);
            else
                skip();
            ++index;
        }
        ++m_reader.m_pos;
        if (!tag)
            throw DecodeError::missingField(tagKey);
        return Tagged(*tag, CheckedTextDecoder(m_reader.m_text, start, {}, leading + 1, m_spans));
    }
    failInvalidType("internally tagged enum");
}

BufferedValue CheckedTextDecoder::readValue()
{
    const bool root = openRoot();
    // At the root, skipped keys are removed after parsing, and every entry with such a key goes,
    // duplicates included.
    BufferedValue value = m_reader.parseValue(TextDecoder::Mode::Keep);
    if (!root)
        return value;
    if (value.kind() == Kind::Object) {
        auto& entries = value.asObject();
        std::erase_if(
            entries, [&](const BufferedValue::Entry& entry) { return isSkippedKey(entry.key); });
    } else if (value.kind() == Kind::List) {
        auto& elements = value.asList();
        // The count is capped at the list's size, so a short list becomes empty instead of erasing
        // past its end.
        elements.erase(elements.begin(),
            elements.begin()
                + static_cast<std::ptrdiff_t>(std::min(m_skippedElements, elements.size())));
    }
    return value;
}

} // namespace Quillet::json
