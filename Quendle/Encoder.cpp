/*
 * Writes JSON through boost::json by giving each nested encoder a pointer to its own slot in one
 * shared tree, held as void* so that Encoder.h carries no boost types. A keyed write turns a null
 * slot into an object, an element write turns it into an array, and finish turns a slot that
 * received nothing into an empty object. Every child gets a copy of the context pointer, so the
 * options, flags and root are shared across one whole encode. Coding paths are not tracked while
 * writing; when an error is raised, the tree is searched from the root for the failing slot.
 */
#include "Encoder.h"

#include "EncodingContext.h"

#include <boost/json.hpp>

#include <cmath>

namespace Quendle {

namespace {

boost::json::value& valueOf(void* value)
{
    return *static_cast<boost::json::value*>(value);
}

// Depth-first search: an object member adds a key named after the member, an array element adds
// "Index n" with its number, and a dead end pops its key. Example: a target at root.sections[1]
// yields "sections" followed by "Index 1" with intValue 1.
bool findPath(const boost::json::value& from, const void* target, std::vector<CodingKey>& path)
{
    // Addresses are compared, not contents, so an equal value elsewhere in the tree never matches.
    if (&from == target)
        return true;
    if (from.is_object()) {
        for (const auto& member : from.get_object()) {
            path.push_back(CodingKey { std::string(member.key()), std::nullopt });
            if (findPath(member.value(), target, path))
                return true;
            path.pop_back();
        }
    } else if (from.is_array()) {
        const boost::json::array& array = from.get_array();
        for (std::size_t index = 0; index < array.size(); ++index) {
            path.push_back(CodingKey { "Index " + std::to_string(index), index });
            if (findPath(array[index], target, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

} // namespace

Encoder Encoder::member(std::string_view key)
{
    boost::json::value& value = valueOf(m_value);
    // A fresh slot holds null, so the first keyed write decides that this value is an object.
    if (value.is_null())
        value.emplace_object();
    // A slot that already holds a scalar or an array cannot also take keys.
    if (!value.is_object())
        throw error("A keyed value was written where a single value or an array is.");
    // operator[] appends a key that is new and returns the existing slot for one already present,
    // which keeps that key in its place.
    boost::json::value& slot = value.get_object()[key];
    slot = nullptr; // a later write replaces the earlier value in place
    Encoder child;
    // The child points into the object's storage, so a later insertion here may move the members
    // and leave earlier children dangling.
    child.m_value = &slot;
    child.m_context = m_context;
    return child;
}

Encoder Encoder::appendedElement()
{
    boost::json::value& value = valueOf(m_value);
    if (value.is_null())
        value.emplace_array();
    if (!value.is_array())
        throw error("An array element was written where a single value or an object is.");
    boost::json::array& array = value.get_array();
    Encoder child;
    // emplace_back may reallocate the array, so only the newest child's pointer can be relied on.
    child.m_value = &array.emplace_back(nullptr);
    child.m_context = m_context;
    return child;
}

void Encoder::finish()
{
    boost::json::value& value = valueOf(m_value);
    // Only null becomes an object; a value that was already written is left alone.
    if (value.is_null())
        value.emplace_object();
}

Encoder Encoder::nested(std::string_view key)
{
    Encoder child = member(key);
    child.finish();
    return child;
}

Encoder Encoder::appendNested()
{
    Encoder child = appendedElement();
    child.finish();
    return child;
}

void Encoder::encodeRawJson(std::string_view key, std::string_view json)
{
    Encoder child = member(key);
    child.encodeRawJson(json);
}

void Encoder::encodeRawJson(std::string_view json)
{
    boost::system::error_code failure;
    boost::json::value parsed = boost::json::parse(json, failure);
    // A literal null is refused as well, which keeps the rule that null is never written.
    if (failure || parsed.is_null())
        throw error("The kept JSON text is not a valid JSON value.");
    valueOf(m_value) = std::move(parsed);
}

void Encoder::remove(std::string_view key)
{
    boost::json::value& value = valueOf(m_value);
    // Removing a key from a value that is not an object does nothing.
    if (value.is_object())
        value.get_object().erase(key);
}

void Encoder::encodeBool(bool value)
{
    valueOf(m_value) = value;
}

void Encoder::encodeInt64(std::int64_t value)
{
    valueOf(m_value) = value;
}

void Encoder::encodeUInt64(std::uint64_t value)
{
    valueOf(m_value) = value;
}

void Encoder::encodeDouble(double value)
{
    // JSON has no text for NaN or the infinities, so these raise an error instead of producing
    // invalid output.
    if (!std::isfinite(value))
        throw error("Unable to encode a NaN or infinite number in JSON.");
    // Whole numbers are written without a fraction, as readers of the service's JSON expect.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        valueOf(m_value) = static_cast<std::int64_t>(value);
    else
        valueOf(m_value) = value;
}

void Encoder::encodeString(std::string_view value)
{
    valueOf(m_value) = boost::json::string(value);
}

void Encoder::encodeDate(Date value)
{
    // The caller's strategy receives this encoder and writes the date into the same slot.
    m_context->options.dateStrategy.encode(value, *this);
}

void Encoder::encodeEmptyObject()
{
    // Replaces whatever the slot held before.
    valueOf(m_value).emplace_object();
}

void Encoder::encodeEmptyArray()
{
    valueOf(m_value).emplace_array();
}

const UserInfo& Encoder::userInfo() const
{
    return m_context->options.userInfo;
}

bool Encoder::flag(const CodingUserInfoKey& key) const
{
    return isFlagOn(m_context->options.userInfo, key);
}

bool Encoder::isForExtension() const
{
    // Uses the flag captured once when the context was built; userInfo is not read again.
    return m_context->forExtension;
}

bool Encoder::isForStorybookSuggestion() const
{
    return m_context->forStorybookSuggestion;
}

const DateEncodingStrategy& Encoder::dateStrategy() const
{
    return m_context->options.dateStrategy;
}

std::vector<CodingKey> Encoder::codingPath() const
{
    // Searched for only when an error is raised, so that writing keeps no bookkeeping.
    std::vector<CodingKey> path;
    // An encoder with no context or no root reports an empty path instead of failing.
    if (m_context && m_context->root)
        findPath(*static_cast<const boost::json::value*>(m_context->root), m_value, path);
    return path;
}

EncodingError Encoder::error(std::string debugDescription) const
{
    // The path is searched for now, while the tree still holds the failing slot.
    return EncodingError(codingPath(), std::move(debugDescription));
}

} // namespace Quendle
