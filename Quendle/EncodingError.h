#pragma once

#include <Quendle/DecodingError.h>

#include <exception>
#include <string>
#include <vector>

namespace Quendle {

// Raised when a value cannot be written as valid JSON (NaN or an infinity).
class EncodingError : public std::exception
{
public:
    EncodingError(std::vector<CodingKey> codingPath, std::string debugDescription);

    const std::vector<CodingKey>& codingPath() const { return m_codingPath; }
    const std::string& debugDescription() const { return m_debugDescription; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::vector<CodingKey> m_codingPath;
    std::string m_debugDescription;
    std::string m_what;
};

} // namespace Quendle
