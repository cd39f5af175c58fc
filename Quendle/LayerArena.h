#pragma once

#include <atomic>
#include <cstddef>

namespace Quendle {

// Memory for the layers of one layer graph: each layer (with its reference count) is cut from
// large chunks instead of being a heap allocation of its own, and nothing is handed back until
// the last layer cut from the arena is gone. A decode puts all layers of one document in one
// arena; Layer::make uses the arena of the innermost Scope open on its thread, if any.
//
// The arena lives as long as anything cut from it or an owner (a Scope, a document) is left; a
// layer kept past its graph keeps the whole arena. Cutting happens on one thread at a time;
// layers may be released on any thread.
class LayerArena
{
public:
    // One owning reference, made on first use and dropped with the owner.
    class Owner
    {
    public:
        Owner() = default;
        ~Owner();
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;

        LayerArena& get();

    private:
        LayerArena* m_arena = nullptr;
    };

    // While a scope is open, Layer::make on this thread cuts its layers from the scope's arena.
    // Scopes nest; the innermost one counts.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // The arena of the innermost scope open on this thread, or nullptr.
        static LayerArena* current();

    private:
        Owner m_owner;
        Scope* m_previous;
    };

    // An allocator over an arena, for std::allocate_shared.
    template <class T> class Allocator
    {
    public:
        using value_type = T;

        explicit Allocator(LayerArena& arena)
            : m_arena(&arena)
        { }
        template <class U>
        Allocator(const Allocator<U>& other)
            : m_arena(other.arena())
        { }

        T* allocate(std::size_t count)
        {
            return static_cast<T*>(m_arena->allocate(count * sizeof(T), alignof(T)));
        }
        void deallocate(T* pointer, std::size_t count) noexcept
        {
            m_arena->deallocate(pointer, count * sizeof(T));
        }
        LayerArena* arena() const { return m_arena; }

        template <class U> bool operator==(const Allocator<U>& other) const
        {
            return m_arena == other.arena();
        }

    private:
        LayerArena* m_arena;
    };

    LayerArena(const LayerArena&) = delete;
    LayerArena& operator=(const LayerArena&) = delete;

    void* allocate(std::size_t size, std::size_t alignment);
    void deallocate(void* pointer, std::size_t size) noexcept;

    // Bytes taken from the heap for chunks, for measurements.
    std::size_t reservedBytes() const { return m_reserved; }

private:
    struct Chunk;

    LayerArena() = default;
    ~LayerArena();
    void retain() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

    std::atomic<std::size_t> m_references { 1 };
    Chunk* m_chunks = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_reserved = 0;
};

} // namespace Quendle
