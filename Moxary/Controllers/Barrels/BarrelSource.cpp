#include "BarrelSource.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Moxary {

BarrelSource BarrelSource::organization(Quendle::Identifier identifier)
{
    BarrelSource source;
    source.m_organizationIdentifier = std::move(identifier);
    return source;
}

const BarrelSource* BarrelSource::interned(const BarrelSource& source)
{
    // Workspaces are few; their entries are never released so that addresses stay valid.
    static std::mutex mutex;
    static auto* table = new std::unordered_map<BarrelSource, std::unique_ptr<BarrelSource>>();
    std::lock_guard lock(mutex);
    auto& entry = (*table)[source];
    if (!entry)
        entry = std::make_unique<BarrelSource>(source);
    return entry.get();
}

} // namespace Moxary
