/*
 * Holds either a decoded T or the DecodeError that ended decoding in one variant, whose index ok()
 * and operator bool test. value() and error() go through std::get, so asking for the alternative
 * not held throws std::bad_variant_access.
 */
#pragma once

#include "DecodeError.h"

#include <utility>
#include <variant>

namespace Quillet::json {

// A decoded value or the failure that stopped it.
template <class T> class DecodeResult
{
public:
    DecodeResult(T value)
        : m_value(std::in_place_index<0>, std::move(value))
    { }
    DecodeResult(DecodeError error)
        : m_value(std::in_place_index<1>, std::move(error))
    { }

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    const DecodeError& error() const { return std::get<1>(m_value); }

private:
    std::variant<T, DecodeError> m_value;
};

} // namespace Quillet::json
