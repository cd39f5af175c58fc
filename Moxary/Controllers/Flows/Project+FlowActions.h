#pragma once

#include "Flow+ModelUpdates.h"
#include "ModelActionSupport.h"

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Color;
class Project;
} // namespace Quendle

namespace Moxary {

// The node actions of a project's boards. Each changes the loaded board first (so that it
// redraws at once), sends one request and, when the service refuses, puts back what it changed
// (while the project is still loaded), then completes with the error and logs it. An action that
// stops before sending returns none and never completes. A node that does not encode is refused
// before anything changes.

// --- Node content. A node the service does not know yet (local identifier) is left alone.

// A variant-group node's default variant, or a label's text and width.
ModelActionRequest updateFlowNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Node>& node,
    const std::optional<Quendle::Identifier>& defaultVariantIdentifier,
    const std::optional<std::string>& text, std::optional<double> width,
    const std::shared_ptr<Quendle::Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest updateFlowShapeNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::ShapeNode>& node, const std::optional<std::string>& text,
    const std::optional<Quendle::Size>& size, const std::shared_ptr<Quendle::Color>& color,
    std::optional<Quendle::Flow::ShapeNode::ShapeKind> shapeKind,
    std::optional<bool> hasFlexibleHeight, const std::shared_ptr<Quendle::Flow>& flow, bool notify,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest updateFlowPlaceholderNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::PlaceholderNode>& node,
    const std::optional<std::string>& text,
    std::optional<Quendle::Flow::PlaceholderNode::PlaceholderKind> placeholderKind,
    const std::optional<Quendle::Size>& size,
    std::optional<Quendle::Flow::PlaceholderNode::Template> templateKind,
    const std::shared_ptr<Quendle::Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services = {});

// --- Adding nodes. The nodes appear at once and take the service's identifiers by position.

// The body of a node list; "ignoreLinks" only when asked for.
std::optional<NetworkClient::Parameters> makeFlowNodesBody(
    const Quendle::Flow::Nodes& nodes, bool ignoreLinks);

// Puts nodes (back) on a board.
ModelActionRequest addFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// Sends the nodes as they come, then gives them fresh local identifiers until the reply.
ModelActionRequest addFlowNodeCopies(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest addFlowLabelNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::LabelNode>& node, const std::string& text,
    Quendle::Point position, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest addFlowShapeNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::ShapeNode>& node, const std::string& text,
    const std::shared_ptr<Quendle::Color>& color, bool hasFlexibleHeight, Quendle::Point position,
    Quendle::Size size, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest addFlowPlaceholderNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::PlaceholderNode>& node, const std::string& text,
    Quendle::Point position, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// A new board "Board 1" holding the nodes; it takes the service's identifier and name.
using FlowNodesCompletion
    = std::function<void(const std::optional<Quendle::Flow::Nodes>&, const std::optional<Error>&)>;
ModelActionRequest createFlowFromNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, FlowNodesCompletion completion,
    const ModelActionServices& services = {});

// --- Moving, swapping and deleting.

ModelActionRequest updateFlowNodePositions(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const FlowNodePositions& positions,
    const FlowConnectorPaths& connectorPathPoints, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// `replacement` is a screen or variant-group node with the old node's identifier and position.
ModelActionRequest swapFlowNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Node>& node,
    const std::shared_ptr<Quendle::Flow::Node>& replacement,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// Only stored nodes are removed and sent; the given connectors go with them. Groups the deletion
// empties go once the service agrees.
ModelActionRequest deleteFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const Quendle::Flow::Connectors& connectors,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});

// --- Group membership and moving nodes to another board.

ModelActionRequest groupFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const std::shared_ptr<Quendle::Flow::Group>& group,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest ungroupFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const std::shared_ptr<Quendle::Flow::Group>& group,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// Nothing changes until the service agrees; then the source loses the nodes and what hangs on
// them, and the target gets what the reply holds.
ModelActionRequest transferFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Nodes& nodes, const std::shared_ptr<Quendle::Flow>& target,
    const std::shared_ptr<Quendle::Flow>& source, ModelActionCompletion completion,
    const ModelActionServices& services = {});

} // namespace Moxary
