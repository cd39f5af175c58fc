#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace Moxary {

// Values the application keeps beside model objects it cannot add members to. Entries are keyed
// by address and hold their owner weakly, so an entry left by a released owner is never read for
// a new owner at the same address; such entries are pruned as the table grows. Safe to use from
// any thread. `Owner` must be owned by a shared pointer (it derives from enable_shared_from_this).
template <class Owner, class Value> class WeakKeyedTable
{
public:
    std::optional<Value> value(const Owner& owner) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(&owner);
        if (it == m_entries.end() || it->second.owner.expired())
            return std::nullopt;
        return it->second.value;
    }

    // Nothing is kept for an owner that no shared pointer holds.
    void set(Owner& owner, Value value)
    {
        auto weak = owner.weak_from_this();
        if (weak.expired())
            return;
        std::lock_guard lock(m_mutex);
        m_entries.insert_or_assign(&owner, Entry { std::move(weak), std::move(value) });
        if (m_entries.size() >= m_pruneThreshold) {
            std::erase_if(m_entries, [](const auto& entry) { return entry.second.owner.expired(); });
            m_pruneThreshold = std::max<std::size_t>(minimumPruneThreshold, m_entries.size() * 2);
        }
    }

private:
    static constexpr std::size_t minimumPruneThreshold = 256;

    struct Entry
    {
        decltype(std::declval<Owner&>().weak_from_this()) owner;
        Value value;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<const Owner*, Entry> m_entries;
    std::size_t m_pruneThreshold = minimumPruneThreshold;
};

} // namespace Moxary
