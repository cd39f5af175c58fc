#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Quillet::json {

// The failure of a record decoder: one message and, once it has left the text reader, the
// position in the text where decoding stopped.
class DecodeError
{
public:
    explicit DecodeError(std::string message);
    DecodeError(std::string message, std::size_t line, std::size_t column);

    const std::string& message() const { return m_message; }
    bool hasPosition() const { return m_line != 0; }
    std::size_t line() const { return m_line; }
    std::size_t column() const { return m_column; }
    void setPosition(std::size_t line, std::size_t column);

    // The message followed by " at line L column C".
    std::string toString() const;

    static DecodeError missingField(std::string_view key);
    static DecodeError duplicateField(std::string_view key);
    static DecodeError invalidType(std::string_view found, std::string_view expected);
    static DecodeError invalidValue(std::string_view found, std::string_view expected);
    static DecodeError invalidLength(std::size_t count, std::string_view expected);
    static DecodeError unknownVariant(
        std::string_view name, std::span<const std::string_view> names);

private:
    std::string m_message;
    std::size_t m_line = 0;
    std::size_t m_column = 0;
};

// How a found value is told in invalid-type and invalid-value messages.
namespace found {
std::string boolean(bool value);
std::string integer(std::uint64_t value);
std::string integer(std::int64_t value);
std::string floating(double value);
std::string string(std::string_view value);
inline constexpr std::string_view sequence = "sequence";
inline constexpr std::string_view map = "map";
} // namespace found

// Short names of the numeric kinds and of the null payload, used as expectations.
namespace kind {
inline constexpr std::string_view f64 = "f64";
inline constexpr std::string_view u8 = "u8";
inline constexpr std::string_view u32 = "u32";
inline constexpr std::string_view i32 = "i32";
inline constexpr std::string_view u64 = "u64";
inline constexpr std::string_view unit = "unit";
} // namespace kind

} // namespace Quillet::json
