#pragma once

#include "BufferedValue.h"
#include "DecodeError.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillet::json {

enum class RecordForm { Object, Array };

class Tagged;

// One source of JSON for the record decoders: the text itself, a buffered value or the generic
// value of the document library. Record decoders are written once against this interface; the
// three sources differ only in the few places where their wording or rules differ.
// Every operation reads (consumes) the next value, and throws DecodeError on failure.
class Decoder
{
public:
    virtual ~Decoder() = default;

    virtual double readNumber() = 0;
    virtual std::uint64_t readUnsigned(std::uint64_t max, std::string_view kindName) = 0;
    virtual std::int64_t readSigned(std::int64_t min, std::int64_t max, std::string_view kindName)
        = 0;
    virtual bool readBoolean() = 0;
    virtual std::string readString() = 0;
    // Consumes the next value when it is null and tells whether it was.
    virtual bool readNull() = 0;

    // Opens a record (object or array form); anything else fails expecting `expectation`.
    virtual RecordForm beginRecord(std::string_view expectation) = 0;
    // Object form: the next key, or false once the object is closed. The key stays valid until
    // the decoder reads on.
    virtual bool nextKey(std::string_view& key) = 0;
    virtual void skipValue() = 0;
    // Opens a list; anything else fails expecting `expectation`.
    virtual void beginList(std::string_view expectation) = 0;
    // List or array form: whether another element follows; false once the array is closed.
    virtual bool nextElement() = 0;
    // Closes an array of which exactly `count` elements were read; more elements fail.
    virtual void endFixedArray(std::size_t count) = 0;

    // An enumeration without payload: a string, or an object whose single key names it.
    virtual std::size_t readEnum(std::span<const std::string_view> names) = 0;
    // A tagged family: the tag under `tagKey` (object) or first (array), and the rest.
    virtual Tagged readTagged(std::string_view tagKey, std::span<const std::string_view> names) = 0;
    // Any one value, buffered.
    virtual BufferedValue readValue() = 0;

    std::uint32_t readU32()
    {
        return static_cast<std::uint32_t>(readUnsigned(UINT32_MAX, kind::u32));
    }
    std::uint64_t readU64() { return readUnsigned(UINT64_MAX, kind::u64); }
    std::uint8_t readU8() { return static_cast<std::uint8_t>(readUnsigned(UINT8_MAX, kind::u8)); }
    std::int32_t readI32()
    {
        return static_cast<std::int32_t>(readSigned(INT32_MIN, INT32_MAX, kind::i32));
    }
};

// The keys of a record in declared order (also the order of its array form), and further keys
// that fill one of its members under another name.
struct RecordShape
{
    std::string_view name;
    std::span<const std::string_view> keys;
    struct Alias
    {
        std::string_view key;
        std::size_t field;
    };
    std::span<const Alias> aliases = {};

    std::string expectation() const;
    // The same text laid out in `buffer` when it fits, so that opening a record allocates
    // nothing; a longer one is built as a string in `fallback`.
    std::string_view expectation(std::span<char> buffer, std::string& fallback) const;
    std::optional<std::size_t> fieldOf(std::string_view key) const;
};

using FieldSet = std::uint64_t;

constexpr FieldSet fieldBit(std::size_t field)
{
    return FieldSet { 1 } << field;
}

// All members of a record with `count` members.
constexpr FieldSet allFields(std::size_t count)
{
    return count >= 64 ? ~FieldSet { 0 } : (fieldBit(count) - 1);
}

// Reads a record in either form, handing each member to readField(field index) in the order the
// source presents them; unknown keys are skipped, a member seen twice fails. Returns the members
// that were seen: in the array form, all of them.
// In the array form, a record whose last members have a default of their own may stop after
// `arrayMinimum` elements.
template <class ReadField>
FieldSet readRecord(Decoder& decoder, const RecordShape& shape, ReadField&& readField,
    std::size_t arrayMinimum = SIZE_MAX)
{
    FieldSet seen = 0;
    char expectationBuffer[96];
    std::string longExpectation;
    if (decoder.beginRecord(shape.expectation(expectationBuffer, longExpectation))
        == RecordForm::Object) {
        std::string_view key;
        while (decoder.nextKey(key)) {
            const auto field = shape.fieldOf(key);
            if (!field) {
                decoder.skipValue();
                continue;
            }
            if (seen & fieldBit(*field))
                throw DecodeError::duplicateField(shape.keys[*field]);
            seen |= fieldBit(*field);
            readField(*field);
        }
        return seen;
    }
    for (std::size_t field = 0; field < shape.keys.size(); ++field) {
        if (!decoder.nextElement()) {
            if (field >= arrayMinimum)
                return allFields(field);
            throw DecodeError::invalidLength(field,
                shape.expectation() + " with " + std::to_string(shape.keys.size())
                    + (shape.keys.size() == 1 ? " element" : " elements"));
        }
        readField(field);
    }
    decoder.endFixedArray(shape.keys.size());
    return ~FieldSet { 0 };
}

// Fails naming the first member of `required` (in declared order) that was not seen.
void requireFields(const RecordShape& shape, FieldSet seen, FieldSet required);

// The elements are gathered in a reused scratch list and the result is allocated once at its
// final size: growing every list of a large node tree element by element left the allocator
// with a heap of odd-sized holes, and finding room among them cost more than the decoding.
template <class T, class ReadElement>
std::vector<T> readList(Decoder& decoder, ReadElement&& readElement)
{
    // One scratch list per nesting level in use; lists nest as deeply as the records do.
    thread_local std::vector<std::vector<T>> spare;
    std::vector<T> scratch;
    if (!spare.empty()) {
        scratch = std::move(spare.back());
        spare.pop_back();
    }
    decoder.beginList("a sequence");
    while (decoder.nextElement())
        scratch.push_back(readElement(decoder));
    std::vector<T> result(
        std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    scratch.clear();
    spare.push_back(std::move(scratch));
    return result;
}

template <class T, class Read> std::optional<T> readOptional(Decoder& decoder, Read&& read)
{
    if (decoder.readNull())
        return std::nullopt;
    return read(decoder);
}

// A JSON array of exactly two elements.
template <class T, class ReadElement>
std::pair<T, T> readPair(Decoder& decoder, ReadElement&& readElement)
{
    constexpr std::string_view expectation = "an array of length 2";
    decoder.beginList(expectation);
    if (!decoder.nextElement())
        throw DecodeError::invalidLength(0, expectation);
    T first = readElement(decoder);
    if (!decoder.nextElement())
        throw DecodeError::invalidLength(1, expectation);
    T second = readElement(decoder);
    decoder.endFixedArray(2);
    return { std::move(first), std::move(second) };
}

std::vector<double> readNumberList(Decoder& decoder);

} // namespace Quillet::json
