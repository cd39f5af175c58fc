/*
 * Reads values from a simdjson DOM. Each Decoder keeps its element as raw bytes in a
 * detail::JsonHandle. A child decoder is made by memberAt, forEachMemberImpl or
 * UnkeyedDecoder::next. Each of these checks the nesting depth, increases it by one and, through
 * recordLevel, notes in the shared DecodingContext which tape position was read last at that
 * depth. Those notes, together with per-depth member indexes, make keyed lookups in document order
 * cheap and let codingPath rebuild the path of keys and indexes for error messages by walking down
 * from the root. A decoder without a context scans members linearly and reports an empty path. The
 * typed decode methods accept any JSON number kind that fits and throw valueNotFound for null and
 * typeMismatch for other types.
 */
#include "Decoder.h"

#include "DecodingContext.h"

#include <simdjson.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Quendle {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

using ArrayIterator = simdjson::dom::array::iterator;
using ObjectIterator = simdjson::dom::object::iterator;

// Handles are copied in and out of their storage byte for byte, which is sound only for small,
// trivially copyable types; a parser version that grows them fails to compile here instead of
// overrunning the storage.
template <class T>
constexpr bool fitsHandle
    = std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(detail::JsonHandle::bytes)
    && alignof(T) <= alignof(detail::JsonHandle);
// All three handle kinds stored in this file must fit, otherwise the build fails here.
static_assert(fitsHandle<element> && fitsHandle<ArrayIterator> && fitsHandle<ObjectIterator>);

// Copies the stored bytes into a default-constructed T. This is valid only because fitsHandle
// requires T to be trivially copyable.
template <class T> T load(const detail::JsonHandle& handle)
{
    static_assert(fitsHandle<T>);
    T value;
    std::memcpy(static_cast<void*>(&value), handle.bytes, sizeof value);
    return value;
}

template <class T> void store(detail::JsonHandle& handle, const T& value)
{
    static_assert(fitsHandle<T>);
    std::memcpy(handle.bytes, static_cast<const void*>(&value), sizeof value);
}

// A shorthand for the element case, which is the most common load.
element load(const detail::JsonHandle& handle)
{
    return load<element>(handle);
}

// Where a value sits on the parsed tape, to place it among its ancestors when an error's coding
// path is worked out. The parser keeps no public accessor for it: a value is a document pointer
// and a tape index.
using TapeReference = simdjson::internal::tape_ref;
// Pins the layout that the byte copies below rely on: a tape_ref is the same size as an element,
// with the document pointer first and json_index directly after it.
static_assert(sizeof(TapeReference) == sizeof(element)
    && std::is_trivially_copyable_v<
        TapeReference> && offsetof(TapeReference, json_index) == sizeof(const void*));

// Reinterprets the element's bytes as its document pointer and tape index.
TapeReference tapeReference(const element& value)
{
    TapeReference reference;
    std::memcpy(static_cast<void*>(&reference), static_cast<const void*>(&value), sizeof value);
    return reference;
}

std::size_t tapeIndex(const element& value)
{
    return tapeReference(value).json_index;
}

// The reverse of tapeReference. index must be the tape position where a value starts in that
// document.
element elementAt(const simdjson::dom::document* document, std::size_t index)
{
    const TapeReference reference(document, index);
    element value;
    std::memcpy(static_cast<void*>(&value), static_cast<const void*>(&reference), sizeof value);
    return value;
}

// Counts the siblings visited by codingPath's fallback scan on this thread. It is only ever
// increased, and codingPathSiblingSteps reads it.
thread_local std::size_t siblingSteps = 0;

using detail::keyTag;

// Keys are short, so comparing them in place is cheaper than a call to memcmp.
bool sameKey(const char* left, const char* right, std::size_t size)
{
    for (std::size_t position = 0; position < size; ++position) {
        if (left[position] != right[position])
            return false;
    }
    return true;
}

