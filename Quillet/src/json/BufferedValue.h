#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quillet::json {

// One JSON value held in memory. Objects keep their entries in the order written, and a key
// written twice gives two entries: the tagged families need both to report duplicates.
class BufferedValue
{
public:
    struct Entry;
    using List = std::vector<BufferedValue>;
    using Object = std::vector<Entry>;

    enum class Kind { Null, Boolean, Unsigned, Negative, Float, String, List, Object };

    BufferedValue() = default;
    static BufferedValue null();
    static BufferedValue boolean(bool value);
    static BufferedValue unsignedInteger(std::uint64_t value);
    static BufferedValue negativeInteger(std::int64_t value);
    static BufferedValue floating(double value);
    static BufferedValue string(std::string value);
    static BufferedValue list();
    static BufferedValue list(List elements);
    static BufferedValue object();
    static BufferedValue object(Object entries);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    bool asBoolean() const { return std::get<bool>(m_value); }
    std::uint64_t asUnsigned() const { return std::get<std::uint64_t>(m_value); }
    std::int64_t asNegative() const { return std::get<std::int64_t>(m_value); }
    double asFloat() const { return std::get<double>(m_value); }
    const std::string& asString() const { return std::get<std::string>(m_value); }
    std::string& asString() { return std::get<std::string>(m_value); }
    const List& asList() const { return std::get<List>(m_value); }
    List& asList() { return std::get<List>(m_value); }
    const Object& asObject() const { return std::get<Object>(m_value); }
    Object& asObject() { return std::get<Object>(m_value); }

    // The value as the generic reader sees it: object entries sorted by key (byte order), the
    // last of equal keys kept.
    BufferedValue toGeneric() &&;

    friend bool operator==(const BufferedValue&, const BufferedValue&);

private:
    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, List,
        Object>
        m_value;
};

struct BufferedValue::Entry
{
    std::string key;
    BufferedValue value;

    friend bool operator==(const Entry&, const Entry&) = default;
};

} // namespace Quillet::json
