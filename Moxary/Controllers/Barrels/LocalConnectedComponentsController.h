#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quendle {
class ConnectedComponent;
}

namespace Moxary {

// The connected components that the companion service on this machine reports, per barrel.
class LocalConnectedComponentsController
{
public:
    using Components = std::vector<std::shared_ptr<Quendle::ConnectedComponent>>;

    static LocalConnectedComponentsController& shared();

    // The companion service's port: the "ConnectedComponentsCompanionPort" setting, 9756 when
    // unset or out of range.
    static int companionPort();
    static constexpr int defaultCompanionPort = 9756;

    std::unordered_map<Quendle::Identifier, Components> connectedComponentsByBarrelIdentifier;
};

} // namespace Moxary