// Each tag falls into one of 64 buckets. A clear bit in a mask proves that no key in the object
// falls into that bucket, while a set bit only suggests a match.
std::uint64_t tagBit(std::uint32_t tag)
{
    return std::uint64_t(1) << detail::keyTagBucket(tag);
}

// The members of an object in document order, indexed on the first lookup at its level.
const DecodingContext::KeyIndex& indexedMembers(const DecodingContext& context, int depth,
    const element& value, const simdjson::dom::object& object)
{
    std::vector<DecodingContext::KeyIndex>& indexes = context.keyIndexes;
    const auto level = static_cast<std::size_t>(depth);
    // Grows the list so every depth up to this one has a slot.
    if (indexes.size() <= level)
        indexes.resize(level + 1);
    DecodingContext::KeyIndex& index = indexes[level];
    const std::size_t position = tapeIndex(value);
    if (index.object != position) {
        // Marks the index invalid before clearing and refilling it, so a partly built index is
        // never taken for a complete one.
        index.object = DecodingContext::KeyIndex::none;
        index.members.clear();
        index.tagMask = 0;
        for (ObjectIterator member = object.begin(), end = object.end(); member != end; ++member) {
            const std::string_view key = member.key();
            const std::uint32_t tag = keyTag(key);
            // Keeps a pointer into the parser's key storage, which is valid only while the parsed
            // document lives.
            index.members.push_back({ key.data(), static_cast<std::uint32_t>(key.size()), tag,
                tapeIndex(member.value()) });
            index.tagMask |= tagBit(tag);
        }
        index.object = position;
    }
    return index;
}

std::string_view typeName(element_type type)
{
    switch (type) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "a dictionary";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return "a number";
    case element_type::STRING:
        return "a string";
    case element_type::BOOL:
        return "a Boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    // Reached only for a type value outside the enum's cases.
    return "a value";
}

} // namespace

std::size_t detail::codingPathSiblingSteps()
{
    return siblingSteps;
}

// A value of the wrong JSON type: null is "value not found", anything else a type mismatch.
#define QUENDLE_MISMATCH(expected)                                                                 \
    do {                                                                                           \
        const element_type found = value.type();                                                   \
        if (found == element_type::NULL_VALUE)                                                     \
            throw error(DecodingError::Kind::valueNotFound,                                        \
                "Expected " expected " value but found null instead.");                            \
        throw error(DecodingError::Kind::typeMismatch,                                             \
            std::string("Expected to decode " expected " but found ")                              \
                + std::string(typeName(found)) + " instead.");                                     \
    } while (false)

// Like every lookup, throws typeMismatch, or valueNotFound for null, when this value is not an
// object.
bool Decoder::contains(std::string_view key) const
{
    Decoder child;
    return findMember(key, child);
}

// True both for an absent key and for a key whose value is null.
bool Decoder::isNullOrMissing(std::string_view key) const
{
    Decoder child;
    return !findMember(key, child) || child.isNull();
}

// Without a context, returns the first member whose key matches. With a context, the tag mask
// rejects most absent keys at once, and the rotating search below returns, for a repeated key, the
// copy that follows the previous hit.
bool Decoder::findMember(std::string_view key, Decoder& out) const
{
    const element value = load(m_value);
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        QUENDLE_MISMATCH("a dictionary");
    const auto found = [&](std::size_t position) { memberAt(position, out); };
    if (!m_context) {
        for (ObjectIterator member = object.begin(); member != object.end(); ++member) {
            if (member.key_equals(key)) {
                found(tapeIndex(member.value()));
                return true;
            }
        }
        return false;
    }
    // Start after the member the previous lookup found and wrap around, so reading keys in
    // document order costs one comparison per key.
    const DecodingContext::KeyIndex& index = indexedMembers(*m_context, m_depth, value, object);
    const std::uint32_t tag = keyTag(key);
    if (!(index.tagMask & tagBit(tag)))
        return false;
    const std::vector<DecodingContext::Member>& members = index.members;
    const std::size_t count = members.size();
    // A position past the end, left after the last member was found, restarts the search at the
    // first member.
    std::size_t position = m_nextMember < count ? m_nextMember : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const DecodingContext::Member& member = members[position];
        if (member.tag == tag && member.keyLength == key.size()
            && sameKey(member.key, key.data(), key.size())) {
            found(member.value);
            // For example, reading keys a, b and c of {a,b,c} in order finds a at 0, b at 1 and c
            // at 2, with one comparison each. The value may become equal to count, which the start
            // of the next search handles.
            m_nextMember = static_cast<std::uint32_t>(position + 1);
            return true;
        }
        if (++position == count)
            position = 0;
    }
    return false;
}

