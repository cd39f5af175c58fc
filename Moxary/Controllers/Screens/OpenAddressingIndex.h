#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Moxary {

// A hash index over items kept elsewhere (usually in a vector, by number): each slot holds an
// item's hash and number, so that a lookup is one probe sequence over a flat array, with no node
// per entry and no copy of the key. The caller gives the hash and an equality test on numbers.
class OpenAddressingIndex
{
public:
    static constexpr std::uint32_t absent = UINT32_MAX;

    explicit OpenAddressingIndex(std::size_t expectedCount = 0) { reserve(expectedCount); }

    std::size_t size() const { return m_count; }

    void reserve(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity * 2 < count * 3)
            capacity *= 2;
        if (capacity > m_slots.size())
            rehash(capacity);
    }

    // The number of the item the test accepts, or absent.
    template <class Equal> std::uint32_t find(std::size_t hash, Equal&& isEqual) const
    {
        if (m_slots.empty())
            return absent;
        for (std::size_t at = position(fragment(hash));; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.number == absent)
                return absent;
            if (slot.hash == fragment(hash) && isEqual(slot.number))
                return slot.number;
        }
    }

    // The number of the item the test accepts and false; without one, the given number is
    // recorded under the hash and returned with true.
    template <class Equal>
    std::pair<std::uint32_t, bool> insert(std::size_t hash, std::uint32_t number, Equal&& isEqual)
    {
        // At most two thirds full, so that probe sequences stay short.
        if ((m_count + 1) * 3 > m_slots.size() * 2)
            rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        for (std::size_t at = position(fragment(hash));; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.number == absent) {
                slot = { fragment(hash), number };
                ++m_count;
                return { number, true };
            }
            if (slot.hash == fragment(hash) && isEqual(slot.number))
                return { slot.number, false };
        }
    }

private:
    // Eight bytes a slot keep a table of thousands in the nearer caches: 32 bits of the hash
    // place the slot and screen most unequal keys.
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t number = absent;
    };

    // The hash folded to 32 bits, so that its high half counts too.
    static std::uint32_t fragment(std::size_t hash)
    {
        const auto wide = static_cast<std::uint64_t>(hash);
        return static_cast<std::uint32_t>(wide ^ (wide >> 32));
    }

    // Fibonacci hashing: the high bits of the product, so that hashes differing only in their
    // high bits (or identity hashes of aligned addresses) still spread.
    std::size_t position(std::uint32_t hash) const
    {
        return static_cast<std::size_t>(
                   (static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL) >> m_shift)
            & m_mask;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
        m_mask = capacity - 1;
        m_shift = 64;
        for (std::size_t remaining = capacity; remaining > 1; remaining >>= 1)
            --m_shift;
        for (const Slot& slot : old) {
            if (slot.number == absent)
                continue;
            std::size_t at = position(slot.hash);
            while (m_slots[at].number != absent)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
};

} // namespace Moxary
