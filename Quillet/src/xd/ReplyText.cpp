#include "ReplyText.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace Quillet::xd {

namespace {

// The buffer is mapped by itself in whole huge pages, once it needs two of them: below that,
// rounding up to a huge page would cost more memory than the pages save time.
constexpr std::size_t hugePage = std::size_t(2) << 20;
constexpr std::size_t mappedSize = 2 * hugePage;

void adviseHugePages(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    // Only advice: where it is refused the buffer keeps small pages.
    ::madvise(data, size, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

ReplyText::ReplyText(std::string_view text)
{
    if (text.empty())
        return;
    std::memcpy(prepare(text.size()), text.data(), text.size());
    commit(text.size());
}

ReplyText::~ReplyText()
{
    release();
}

ReplyText::ReplyText(ReplyText&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_mapped(std::exchange(other.m_mapped, false))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{ }

ReplyText& ReplyText::operator=(ReplyText&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_mapped = std::exchange(other.m_mapped, false);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void ReplyText::release()
{
    if (m_mapped)
        ::munmap(m_data, m_capacity);
    else
        std::free(m_data);
    m_data = nullptr;
    m_mapped = false;
    m_capacity = 0;
}

char* ReplyText::prepare(std::size_t count)
{
    if (m_capacity - m_size < count) {
        if (count > SIZE_MAX / 4 - m_size)
            throw std::bad_alloc();
        std::size_t capacity = 2 * m_capacity;
        if (capacity < m_size + count)
            capacity = m_size + count;
        if (capacity < mappedSize) {
            void* grown = std::realloc(m_data, capacity);
            if (!grown)
                throw std::bad_alloc();
            m_data = static_cast<char*>(grown);
        } else {
            // Whole huge pages, so that the last one is not left to small pages.
            capacity = (capacity + hugePage - 1) / hugePage * hugePage;
            void* grown = m_mapped ? ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                                   : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (grown == MAP_FAILED)
                throw std::bad_alloc();
            adviseHugePages(static_cast<char*>(grown), capacity);
            if (!m_mapped) {
                if (m_size > 0)
                    std::memcpy(grown, m_data, m_size);
                std::free(m_data);
                m_mapped = true;
            }
            m_data = static_cast<char*>(grown);
        }
        m_capacity = capacity;
    }
    return m_data + m_size;
}

} // namespace Quillet::xd
