#include "LayerArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace Quendle {

namespace {

// Chunks grow from the first size to the last by doubling, so a small graph wastes little and a
// large one takes few chunks. Chunks this large come from fresh mappings, so the unused end of
// the last one is never touched.
constexpr std::size_t firstChunkSize = 16 * 1024;
constexpr std::size_t largestChunkSize = 1024 * 1024;

thread_local LayerArena::Scope* innermostScope = nullptr;

} // namespace

struct LayerArena::Chunk
{
    Chunk* next;
    std::size_t size;
};

LayerArena::Owner::~Owner()
{
    if (m_arena)
        m_arena->release();
}

LayerArena& LayerArena::Owner::get()
{
    if (!m_arena)
        m_arena = new LayerArena;
    return *m_arena;
}

LayerArena::Scope::Scope()
    : m_previous(innermostScope)
{
    innermostScope = this;
}

LayerArena::Scope::~Scope()
{
    innermostScope = m_previous;
}

LayerArena* LayerArena::Scope::current()
{
    return innermostScope ? &innermostScope->m_owner.get() : nullptr;
}

LayerArena::~LayerArena()
{
    while (m_chunks) {
        Chunk* next = m_chunks->next;
        ASAN_UNPOISON_MEMORY_REGION(m_chunks, m_chunks->size);
        std::free(m_chunks);
        m_chunks = next;
    }
}

void LayerArena::release() noexcept
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void* LayerArena::allocate(std::size_t size, std::size_t alignment)
{
    auto aligned = [alignment](char* pointer) {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        return reinterpret_cast<char*>((address + alignment - 1) & ~(alignment - 1));
    };
    char* start = m_next ? aligned(m_next) : nullptr;
    if (!start || start + size > m_end) {
        const std::size_t previous = m_chunks ? m_chunks->size : 0;
        const std::size_t wanted = sizeof(Chunk) + alignment + size;
        const std::size_t chunkSize = std::max(
            wanted, previous ? std::min(previous * 2, largestChunkSize) : firstChunkSize);
        void* memory = std::malloc(chunkSize);
        if (!memory)
            throw std::bad_alloc();
        auto* chunk = static_cast<Chunk*>(memory);
        chunk->next = m_chunks;
        chunk->size = chunkSize;
        m_chunks = chunk;
        m_reserved += chunkSize;
        m_next = reinterpret_cast<char*>(chunk + 1);
        m_end = static_cast<char*>(memory) + chunkSize;
        ASAN_POISON_MEMORY_REGION(m_next, m_end - m_next);
        start = aligned(m_next);
    }
    m_next = start + size;
    ASAN_UNPOISON_MEMORY_REGION(start, size);
    retain();
    return start;
}

void LayerArena::deallocate(void* pointer, std::size_t size) noexcept
{
    // The memory stays with the arena; poisoning it lets the sanitizer catch a use after free.
    ASAN_POISON_MEMORY_REGION(pointer, size);
    (void)size;
    release();
}

} // namespace Quendle