// position is the tape index of the member's value, in the same document as this object. The
// recorded array index is 0 because the member is reached by key.
void Decoder::memberAt(std::size_t position, Decoder& out) const
{
    // Filled in field by field (out is a fresh decoder): copying a whole temporary decoder in here
    // costs more than the lookup.
    checkChildDepth();
    out.m_context = m_context;
    out.m_depth = m_depth + 1;
    out.m_nextMember = 0;
    store(out.m_value, elementAt(tapeReference(load(m_value)).doc, position));
    out.recordLevel(position, 0);
}

// Resolves a fixed set of keys in one pass over the object, recording each listed key's tape
// position and its ordinal among the members. Slots are chained per tag bucket through m_firstSlot
// and m_nextSlot. Slots are counted from 1 so that 0 can end a chain.
KeyedMembers::KeyedMembers(const Decoder& object, const Keys& keys)
    : m_object(object)
    , m_keys(keys)
{
    // Without a context, or when the value is not an object, m_direct stays false.
    if (!object.m_context)
        return;
    const element value = load(object.m_value);
    simdjson::dom::object members;
    if (value.get_object().get(members) != simdjson::SUCCESS)
        return;
    std::uint32_t index = 0;
    for (ObjectIterator member = members.begin(), end = members.end(); member != end;
         ++member, ++index) {
        const std::string_view key = member.key();
        const std::uint32_t tag = keyTag(key);
        for (std::uint8_t next = keys.m_firstSlot[detail::keyTagBucket(tag)]; next;
             next = keys.m_nextSlot[next - 1]) {
            const std::size_t slot = next - 1;
            const std::string_view listed = keys.m_keys[slot];
            if (keys.m_tags[slot] != tag || listed.size() != key.size()
                || !sameKey(listed.data(), key.data(), key.size()))
                continue;
            const std::uint64_t bit = std::uint64_t(1) << slot;
            // Which of a repeated key's values a read finds depends on the reads before it.
            if (m_found & bit)
                return;
            m_found |= bit;
            m_positions[slot] = tapeIndex(member.value());
            m_indexes[slot] = index;
            break;
        }
    }
    m_direct = true;
}

// Null for a decoder without a context.
LayerArena* Decoder::arena() const
{
    return m_context ? &m_context->layerArena.get() : nullptr;
}

// For a missing key, the error's path is this object's path with the key added, even though no
// value exists at that key. For a null value, the error carries the member's own path.
Decoder Decoder::requiredMember(std::string_view key) const
{
    Decoder member;
    if (!findMember(key, member)) {
        std::string description = "No value associated with key \"";
        description += key;
        description += "\".";
        DecodingError failure = error(DecodingError::Kind::keyNotFound, std::move(description));
        auto path = failure.codingPath();
        path.push_back(CodingKey { std::string(key), std::nullopt });
        throw DecodingError(
            DecodingError::Kind::keyNotFound, std::move(path), failure.debugDescription());
    }
    if (member.isNull())
        throw member.error(
            DecodingError::Kind::valueNotFound, "Expected a value but found null instead.");
    return member;
}

