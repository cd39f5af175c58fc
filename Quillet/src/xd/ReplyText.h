#pragma once

#include <cstddef>
#include <string_view>

namespace Quillet::xd {

// The bytes of one reply, received straight into the buffer that keeps them. It grows as bytes
// arrive. A large buffer is a mapping of its own, grown by remapping its pages rather than
// copying them and backed by huge pages where the system offers them, so a reply of many
// megabytes is neither copied on its way in nor paid for page by small page.
class ReplyText
{
public:
    ReplyText() = default;
    explicit ReplyText(std::string_view text);
    ~ReplyText();
    ReplyText(ReplyText&& other) noexcept;
    ReplyText& operator=(ReplyText&& other) noexcept;
    ReplyText(const ReplyText&) = delete;
    ReplyText& operator=(const ReplyText&) = delete;

    std::string_view view() const { return { m_data, m_size }; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // Bytes that may be read from data(): the text and the room after it.
    std::size_t capacity() const { return m_capacity; }

    // Room for at least `count` more bytes at the end; the buffer at least doubles when it
    // grows. Throws std::bad_alloc when no memory is left.
    char* prepare(std::size_t count);
    // Makes the first `count` bytes of the room last prepared part of the text.
    void commit(std::size_t count) { m_size += count; }

private:
    void release();

    char* m_data = nullptr;
    // Whether m_data is a mapping of its own rather than from malloc.
    bool m_mapped = false;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace Quillet::xd
