#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quendle {

// One step of a coding path: an object key or an array index.
struct CodingKey
{
    std::string stringValue;
    std::optional<std::size_t> intValue;

    bool operator==(const CodingKey&) const = default;
};

// The one error every decode raises. It names where decoding stopped (the coding path) and why,
// but never the value it was reading, so that tokens and user content stay out of logs.
class DecodingError : public std::exception
{
public:
    enum class Kind {
        keyNotFound,
        valueNotFound,
        typeMismatch,
        dataCorrupted,
    };

    DecodingError(Kind kind, std::vector<CodingKey> codingPath, std::string debugDescription);

    Kind kind() const { return m_kind; }
    const std::vector<CodingKey>& codingPath() const { return m_codingPath; }
    const std::string& debugDescription() const { return m_debugDescription; }

    // The path as text, for example "screens[2].layers[0].rect".
    std::string codingPathText() const;

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    std::vector<CodingKey> m_codingPath;
    std::string m_debugDescription;
    std::string m_what;
};

std::string_view toString(DecodingError::Kind kind);

} // namespace Quendle
