#include "ReplyText.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace Quillet::xd {

ReplyText::ReplyText(std::string_view text)
{
    std::memcpy(prepare(text.size()), text.data(), text.size());
    commit(text.size());
}

ReplyText::~ReplyText()
{
    std::free(m_data);
}

ReplyText::ReplyText(ReplyText&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{ }

ReplyText& ReplyText::operator=(ReplyText&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

char* ReplyText::prepare(std::size_t count)
{
    if (m_capacity - m_size < count) {
        if (count > SIZE_MAX - m_size)
            throw std::bad_alloc();
        std::size_t capacity = m_capacity > SIZE_MAX / 2 ? SIZE_MAX : 2 * m_capacity;
        if (capacity < m_size + count)
            capacity = m_size + count;
        // realloc of nothing is malloc; of a zero size it need not give a buffer.
        void* grown = std::realloc(m_data, capacity == 0 ? 1 : capacity);
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<char*>(grown);
        m_capacity = capacity;
    }
    return m_data + m_size;
}

} // namespace Quillet::xd
