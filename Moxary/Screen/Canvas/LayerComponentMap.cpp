/*
 * Maps each flattened layer position of one snapshot to an index into a vector of component
 * instances, with none marking positions that have no instance. The constructor sizes the position
 * table once. add appends an instance and passes its number to addExisting, which records it and
 * marks the identifier index stale. find rebuilds that index from the position table on its first
 * call after any change.
 */
#include "LayerComponentMap.h"

#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>

namespace Moxary {

LayerComponentMap::LayerComponentMap(std::shared_ptr<Quendle::Snapshot> snapshot)
    : m_snapshot(std::move(snapshot))
{
    // Without a snapshot or flattened list the table is empty: add still stores the instance but
    // maps no position.
    const std::size_t count
        = m_snapshot && m_snapshot->flattenedLayers() ? m_snapshot->flattenedLayers()->size() : 0;
    m_instanceByPosition.assign(count, none);
}

std::uint32_t LayerComponentMap::add(std::size_t position, LayerComponentInstance instance)
{
    m_instances.push_back(std::move(instance));
    const auto number = static_cast<std::uint32_t>(m_instances.size() - 1);
    addExisting(position, number);
    return number;
}

void LayerComponentMap::addExisting(std::size_t position, std::uint32_t instance)
{
    if (position >= m_instanceByPosition.size() || instance >= m_instances.size())
        return;
    // m_count counts mapped positions, so overwriting an already mapped position leaves it
    // unchanged.
    if (m_instanceByPosition[position] == none)
        ++m_count;
    m_instanceByPosition[position] = instance;
    m_isIndexed = false;
}

const LayerComponentInstance* LayerComponentMap::at(std::size_t position) const
{
    if (position >= m_instanceByPosition.size() || m_instanceByPosition[position] == none)
        return nullptr;
    return &m_instances[m_instanceByPosition[position]];
}

const LayerComponentInstance* LayerComponentMap::find(const Quendle::Identifier& identifier) const
{
    if (!m_snapshot || !m_snapshot->flattenedLayers())
        return nullptr;
    if (!m_isIndexed) {
        m_byIdentifier.clear();
        const auto& flattened = *m_snapshot->flattenedLayers();
        for (std::size_t position = 0;
             position < flattened.size() && position < m_instanceByPosition.size(); ++position) {
            // try_emplace keeps an existing key, so when identifiers repeat the lowest flattened
            // position wins.
            if (m_instanceByPosition[position] != none && flattened[position])
                m_byIdentifier.try_emplace(
                    flattened[position]->identifier.rawValue, m_instanceByPosition[position]);
        }
        m_isIndexed = true;
    }
    const auto found = m_byIdentifier.find(identifier.rawValue);
    return found == m_byIdentifier.end() ? nullptr : &m_instances[found->second];
}

} // namespace Moxary
