/*
 * Decodes from a BufferedValue tree already in memory, through reading calls that follow a record,
 * list and enum protocol. The cursor m_next names the value that the next read takes, and reads
 * never move it themselves. nextKey and nextElement point it at the following child. beginRecord
 * and beginList push a frame, a container and a position, which those calls advance and then pop
 * once the container is used up. Strings and whole subtrees are moved out of the tree when read,
 * so each value is meant to be read once. Failures are thrown as DecodeError, and the flavour
 * chooses some of the wording.
 */
#include "BufferedDecoder.h"

#include "Tagged.h"

#include <algorithm>

namespace Quillet::json {

using Kind = BufferedValue::Kind;

// The cursor starts at the root, so the first read takes the whole value.
BufferedDecoder::BufferedDecoder(BufferedValue value, Flavour flavour)
    : m_root(std::move(value))
    , m_next(&m_root)
    , m_flavour(flavour)
{ }

std::string BufferedDecoder::describe(const BufferedValue& value) const
{
    switch (value.kind()) {
    case Kind::Null:
        // Only the wording for null depends on the flavour in this description.
        return m_flavour == Flavour::Generic ? "null" : "unit value";
    case Kind::Boolean:
        return found::boolean(value.asBoolean());
    case Kind::Unsigned:
        return found::integer(value.asUnsigned());
    case Kind::Negative:
        return found::integer(value.asNegative());
    case Kind::Float:
        return found::floating(value.asFloat());
    case Kind::String:
        return found::string(value.asString());
    case Kind::List:
        return std::string(found::sequence);
    case Kind::Object:
        return std::string(found::map);
    }
    return {};
}

// Gives the value at the cursor without advancing it; the next nextKey or nextElement call moves
// the cursor on.
BufferedValue& BufferedDecoder::take()
{
    return *m_next;
}

void BufferedDecoder::failInvalidType(const BufferedValue& value, std::string_view expected) const
{
    throw DecodeError::invalidType(describe(value), expected);
}

double BufferedDecoder::readNumber()
{
    const BufferedValue& value = take();
    switch (value.kind()) {
    case Kind::Unsigned:
        return static_cast<double>(value.asUnsigned());
    case Kind::Negative:
        return static_cast<double>(value.asNegative());
    case Kind::Float:
        return value.asFloat();
    default:
        // failInvalidType always throws, so this path never returns a value.
        failInvalidType(value, kind::f64);
    }
}

std::uint64_t BufferedDecoder::readUnsigned(std::uint64_t max, std::string_view kindName)
{
    const BufferedValue& value = take();
    // An unsigned value within max is returned. A negative integer counts as a wrong value rather
    // than a wrong type, so -1 read into an unsigned kind fails with invalidValue.
    if (value.kind() == Kind::Unsigned) {
        if (value.asUnsigned() > max)
            throw DecodeError::invalidValue(describe(value), kindName);
        return value.asUnsigned();
    }
    if (value.kind() == Kind::Negative)
        throw DecodeError::invalidValue(describe(value), kindName);
    failInvalidType(value, kindName);
}

std::int64_t BufferedDecoder::readSigned(
    std::int64_t min, std::int64_t max, std::string_view kindName)
{
    const BufferedValue& value = take();
    // Both integer kinds are bounded: with max 127 a value of 200 is refused, and with min -128 a
    // value of -200 is refused. Floats are a type error.
    if (value.kind() == Kind::Unsigned) {
        if (value.asUnsigned() > static_cast<std::uint64_t>(max))
            throw DecodeError::invalidValue(describe(value), kindName);
        return static_cast<std::int64_t>(value.asUnsigned());
    }
    if (value.kind() == Kind::Negative) {
        if (value.asNegative() < min)
            throw DecodeError::invalidValue(describe(value), kindName);
        return value.asNegative();
    }
    failInvalidType(value, kindName);
}

bool BufferedDecoder::readBoolean()
{
    const BufferedValue& value = take();
    if (value.kind() != Kind::Boolean)
        failInvalidType(value, "a boolean");
    return value.asBoolean();
}

std::string BufferedDecoder::readString()
{
    BufferedValue& value = take();
    if (value.kind() != Kind::String)
        failInvalidType(value, "a string");
    // The string is moved out of the tree, which leaves that value moved-from for any later read.
    return std::move(value.asString());
}

bool BufferedDecoder::readNull()
{
    // Only tests for null and never fails; the caller decides what a non-null value means.
    return take().isNull();
}

RecordForm BufferedDecoder::beginRecord(std::string_view expectation)
{
    BufferedValue& value = take();
    if (value.kind() == Kind::Object) {
        // An object and a list can both hold a record; the returned form tells the caller whether
        // to walk it by key or by position.
        m_frames.push_back({ &value, 0 });
        return RecordForm::Object;
    }
    if (value.kind() == Kind::List) {
        m_frames.push_back({ &value, 0 });
        return RecordForm::Array;
    }
    failInvalidType(value, expectation);
}

bool BufferedDecoder::nextKey(std::string_view& key)
{
    Frame& frame = m_frames.back();
    auto& entries = frame.container->asObject();
    // At the end the frame is popped, so a loop over nextKey ends with the decoder back at the
    // enclosing container.
    if (frame.index >= entries.size()) {
        m_frames.pop_back();
        return false;
    }
    auto& entry = entries[frame.index++];
    key = entry.key;
    m_next = &entry.value;
    return true;
}

// There is nothing to skip: the unread value stays in the tree, and the next nextKey moves the
// cursor past it.
void BufferedDecoder::skipValue()
{ }

void BufferedDecoder::beginList(std::string_view expectation)
{
    BufferedValue& value = take();
    if (value.kind() != Kind::List)
        failInvalidType(value, expectation);
    m_frames.push_back({ &value, 0 });
}

bool BufferedDecoder::nextElement()
{
    Frame& frame = m_frames.back();
    auto& elements = frame.container->asList();
    if (frame.index >= elements.size()) {
        m_frames.pop_back();
        return false;
    }
    m_next = &elements[frame.index++];
    return true;
}

void BufferedDecoder::endFixedArray(std::size_t count)
{
    // Only surplus elements are caught here. With count 2 and a list of 3, the error names "2
    // elements in sequence".
    const std::size_t length = m_frames.back().container->asList().size();
    if (length > count) {
        if (m_flavour == Flavour::Generic)
            throw DecodeError::invalidLength(length, "fewer elements in array");
        throw DecodeError::invalidLength(length,
            std::to_string(count)
                + (count == 1 ? " element in sequence" : " elements in sequence"));
    }
    m_frames.pop_back();
}

std::size_t BufferedDecoder::readEnum(std::span<const std::string_view> names)
{
    // A unit variant comes either as its name, "solid", or as a one-key map whose value is null,
    // {"solid":null}; any other value in that map is a type error.
    const auto match = [&](const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            throw DecodeError::unknownVariant(name, names);
        return static_cast<std::size_t>(it - names.begin());
    };
    const BufferedValue& value = take();
    if (value.kind() == Kind::String)
        return match(value.asString());
    if (value.kind() == Kind::Object) {
        const auto& entries = value.asObject();
        if (entries.size() != 1)
            throw DecodeError::invalidValue(found::map, "map with a single key");
        const std::size_t index = match(entries.front().key);
        if (!entries.front().value.isNull())
            failInvalidType(entries.front().value, kind::unit);
        return index;
    }
    failInvalidType(value, "string or map");
}

std::size_t BufferedDecoder::matchVariant(
    const BufferedValue& tag, std::span<const std::string_view> names) const
{
    // A tag may be a variant's name or its position; with three names, 2 picks the last one and 3
    // is refused.
    if (tag.kind() == Kind::String) {
        const auto it = std::find(names.begin(), names.end(), tag.asString());
        if (it == names.end())
            throw DecodeError::unknownVariant(tag.asString(), names);
        return static_cast<std::size_t>(it - names.begin());
    }
    if (tag.kind() == Kind::Unsigned) {
        if (tag.asUnsigned() >= names.size())
            throw DecodeError::invalidValue(
                describe(tag), "variant index 0 <= i < " + std::to_string(names.size()));
        return static_cast<std::size_t>(tag.asUnsigned());
    }
    failInvalidType(tag, "variant identifier");
}

Tagged BufferedDecoder::readTagged(std::string_view tagKey, std::span<const std::string_view> names)
{
    BufferedValue& value = take();
    if (value.kind() == Kind::Object) {
        std::optional<std::size_t> tag;
        BufferedValue::Object rest;
        // The tag entry is matched and left out, and every other entry is moved into a new object
        // that goes with the tag, so the original object is consumed. A second tag entry is an
        // error.
        for (auto& entry : value.asObject()) {
            if (entry.key == tagKey) {
                if (tag)
                    throw DecodeError::duplicateField(tagKey);
                tag = matchVariant(entry.value, names);
            } else {
                rest.push_back(std::move(entry));
            }
        }
        if (!tag)
            throw DecodeError::missingField(tagKey);
        return Tagged(*tag, BufferedValue::object(std::move(rest)));
    }
    if (value.kind() == Kind::List) {
        // In a list the first element is the tag, and the remaining elements, moved, form the
        // variant's content; an empty list has no tag.
        auto& elements = value.asList();
        if (elements.empty())
            throw DecodeError::missingField(tagKey);
        const std::size_t tag = matchVariant(elements.front(), names);
        BufferedValue::List rest(
            std::make_move_iterator(elements.begin() + 1), std::make_move_iterator(elements.end()));
        return Tagged(tag, BufferedValue::list(std::move(rest)));
    }
    failInvalidType(value, "internally tagged enum");
}

BufferedValue BufferedDecoder::readValue()
{
    // Hands over the whole subtree by moving it out, for callers that decode it separately.
    return std::move(take());
}

} // namespace Quillet::json