// The child would sit one level deeper than this decoder. Passing maxNestingDepth is reported as
// corrupted data rather than allowed to recurse further.
void Decoder::checkChildDepth() const
{
    if (m_depth + 1 > maxNestingDepth)
        throw error(DecodingError::Kind::dataCorrupted,
            "The data is nested deeper than " + std::to_string(maxNestingDepth) + " levels.");
}

Decoder Decoder::nested(std::string_view key) const
{
    return requiredMember(key);
}

// Returns nothing for both a missing key and a null value, but still throws when this value is not
// an object.
std::optional<Decoder> Decoder::nestedIfPresent(std::string_view key) const
{
    Decoder member;
    if (!findMember(key, member) || member.isNull())
        return std::nullopt;
    return member;
}

UnkeyedDecoder Decoder::nestedUnkeyed(std::string_view key) const
{
    return requiredMember(key).unkeyed();
}

// Keys come in document order, with repeated keys kept. The views point into the parser's storage.
std::vector<std::string_view> Decoder::allKeys() const
{
    std::vector<std::string_view> keys;
    forEachMember([&keys](std::string_view key, const Decoder&) { keys.push_back(key); });
    return keys;
}

// Takes the callback type-erased as a pointer and a function pointer. It neither uses the member
// index cache nor moves m_nextMember.
void Decoder::forEachMemberImpl(
    void* context, void (*body)(void*, std::string_view, const Decoder&)) const
{
    const element value = load(m_value);
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        QUENDLE_MISMATCH("a dictionary");
    for (const simdjson::dom::key_value_pair member : object) {
        checkChildDepth();
        Decoder memberDecoder;
        memberDecoder.m_context = m_context;
        memberDecoder.m_depth = m_depth + 1;
        store(memberDecoder.m_value, member.value);
        memberDecoder.recordLevel(tapeIndex(member.value), 0);
        body(context, member.key, memberDecoder);
    }
}

// Checks depth once for the array's elements. The iterator and count are copied into the result,
// which keeps a copy of this decoder for error paths.
UnkeyedDecoder Decoder::unkeyed() const
{
    const element value = load(m_value);
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        QUENDLE_MISMATCH("an array");
    checkChildDepth();
    UnkeyedDecoder result;
    result.m_source = *this;
    result.m_count = array.size();
    store(result.m_iterator, array.begin());
    return result;
}

// Reading past the end throws valueNotFound at the array's path. Each element records its index so
// that codingPath can report it.
Decoder UnkeyedDecoder::next()
{
    if (isAtEnd())
        throw m_source.error(DecodingError::Kind::valueNotFound, "Unkeyed container is at end.");
    ArrayIterator iterator = load<ArrayIterator>(m_iterator);
    m_source.checkChildDepth();
    Decoder result;
    result.m_context = m_source.m_context;
    result.m_depth = m_source.m_depth + 1;
    const element value = *iterator;
    store(result.m_value, value);
    result.recordLevel(tapeIndex(value), m_currentIndex);
    ++iterator;
    store(m_iterator, iterator);
    ++m_currentIndex;
    return result;
}

// All three numeric kinds become number.
JsonType Decoder::type() const
{
    switch (load(m_value).type()) {
    case element_type::ARRAY:
        return JsonType::array;
    case element_type::OBJECT:
        return JsonType::object;
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return JsonType::number;
    case element_type::STRING:
        return JsonType::string;
    case element_type::BOOL:
        return JsonType::boolean;
    case element_type::NULL_VALUE:
        return JsonType::null;
    }
    // Reached only for a type value outside the enum's cases.
    return JsonType::null;
}

bool Decoder::isNull() const
{
    return load(m_value).is_null();
}

bool Decoder::decodeBool() const
{
    const element value = load(m_value);
    bool result = false;
    if (value.get_bool().get(result) != simdjson::SUCCESS)
        QUENDLE_MISMATCH("Bool");
    return result;
}

