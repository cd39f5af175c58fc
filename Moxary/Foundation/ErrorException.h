#pragma once

#include <Moxary/Foundation/Error.h>

#include <exception>
#include <string>

namespace Moxary {

// Carries an error value through a rejected QFuture; continuations catch it with onFailed.
class ErrorException : public std::exception
{
public:
    explicit ErrorException(Error error)
        : m_error(std::move(error))
        , m_what(m_error.description().toStdString())
    { }
    const Error& error() const { return m_error; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Error m_error;
    std::string m_what;
};

} // namespace Moxary
