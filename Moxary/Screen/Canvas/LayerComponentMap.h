#pragma once

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Snapshot;
}

namespace Moxary {

// The component instance of each flattened layer of one snapshot. Layers of one instance share
// its entry, and entries are kept by flattened position, so that filling the map for ten thousand
// layers costs little more than walking them; a lookup by layer identifier builds its index on
// first use.
class LayerComponentMap
{
public:
    LayerComponentMap() = default;
    explicit LayerComponentMap(std::shared_ptr<Quendle::Snapshot> snapshot);

    const std::shared_ptr<Quendle::Snapshot>& snapshot() const { return m_snapshot; }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    // Room for this many instances.
    void reserve(std::size_t instances) { m_instances.reserve(instances); }
    // Records the instance of the flattened layer at a position; returns the instance's number.
    std::uint32_t add(std::size_t position, LayerComponentInstance instance);
    // The same instance as an earlier one, by its number.
    void addExisting(std::size_t position, std::uint32_t instance);

    const LayerComponentInstance* at(std::size_t position) const;
    // By the layer's identifier (the first flattened layer of that identifier).
    const LayerComponentInstance* find(const Quendle::Identifier& identifier) const;
    bool contains(const Quendle::Identifier& identifier) const
    {
        return find(identifier) != nullptr;
    }

private:
    static constexpr std::uint32_t none = UINT32_MAX;

    std::shared_ptr<Quendle::Snapshot> m_snapshot;
    std::vector<LayerComponentInstance> m_instances;
    std::vector<std::uint32_t> m_instanceByPosition;
    std::size_t m_count = 0;
    mutable std::unordered_map<std::string_view, std::uint32_t> m_byIdentifier;
    mutable bool m_isIndexed = false;
};

} // namespace Moxary