std::int64_t Decoder::decodeInt64() const
{
    const element value = load(m_value);
    switch (value.type()) {
    case element_type::INT64:
        return value.get_int64().value_unsafe();
    case element_type::UINT64:
        // simdjson uses UINT64 only for values above the int64 maximum, so this case is always out
        // of range.
        throwIntegerOutOfRange();
    case element_type::DOUBLE: {
        // A whole number written with a fraction or an exponent ("3.0", "1e3") is still an integer.
        const double number = value.get_double().value_unsafe();
        // -2^63 is exact as a double and allowed, while 2^63 does not fit and is refused. For
        // example, "1e3" gives 1000, and "2.5" throws.
        if (std::trunc(number) != number || number < -9223372036854775808.0
            || number >= 9223372036854775808.0)
            throwIntegerOutOfRange();
        return static_cast<std::int64_t>(number);
    }
    default:
        QUENDLE_MISMATCH("Int");
    }
}

std::uint64_t Decoder::decodeUInt64() const
{
    const element value = load(m_value);
    switch (value.type()) {
    case element_type::INT64: {
        const std::int64_t number = value.get_int64().value_unsafe();
        // A negative number never fits an unsigned result.
        if (number < 0)
            throwIntegerOutOfRange();
        return static_cast<std::uint64_t>(number);
    }
    case element_type::UINT64:
        return value.get_uint64().value_unsafe();
    case element_type::DOUBLE: {
        const double number = value.get_double().value_unsafe();
        // 2^64 is the first whole double that does not fit.
        if (std::trunc(number) != number || number < 0 || number >= 18446744073709551616.0)
            throwIntegerOutOfRange();
        return static_cast<std::uint64_t>(number);
    }
    default:
        QUENDLE_MISMATCH("UInt");
    }
}

