#pragma once

// std::strong_ordering comes with <string_view> (moc cannot read <compare> itself).
#include <cstddef>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Quendle {

// The text of an identifier, and of a layer's name. The service's identifiers (24 hexadecimal
// digits), UUIDs (36 characters) and most names fit in the object itself, so the two identifiers
// and the name every layer carries cost no heap block of their own; longer texts go to the heap. Reads like a constant std::string: it converts
// to std::string_view and std::string, compares, orders and hashes exactly as the same
// std::string would, and is always followed by a '\0'.
class IdentifierText
{
public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;
    // Texts of up to this many bytes are kept in the object.
    static constexpr size_type inlineCapacity = 39;

    IdentifierText() noexcept { setInlineSize(0); }
    explicit IdentifierText(std::string_view text) { assign(text); }
    explicit IdentifierText(const std::string& text)
        : IdentifierText(std::string_view(text))
    { }
    explicit IdentifierText(const char* text)
        : IdentifierText(std::string_view(text))
    { }
    IdentifierText(const IdentifierText& other)
    {
        if (other.isInline())
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        else
            assign(other.view());
    }
    IdentifierText(IdentifierText&& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.setInlineSize(0);
    }
    ~IdentifierText() { release(); }

    IdentifierText& operator=(const IdentifierText& other)
    {
        if (this != &other)
            *this = other.view();
        return *this;
    }
    IdentifierText& operator=(IdentifierText&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
            other.setInlineSize(0);
        }
        return *this;
    }
    IdentifierText& operator=(std::string_view text)
    {
        // The text may lie in this object's own storage.
        IdentifierText copy(text);
        return *this = std::move(copy);
    }
    IdentifierText& operator=(const char* text) { return *this = std::string_view(text); }

    const char* data() const noexcept { return isInline() ? m_bytes : heapData(); }
    const char* c_str() const noexcept { return data(); }
    size_type size() const noexcept
    {
        return isInline() ? inlineCapacity - static_cast<unsigned char>(m_bytes[tagByte])
                          : heapSize();
    }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    void clear() noexcept
    {
        release();
        setInlineSize(0);
    }

    std::string_view view() const noexcept { return std::string_view(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }

    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_type index) const noexcept { return data()[index]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }

    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool starts_with(char prefix) const noexcept { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }
    bool ends_with(char suffix) const noexcept { return view().ends_with(suffix); }
    size_type find(std::string_view text, size_type from = 0) const noexcept
    {
        return view().find(text, from);
    }
    size_type find(char character, size_type from = 0) const noexcept
    {
        return view().find(character, from);
    }
    size_type rfind(std::string_view text, size_type from = npos) const noexcept
    {
        return view().rfind(text, from);
    }
    size_type rfind(char character, size_type from = npos) const noexcept
    {
        return view().rfind(character, from);
    }
    // Like std::string::substr: a copy, and std::out_of_range past the end.
    std::string substr(size_type from = 0, size_type count = npos) const
    {
        return std::string(view().substr(from, count));
    }
    int compare(std::string_view other) const noexcept { return view().compare(other); }

    friend bool operator==(const IdentifierText& left, const IdentifierText& right) noexcept
    {
        return left.view() == right.view();
    }
    friend bool operator==(const IdentifierText& left, std::string_view right) noexcept
    {
        return left.view() == right;
    }
    friend std::strong_ordering operator<=>(
        const IdentifierText& left, const IdentifierText& right) noexcept
    {
        return left.view() <=> right.view();
    }
    friend std::strong_ordering operator<=>(
        const IdentifierText& left, std::string_view right) noexcept
    {
        return left.view() <=> right;
    }

    friend std::string operator+(const IdentifierText& left, std::string_view right)
    {
        std::string result;
        result.reserve(left.size() + right.size());
        result.append(left.view()).append(right);
        return result;
    }
    friend std::string operator+(std::string_view left, const IdentifierText& right)
    {
        std::string result;
        result.reserve(left.size() + right.size());
        result.append(left).append(right.view());
        return result;
    }
    friend std::string operator+(const IdentifierText& left, const IdentifierText& right)
    {
        return left + right.view();
    }
    friend std::string operator+(const IdentifierText& left, char right)
    {
        std::string result(left.view());
        result += right;
        return result;
    }
    friend std::string operator+(char left, const IdentifierText& right)
    {
        std::string result(1, left);
        result.append(right.view());
        return result;
    }

    friend std::ostream& operator<<(std::ostream& stream, const IdentifierText& text);

private:
    // The last byte says where the text is: while it is in the object, the room left after it
    // (so a text of full inline length ends in a zero, its terminator); otherwise heapTag, with
    // the heap block's address and the text's length at the start.
    static constexpr size_type tagByte = inlineCapacity;
    static constexpr unsigned char heapTag = 0xFF;

    bool isInline() const noexcept { return static_cast<unsigned char>(m_bytes[tagByte]) != heapTag; }
    void setInlineSize(size_type size) noexcept
    {
        m_bytes[size] = '\0';
        m_bytes[tagByte] = static_cast<char>(inlineCapacity - size);
    }
    const char* heapData() const noexcept
    {
        const char* pointer;
        std::memcpy(&pointer, m_bytes, sizeof pointer);
        return pointer;
    }
    size_type heapSize() const noexcept
    {
        size_type size;
        std::memcpy(&size, m_bytes + sizeof(char*), sizeof size);
        return size;
    }
    // Expects the storage to hold nothing of its own (just made, or released).
    void assign(std::string_view text);
    void release() noexcept
    {
        if (!isInline())
            delete[] heapData();
    }

    alignas(alignof(char*)) char m_bytes[inlineCapacity + 1];
};

} // namespace Quendle

template <> struct std::hash<Quendle::IdentifierText>
{
    std::size_t operator()(const Quendle::IdentifierText& text) const noexcept
    {
        return std::hash<std::string_view>()(text.view());
    }
};
