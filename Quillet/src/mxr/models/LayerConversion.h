#pragma once

#include "Layer.h"
#include "Rect.h"

#include <Quillet/src/xd/models/Node.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillet::mxr::models {

// Maps the node id of a symbol instance to the component reference it shows.
using ComponentNames = std::map<std::string, std::string>;

// The layer of any node, clipped to the parent's visible rectangle (in document space), or none
// for an artboard or a node outside that rectangle. Symbol instances look their component name up
// in `componentNames` when one is given.
std::optional<Layer> layerFromXd(
    const xd::models::Node& node, const Rect& parent, const ComponentNames* componentNames);
// The layer of a shape or text node.
std::optional<Layer> layerFromXdShape(const xd::models::Shape& shape, const Rect& parent);
// The layers of the visible nodes of a list, in their order; nodes that give none are left out.
std::vector<Layer> layersFromXd(const std::vector<xd::models::Node>& nodes, const Rect& parent,
    const ComponentNames* componentNames);

} // namespace Quillet::mxr::models
