#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Geometry.h>

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class Color;
class Version;
} // namespace Quendle

namespace Moxary {

// The in-memory edits of a barrel's boards and of what is on them. Each edit stores the whole
// list back on the board, so that its members point to it, and announces the change (see
// FlowNotifications.h). Nodes, connectors and groups are found by identifier, first match;
// nothing here talks to the service or treats local identifiers specially.

using FlowNodePositions = std::vector<std::pair<Quendle::Identifier, Quendle::Point>>;
using FlowConnectorPaths = std::vector<std::pair<std::shared_ptr<Quendle::Flow::Connector>,
    std::optional<std::vector<Quendle::Point>>>>;
template <class T> using PreviousPositions = std::vector<std::pair<std::shared_ptr<T>, qsizetype>>;

// --- The board list of a barrel. Nothing happens to a barrel whose list was never loaded.

// At `index` (clamped to the list), or at the end.
void insertFlow(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Flow>& flow,
    std::optional<qsizetype> index = std::nullopt,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Removes that very object; another object with its identifier stays.
void removeFlow(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Flow>& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Takes the boards out and puts them, in the given order, at `index` of what is left (clamped).
// Returns each moved board with the position it had before, for putting it back.
PreviousPositions<Quendle::Flow> moveFlows(Quendle::Barrel& barrel,
    const std::vector<Quendle::Identifier>& identifiers, qsizetype index,
    NotificationCenter& center = NotificationCenter::defaultCenter());

void setFlowName(Quendle::Flow& flow, std::string name,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// --- Nodes.

void insertFlowNodes(const Quendle::Flow::Nodes& nodes, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Announces the removal (and, when permanent, the permanent removal) even when nothing matched.
void removeFlowNodes(const Quendle::Flow::Nodes& nodes, Quendle::Flow& flow, bool permanently,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void replaceFlowNode(const Quendle::Flow::Node& old,
    const std::shared_ptr<Quendle::Flow::Node>& replacement, Quendle::Flow& flow, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Gives every node of the board named in `positions` its point, and the given connectors their
// paths. Nothing happens when no given node is on the board.
void moveFlowNodes(const Quendle::Flow::Nodes& nodes, const FlowNodePositions& positions,
    const FlowConnectorPaths& connectorPathPoints, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// A variant-group node takes the default variant when one is given; a label node the text when
// one is given, and always the width (none lets the label size itself).
void applyFlowNodeUpdate(Quendle::Flow::Node& node,
    const std::optional<Quendle::Identifier>& defaultVariantIdentifier,
    const std::optional<std::string>& text, std::optional<double> width, Quendle::Flow& flow,
    bool notify, NotificationCenter& center = NotificationCenter::defaultCenter());
// Sets what is given (a null colour is not given) and leaves the rest.
void applyFlowShapeNodeUpdate(Quendle::Flow::ShapeNode& node,
    const std::optional<std::string>& text, const std::optional<Quendle::Size>& size,
    const std::shared_ptr<Quendle::Color>& color,
    std::optional<Quendle::Flow::ShapeNode::ShapeKind> shapeKind,
    std::optional<bool> hasFlexibleHeight, Quendle::Flow& flow, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void applyFlowPlaceholderNodeUpdate(Quendle::Flow::PlaceholderNode& node,
    const std::optional<std::string>& text,
    std::optional<Quendle::Flow::PlaceholderNode::PlaceholderKind> placeholderKind,
    const std::optional<Quendle::Size>& size,
    std::optional<Quendle::Flow::PlaceholderNode::Template> templateKind, Quendle::Flow& flow,
    bool notify, NotificationCenter& center = NotificationCenter::defaultCenter());
// Every screen node showing the screen, and the first matching variant of every variant-group
// node, take the value; each changed node is announced.
void updateFlowScreenName(const Quendle::Identifier& screenIdentifier,
    const std::optional<std::string>& name, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void updateFlowScreenLatestVersion(const Quendle::Identifier& screenIdentifier,
    const std::shared_ptr<Quendle::Version>& latestVersion, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// --- Connectors.

void insertFlowConnectors(const Quendle::Flow::Connectors& connectors, Quendle::Flow& flow,
    bool notify, NotificationCenter& center = NotificationCenter::defaultCenter());
void removeFlowConnectors(const Quendle::Flow::Connectors& connectors, Quendle::Flow& flow,
    bool permanently, NotificationCenter& center = NotificationCenter::defaultCenter());
// Only for a connector the board holds: assigns all six values, absent ones included.
void applyFlowConnectorUpdate(Quendle::Flow::Connector& connector,
    std::optional<Quendle::Flow::Connector::Kind> kind,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Quendle::Flow::Connector::Point>& startPoint,
    const std::shared_ptr<Quendle::Flow::Connector::Point>& endPoint,
    const std::shared_ptr<Quendle::Flow::Connector::Label>& label,
    const std::optional<std::vector<Quendle::Point>>& pathPoints, Quendle::Flow& flow, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void applyFlowConnectorLabel(Quendle::Flow::Connector& connector,
    const std::shared_ptr<Quendle::Flow::Connector::Label>& label, Quendle::Flow& flow, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// --- Groups.

void insertFlowGroups(const Quendle::Flow::Groups& groups, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Announced even when the board does not hold the group.
void removeFlowGroup(const std::shared_ptr<Quendle::Flow::Group>& group, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void removeEmptyFlowGroups(
    Quendle::Flow& flow, NotificationCenter& center = NotificationCenter::defaultCenter());
PreviousPositions<Quendle::Flow::Group> moveFlowGroups(
    const std::vector<Quendle::Identifier>& identifiers, qsizetype index, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setFlowGroupName(const std::shared_ptr<Quendle::Flow::Group>& group, std::string name,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setFlowGroupColor(const std::shared_ptr<Quendle::Flow::Group>& group,
    std::shared_ptr<Quendle::Color> color,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Appends to the member list of the board's group with that identifier; a group without a member
// list gets none.
void addNodeIdentifiers(const std::vector<Quendle::Identifier>& nodeIdentifiers,
    const Quendle::Identifier& groupIdentifier, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Takes each node out of the first group listing it; returns which group each left.
std::vector<std::pair<Quendle::Identifier, std::shared_ptr<Quendle::Flow::Group>>>
removeNodeIdentifiersFromFlowGroups(const std::vector<Quendle::Identifier>& nodeIdentifiers,
    Quendle::Flow& flow, NotificationCenter& center = NotificationCenter::defaultCenter());
// Announces a change of the groups' properties (one key path); the object is the groups' board.
void postFlowGroupChange(const Quendle::Flow* flow, const Quendle::Flow::Groups& groups,
    const QString& keyPath, NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
