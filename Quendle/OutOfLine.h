#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Quendle {

// An optional value kept in a record of its own, allocated only while the value is present: one
// pointer wide instead of the value's full size. For the properties most model objects lack, so
// that a plain object stays small. Reads like std::optional (a test, `*`, `->`, value_or,
// comparisons), and takes a T, a std::optional<T> or std::nullopt; copies copy the value.
template <class T> class OutOfLine
{
    template <class U>
    static constexpr bool IsSelfOrOptional
        = std::same_as<std::remove_cvref_t<U>,
              OutOfLine> || std::same_as<std::remove_cvref_t<U>, std::optional<T>> || std::same_as<std::remove_cvref_t<U>, std::nullopt_t>;

public:
    using value_type = T;

    OutOfLine() = default;
    OutOfLine(std::nullopt_t) { }
    OutOfLine(const T& value)
        : m_value(std::make_unique<std::optional<T>>(value))
    { }
    OutOfLine(T&& value)
        : m_value(std::make_unique<std::optional<T>>(std::move(value)))
    { }
    OutOfLine(const std::optional<T>& value)
    {
        if (value)
            m_value = std::make_unique<std::optional<T>>(value);
    }
    OutOfLine(std::optional<T>&& value)
    {
        if (value)
            m_value = std::make_unique<std::optional<T>>(std::move(value));
    }
    OutOfLine(const OutOfLine& other)
    {
        if (other.m_value)
            m_value = std::make_unique<std::optional<T>>(*other.m_value);
    }
    OutOfLine(OutOfLine&&) noexcept = default;
    ~OutOfLine() = default;

    OutOfLine& operator=(const OutOfLine& other)
    {
        if (this != &other)
            assign(other.m_value ? &**other.m_value : nullptr);
        return *this;
    }
    OutOfLine& operator=(OutOfLine&&) noexcept = default;
    OutOfLine& operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    OutOfLine& operator=(const std::optional<T>& value)
    {
        assign(value ? &*value : nullptr);
        return *this;
    }
    OutOfLine& operator=(std::optional<T>&& value)
    {
        if (value)
            *this = std::move(*value);
        else
            m_value.reset();
        return *this;
    }
    // Anything a T can be made from (a T, a string literal for a std::string, ...).
    template <class U>
    requires(!IsSelfOrOptional<U> && std::constructible_from<T, U&&>) OutOfLine& operator=(
        U&& value)
    {
        if (m_value)
            **m_value = T(std::forward<U>(value));
        else
            m_value = std::make_unique<std::optional<T>>(T(std::forward<U>(value)));
        return *this;
    }

    template <class... Args> T& emplace(Args&&... args)
    {
        m_value = std::make_unique<std::optional<T>>(std::in_place, std::forward<Args>(args)...);
        return **m_value;
    }
    void reset() noexcept { m_value.reset(); }

    bool has_value() const noexcept { return m_value != nullptr; }
    explicit operator bool() const noexcept { return m_value != nullptr; }

    const T& operator*() const { return **m_value; }
    T& operator*() { return **m_value; }
    const T* operator->() const { return &**m_value; }
    T* operator->() { return &**m_value; }

    const T& value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return **m_value;
    }
    T& value()
    {
        if (!m_value)
            throw std::bad_optional_access();
        return **m_value;
    }
    template <class U> T value_or(U&& fallback) const
    {
        return m_value ? **m_value : static_cast<T>(std::forward<U>(fallback));
    }

    // For callers that take the optional itself, and for accessors that hand one out.
    const std::optional<T>& optional() const { return m_value ? *m_value : absent; }
    operator const std::optional<T>&() const { return optional(); }

    friend bool operator==(const OutOfLine& value, std::nullopt_t) { return !value.m_value; }
    friend bool operator==(const OutOfLine& left, const OutOfLine& right)
    {
        if (!left.m_value || !right.m_value)
            return !left.m_value && !right.m_value;
        return **left.m_value == **right.m_value;
    }
    friend bool operator==(const OutOfLine& left, const std::optional<T>& right)
    {
        if (!left.m_value || !right)
            return !left.m_value && !right;
        return **left.m_value == *right;
    }
    template <class U>
    requires(!IsSelfOrOptional<
                 U> && requires(const T& value, const U& other) { value == other; }) friend bool
    operator==(const OutOfLine& left, const U& right)
    {
        return left.m_value && **left.m_value == right;
    }

private:
    void assign(const T* value)
    {
        if (!value)
            m_value.reset();
        else if (m_value)
            **m_value = *value;
        else
            m_value = std::make_unique<std::optional<T>>(*value);
    }

    static inline const std::optional<T> absent;
    // Engaged whenever allocated; kept as an optional so that optional() can hand out a reference.
    std::unique_ptr<std::optional<T>> m_value;
};

} // namespace Quendle
