#pragma once

#include <Quendle/Component.h>

#include <memory>
#include <vector>

namespace Quendle {
class Layer;
class Snapshot;
} // namespace Quendle

namespace Moxary {

// The component properties of an instance layer as the inspector shows them: copies, in which an
// instance-swap property naming a component used by a group layer of the snapshot reads that
// layer's name. The layer's own properties keep the identifiers the service sent, so a later
// change or a second look finds them unchanged.
std::vector<std::shared_ptr<Quendle::Component::Property>> displayedComponentProperties(
    const Quendle::Layer& instanceLayer, const Quendle::Snapshot* snapshot);

} // namespace Moxary
