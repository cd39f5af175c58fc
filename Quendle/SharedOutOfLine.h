#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quendle {

// A shared pointer that is nearly always null, kept in a record of its own made only while it is
// set: one pointer wide instead of two. Reads and assigns like the std::shared_ptr<T> it holds (a
// test, `*`, `->`, get, comparisons with nullptr and with another pointer, a const reference to
// the shared pointer handed out), so a model object's field can take it without its readers
// changing.
template <class T> class SharedOutOfLine
{
public:
    using element_type = T;

    SharedOutOfLine() = default;
    SharedOutOfLine(std::nullptr_t) { }
    SharedOutOfLine(std::shared_ptr<T> pointer) { *this = std::move(pointer); }
    SharedOutOfLine(const SharedOutOfLine& other) { *this = other.shared(); }
    SharedOutOfLine(SharedOutOfLine&&) noexcept = default;
    ~SharedOutOfLine() = default;

    SharedOutOfLine& operator=(const SharedOutOfLine& other)
    {
        if (this != &other)
            *this = other.shared();
        return *this;
    }
    SharedOutOfLine& operator=(SharedOutOfLine&&) noexcept = default;
    SharedOutOfLine& operator=(std::nullptr_t)
    {
        m_pointer.reset();
        return *this;
    }
    SharedOutOfLine& operator=(std::shared_ptr<T> pointer)
    {
        if (!pointer)
            m_pointer.reset();
        else if (m_pointer)
            *m_pointer = std::move(pointer);
        else
            m_pointer = std::make_unique<std::shared_ptr<T>>(std::move(pointer));
        return *this;
    }

    // For callers that take the shared pointer itself.
    const std::shared_ptr<T>& shared() const { return m_pointer ? *m_pointer : null; }
    operator const std::shared_ptr<T>&() const { return shared(); }

    T* get() const noexcept { return m_pointer ? m_pointer->get() : nullptr; }
    T& operator*() const { return **m_pointer; }
    T* operator->() const { return m_pointer->get(); }
    explicit operator bool() const noexcept { return m_pointer != nullptr; }
    void reset() noexcept { m_pointer.reset(); }

    friend bool operator==(const SharedOutOfLine& left, std::nullptr_t) noexcept
    {
        return !left.m_pointer;
    }
    friend bool operator==(const SharedOutOfLine& left, const SharedOutOfLine& right) noexcept
    {
        return left.get() == right.get();
    }
    template <class U>
    friend bool operator==(const SharedOutOfLine& left, const std::shared_ptr<U>& right) noexcept
    {
        return left.get() == right.get();
    }

private:
    static inline const std::shared_ptr<T> null;
    // Set only while the pointer is not null.
    std::unique_ptr<std::shared_ptr<T>> m_pointer;
};

} // namespace Quendle