double Decoder::decodeDouble() const
{
    const element value = load(m_value);
    switch (value.type()) {
    case element_type::INT64:
        // Integers beyond 2^53 may be rounded in the conversion.
        return static_cast<double>(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return value.get_double().value_unsafe();
    default:
        QUENDLE_MISMATCH("Double");
    }
}

std::string_view Decoder::decodeStringView() const
{
    const element value = load(m_value);
    std::string_view result;
    // The returned view points into the parser's storage and is valid only while the document
    // lives.
    if (value.get_string().get(result) != simdjson::SUCCESS)
        QUENDLE_MISMATCH("String");
    return result;
}

Date Decoder::decodeDate() const
{
    // This and the option accessors below read through the context, so they need a decoder that
    // has one.
    return m_context->options.dateStrategy.decode(*this);
}

std::string Decoder::rawJson() const
{
    // Returns the value's text with whitespace removed, as simdjson serializes it.
    return simdjson::minify(load(m_value));
}

const UserInfo& Decoder::userInfo() const
{
    return m_context->options.userInfo;
}

bool Decoder::flag(const CodingUserInfoKey& key) const
{
    return isFlagOn(m_context->options.userInfo, key);
}

bool Decoder::isFromImportSource() const
{
    return m_context->fromImportSource;
}

const DateDecodingStrategy& Decoder::dateStrategy() const
{
    return m_context->options.dateStrategy;
}

// One slot per depth, overwritten by each read at that depth, so it always holds the most recent
// read there. The index is the array index, or 0 for a keyed member.
void Decoder::recordLevel(std::size_t position, std::size_t index) const
{
    if (m_context)
        m_context->lastRead[static_cast<std::size_t>(m_depth)] = { position, index };
}

// For example, in {"a":[{"b":1}]}, decoding b leaves lastRead pointing at a's array at depth 1, at
// element 0 at depth 2, and at b at depth 3. The walk therefore yields "a", "Index 0", "b" with no
// sibling scan.
std::vector<CodingKey> Decoder::codingPath() const
{
    // Walk down from the root to this value. At each level the value last read there is this
    // value's ancestor if it still contains it; otherwise the ancestor is the last sibling that
    // starts at or before this value on the tape.
    std::vector<CodingKey> path;
    if (!m_context)
        return path;
    const std::size_t target = tapeIndex(load(m_value));
    element current = load(m_context->root);
    const simdjson::dom::document* document = tapeReference(current).doc;
    path.reserve(static_cast<std::size_t>(m_depth));
    // Stops once current is the target itself, which starts at the target's tape position.
    for (std::size_t depth = 1; tapeIndex(current) < target; ++depth) {
        simdjson::dom::object object;
        simdjson::dom::array array;
        const bool inObject = current.get_object().get(object) == simdjson::SUCCESS;
        if (!inObject && current.get_array().get(array) != simdjson::SUCCESS)
            break;
        if (depth < m_context->lastRead.size()) {
            const DecodingContext::Level& level = m_context->lastRead[depth];
            // The recorded value must start inside current and before or at the target, and the
            // target must lie before the end of that value.
            if (level.position > tapeIndex(current) && level.position <= target
                && target < TapeReference(document, level.position).after_element()) {
                if (inObject) {
                    // On the tape, an object's key is stored just before its value.
                    const std::string_view key
                        = TapeReference(document, level.position - 1).get_string_view();
                    path.push_back(CodingKey { std::string(key), std::nullopt });
                } else {
                    path.push_back(
                        CodingKey { "Index " + std::to_string(level.index), level.index });
                }
                current = elementAt(document, level.position);
                continue;
            }
        }
        // Because the tape stores values in document order, the last sibling starting at or before
        // the target is the one that contains it.
        const std::size_t before = path.size();
        if (inObject) {
            element next;
            std::string_view nextKey;
            for (const simdjson::dom::key_value_pair member : object) {
                if (tapeIndex(member.value) > target)
                    break;
                ++siblingSteps;
                next = member.value;
                nextKey = member.key;
            }
            // A null data pointer means no member starts at or before the target.
            if (nextKey.data()) {
                path.push_back(CodingKey { std::string(nextKey), std::nullopt });
                current = next;
            }
        } else {
            element next;
            std::size_t index = 0;
            std::optional<std::size_t> nextIndex;
            for (const element value : array) {
                if (tapeIndex(value) > target)
                    break;
                ++siblingSteps;
                next = value;
                nextIndex = index++;
            }
            if (nextIndex) {
                path.push_back(CodingKey { "Index " + std::to_string(*nextIndex), *nextIndex });
                current = next;
            }
        }
        // When a level yields no step, the walk ends and the path may be partial.
        if (path.size() == before)
            break;
    }
    return path;
}

DecodingError Decoder::error(DecodingError::Kind kind, std::string debugDescription) const
{
    return DecodingError(kind, codingPath(), std::move(debugDescription));
}

DecodingError Decoder::dataCorruptedError(std::string debugDescription) const
{
    return error(DecodingError::Kind::dataCorrupted, std::move(debugDescription));
}

// Adds key to this decoder's path without looking it up, for errors about a member's content.
DecodingError Decoder::dataCorruptedError(std::string_view key, std::string debugDescription) const
{
    auto path = codingPath();
    path.push_back(CodingKey { std::string(key), std::nullopt });
    return DecodingError(
        DecodingError::Kind::dataCorrupted, std::move(path), std::move(debugDescription));
}

DecodingError Decoder::singleValueDecodingError(
    std::string_view typeName, std::string_view rawText) const
{
    std::string description = "Decoding ";
    description += typeName;
    // Wraps the raw text in curly quotation marks.
    description += " from \u201C";
    description += rawText;
    description += "\u201D failed.";
    return dataCorruptedError(std::move(description));
}

void Decoder::throwIntegerOutOfRange() const
{
    // Reported as corrupted data rather than a type mismatch, since the value is a number.
    throw dataCorruptedError("Parsed JSON number is not an integer that fits the expected type.");
}

void Decoder::throwUnknownEnumText(std::string_view typeName) const
{
    std::string description = "Cannot initialize ";
    description += typeName;
    description += " from an unknown text.";
    throw dataCorruptedError(std::move(description));
}

} // namespace Quendle
