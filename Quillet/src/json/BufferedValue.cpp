/*
 * Builds in-memory JSON values through named factories, each storing one alternative of the
 * variant. toGeneric recurses into lists and objects, then sorts and de-duplicates object keys.
 * Equality compares the stored variants directly, so object entries must match in order and count.
 */
#include "BufferedValue.h"

#include <algorithm>

namespace Quillet::json {

// A default-constructed value holds std::monostate, the variant's first alternative, which kind()
// reports as Null.
BufferedValue BufferedValue::null()
{
    return BufferedValue();
}

BufferedValue BufferedValue::boolean(bool value)
{
    BufferedValue result;
    result.m_value = value;
    return result;
}

BufferedValue BufferedValue::unsignedInteger(std::uint64_t value)
{
    BufferedValue result;
    result.m_value = value;
    return result;
}

BufferedValue BufferedValue::negativeInteger(std::int64_t value)
{
    BufferedValue result;
    result.m_value = value;
    return result;
}

BufferedValue BufferedValue::floating(double value)
{
    BufferedValue result;
    result.m_value = value;
    return result;
}

BufferedValue BufferedValue::string(std::string value)
{
    BufferedValue result;
    result.m_value = std::move(value);
    return result;
}

BufferedValue BufferedValue::list()
{
    return list(List {});
}

BufferedValue BufferedValue::object()
{
    return object(Object {});
}

BufferedValue BufferedValue::list(List elements)
{
    BufferedValue result;
    result.m_value = std::move(elements);
    return result;
}

BufferedValue BufferedValue::object(Object entries)
{
    BufferedValue result;
    result.m_value = std::move(entries);
    return result;
}

// Children are converted first, so nested objects are already sorted when their parent is.
// Example: entries b:1, a:2, b:3 sort to a:2, b:1, b:3 and reduce to a:2, b:3.
BufferedValue BufferedValue::toGeneric() &&
{
    // The depth of a parsed value is bounded by the reader's nesting budget.
    if (kind() == Kind::List) {
        for (auto& element : asList())
            element = std::move(element).toGeneric();
    } else if (kind() == Kind::Object) {
        auto& entries = asObject();
        for (auto& entry : entries)
            entry.value = std::move(entry.value).toGeneric();
        // Stable, so equal keys keep their written order and the last one can be kept.
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
        Object unique;
        unique.reserve(entries.size());
        for (auto& entry : entries) {
            // Equal keys are adjacent after the sort, so comparing with the last kept entry is
            // enough; a later one overwrites its value.
            if (!unique.empty() && unique.back().key == entry.key)
                unique.back().value = std::move(entry.value);
            else
                unique.push_back(std::move(entry));
        }
        entries = std::move(unique);
    }
    return std::move(*this);
}

bool operator==(const BufferedValue& a, const BufferedValue& b)
{
    return a.m_value == b.m_value;
}

} // namespace Quillet::json
