#pragma once

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>
#include <Moxary/Screen/Canvas/LayerComponentMap.h>

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quendle {
class ConnectedComponent;
class Snapshot;
class Version;
} // namespace Quendle

namespace Moxary {

using ConnectedComponentList = std::vector<std::shared_ptr<Quendle::ConnectedComponent>>;

// A component of the project (or an ancestor styleguide) shown on a screen: the layers that are
// its instances there, and the code components connected to it.
struct ScreenComponent
{
    std::shared_ptr<Quendle::Component> component;
    std::vector<Quendle::Identifier> layerIdentifiers;
    ConnectedComponentList connectedComponents;
};

// What a screen's canvas and inspector know about the components of the shown snapshot.
struct ScreenComponents
{
    // In the order the components are first met in the flattened layers.
    std::vector<ScreenComponent> components;
    LayerComponentMap componentLayersByLayerIdentifier;
    std::unordered_map<Quendle::Identifier, ConnectedComponentList>
        connectedComponentsByComponentIdentifier;

    // Instances with equal frames count once (the layers inside an instance share its frame);
    // virtual components only map their layers. Without a way to find connected components
    // (no barrel), none are listed.
    static ScreenComponents make(const std::shared_ptr<Quendle::Snapshot>& snapshot,
        const ComponentCandidateIndex& candidates,
        const std::function<ConnectedComponentList(const Quendle::Component&)>&
            connectedComponents);
};

// The versions added since the user last looked at their screen, leaving out the user's own.
// Screens without a stored date, and local collections, have none.
std::vector<std::shared_ptr<Quendle::Version>> unseenVersions(
    const std::vector<std::shared_ptr<Quendle::Version>>& versions,
    const QHash<QString, QDateTime>& lastSeenDateByScreenIdentifier,
    const std::optional<Quendle::Identifier>& signedInUserIdentifier);

} // namespace Moxary
