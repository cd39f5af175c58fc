#pragma once

#include <Quendle/DecodingError.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace Tarnwick {

// The outcome of loading a document on demand, when it failed: a member could not be read (the
// URL names the Sketch document file), or did not decode.
class Error : public std::exception
{
public:
    enum class Kind {
        reading,
        decoding,
    };

    static Error reading(std::filesystem::path url, std::exception_ptr underlyingError);
    static Error decoding(Quendle::DecodingError underlyingError);

    Kind kind() const { return m_kind; }
    // The Sketch document file, for a reading failure.
    const std::filesystem::path& url() const { return m_url; }
    std::exception_ptr underlyingError() const { return m_underlyingError; }
    // The decoding error, for a decoding failure.
    const Quendle::DecodingError* decodingError() const
    {
        return m_decodingError ? &*m_decodingError : nullptr;
    }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Error(Kind kind, std::filesystem::path url, std::exception_ptr underlyingError,
        std::optional<Quendle::DecodingError> decodingError, std::string what);

    Kind m_kind;
    std::filesystem::path m_url;
    std::exception_ptr m_underlyingError;
    std::optional<Quendle::DecodingError> m_decodingError;
    std::string m_what;
};

} // namespace Tarnwick
