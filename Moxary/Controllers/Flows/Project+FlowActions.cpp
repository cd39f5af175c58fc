/*
 * Carries out a project's board edits optimistically. Each action checks its input, changes the
 * in-memory board through the model updates (which announce), then sends the matching request
 * along with a closure that reverses the change if the request fails. Additions adopt the
 * identifiers the service returns, matched by position. Deletion, grouping and ungrouping remove
 * emptied groups only after success. Numbers that would not encode are refused before anything
 * changes, and nodes with a local identifier are neither updated nor deleted. A transfer changes
 * nothing until its reply; it then strips the nodes, their connectors, dots and emptied groups
 * from the source and appends the reply's items to the target.
 */
#include "Flow+ItemReplacement.h"
#include "FlowActionFrame.h"
#include "FlowNotifications.h"
#include "Project+FlowActions.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Color.h>
#include <Quendle/Dot.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/Project.h>

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace Moxary {

using Quendle::Flow;
using Quendle::Identifier;
using namespace FlowActions;

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// "projects/<project>/flows/<flow>/nodes/<node>", each identifier escaped.
QString nodePath(const Quendle::Project& project, const Flow& flow, const Flow::Node& node)
{
    return flowPath(project, flow) + QStringLiteral("/nodes/")
        + ModelActions::segment(node.identifier().rawValue);
}

// An absent value counts as finite, so an update that gives no width passes.
bool finite(std::optional<double> value)
{
    return !value || std::isfinite(*value);
}

bool finite(const std::optional<Quendle::Size>& size)
{
    // Both dimensions must be finite; an absent size passes.
    return !size || (std::isfinite(size->width) && std::isfinite(size->height));
}

bool finite(const Quendle::Point& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Numbers typed or dragged by the user go into request bodies; one that is not finite would
// make no JSON at all, so the action is refused before anything changes.
bool refuseUnlessFinite(bool isFinite)
{
    // Returns true when it refuses, so guards can end with `|| refuseUnlessFinite(...)`. The log
    // names the type "Node" whatever is refused.
    if (!isFinite)
        ModelActions::logUnencodable(QStringLiteral("Node"));
    return !isFinite;
}

QVariantList identifierList(const std::vector<Identifier>& identifiers)
{
    QVariantList list;
    for (const auto& identifier : identifiers)
        list.append(text(identifier.rawValue));
    return list;
}

std::vector<Identifier> identifiersOf(const Flow::Nodes& nodes)
{
    std::vector<Identifier> identifiers;
    // Null nodes are skipped, so the result's indices need not match the input's.
    for (const auto& node : nodes) {
        if (node)
            identifiers.push_back(node->identifier());
    }
    return identifiers;
}

// The service's identifiers, matched to the sent objects by position.
template <class T, class U>
void adoptIdentifiers(const std::vector<std::shared_ptr<T>>& sent,
    const std::optional<std::vector<std::shared_ptr<U>>>& reply)
{
    // A reply without the list leaves every sent object with the identifier it had.
    if (!reply)
        return;
    // Pairs by index up to the shorter list. With three sent and two returned, the third keeps its
    // identifier; a null on either side skips only that pair.
    for (std::size_t i = 0; i < sent.size() && i < reply->size(); ++i) {
        if (sent[i] && (*reply)[i])
            sent[i]->setIdentifier((*reply)[i]->identifier());
    }
}

std::optional<QVariant> encodedColor(const std::shared_ptr<Quendle::Color>& color)
{
    if (!color)
        return std::nullopt;
    auto json = ModelActions::encodedJSON(*color);
    // A colour whose JSON is not an object is treated as not given, so the body gets no "color".
    if (!json || json->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return json;
}

// The frame of an addition: append, send, adopt identifiers, or take the nodes off again.
ModelActionRequest sendAddedNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow>& flow, NetworkClient::Parameters body,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    // The centre is captured as a pointer because `services` is only a reference, which the
    // closures may outlive.
    NotificationCenter* center = &services.notifications();
    return sendForFlow(
        services, project, flowPath(*project, *flow) + QStringLiteral("/nodes"), std::move(body),
        [nodes, flow, center] { removeFlowNodes(nodes, *flow, false, *center); }, completion,
        [nodes, completion](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>&) {
            // sendForFlow leaves success to this closure, so it must call the completion itself,
            // after the identifiers are adopted.
            adoptIdentifiers(nodes, reply->nodes());
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace

std::optional<NetworkClient::Parameters> makeFlowNodesBody(
    const Flow::Nodes& nodes, bool ignoreLinks)
{
    // Any node that does not encode refuses the whole body.
    auto encoded = encodedNodes(nodes);
    if (!encoded) {
        ModelActions::logUnencodable(QStringLiteral("Node"));
        return std::nullopt;
    }
    NetworkClient::Parameters body { { QStringLiteral("nodes"), *encoded } };
    // The "ignoreLinks" key is present only when true.
    if (ignoreLinks)
        body.insert(QStringLiteral("ignoreLinks"), true);
    return body;
}

ModelActionRequest updateFlowNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Node>& node,
    const std::optional<Identifier>& defaultVariantIdentifier,
    const std::optional<std::string>& newText, std::optional<double> width,
    const std::shared_ptr<Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // Nodes with a local identifier and non-finite widths are refused before anything is read or
    // changed.
    if (!project || !node || !flow || node->identifier().isLocal()
        || refuseUnlessFinite(finite(width)))
        return std::nullopt;
    // Old values are taken only from the node kinds that have them. Any other node keeps all three
    // absent, so its undo has nothing to set.
    std::optional<Identifier> oldDefault;
    std::optional<std::string> oldText;
    std::optional<double> oldWidth;
    if (auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(node.get()))
        oldDefault = variantNode->defaultVariantIdentifier();
    if (auto* label = dynamic_cast<Flow::LabelNode*>(node.get())) {
        oldText = label->text();
        oldWidth = label->width();
    }
    NetworkClient::Parameters body;
    // When a default variant is given, only it goes into the body; text and width are sent only
    // otherwise.
    if (defaultVariantIdentifier) {
        body.insert(QStringLiteral("defaultVariant"), text(defaultVariantIdentifier->rawValue));
    } else {
        if (newText)
            body.insert(QStringLiteral("text"), text(*newText));
        if (width)
            body.insert(QStringLiteral("width"), *width);
    }
    NotificationCenter* center = &services.notifications();
    // The local change uses the caller's notify flag; the undo always announces.
    applyFlowNodeUpdate(*node, defaultVariantIdentifier, newText, width, *flow, notify, *center);
    // This request goes to the "v2/" form of the node path, unlike the other node updates here.
    return sendWithUndo(
        services, project, "PUT", QStringLiteral("v2/") + nodePath(*project, *flow, *node), body,
        [node, flow, oldDefault, oldText, oldWidth, center] {
            applyFlowNodeUpdate(*node, oldDefault, oldText, oldWidth, *flow, true, *center);
        },
        std::move(completion));
}

ModelActionRequest updateFlowShapeNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::ShapeNode>& node, const std::optional<std::string>& newText,
    const std::optional<Quendle::Size>& size, const std::shared_ptr<Quendle::Color>& color,
    std::optional<Flow::ShapeNode::ShapeKind> shapeKind, std::optional<bool> hasFlexibleHeight,
    const std::shared_ptr<Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !node || !flow || node->identifier().isLocal()
        || refuseUnlessFinite(finite(size)))
        return std::nullopt;
    // Everything is captured before the change so the undo can put it all back.
    const std::string oldText = node->text();
    const Quendle::Size oldSize = node->size();
    const auto oldColor = node->color();
    const auto oldKind = node->shapeKind();
    const bool oldFlexible = node->hasFlexibleHeight();

    NetworkClient::Parameters body;
    if (newText)
        body.insert(QStringLiteral("text"), text(*newText));
    if (size) {
        body.insert(QStringLiteral("width"), size->width);
        body.insert(QStringLiteral("height"), size->height);
    }
    // A null colour, or one that does not encode, leaves "color" out of the body.
    if (const auto encoded = encodedColor(color))
        body.insert(QStringLiteral("color"), *encoded);
    if (shapeKind)
        body.insert(
            QStringLiteral("shapeType"), text(std::string(Quendle::enumToText(*shapeKind))));

    NotificationCenter* center = &services.notifications();
    applyFlowShapeNodeUpdate(
        *node, newText, size, color, shapeKind, hasFlexibleHeight, *flow, notify, *center);
    return sendWithUndo(
        services, project, "PUT", nodePath(*project, *flow, *node), body,
        [=] {
            applyFlowShapeNodeUpdate(
                *node, oldText, oldSize, oldColor, oldKind, oldFlexible, *flow, true, *center);
            // A colour that was absent stays absent.
            if (!oldColor)
                node->setColor(nullptr);
            // Absent arguments leave fields as they are, so an originally absent kind has to be
            // cleared explicitly.
            if (!oldKind)
                node->setShapeKind(std::nullopt);
        },
        std::move(completion));
}

ModelActionRequest updateFlowPlaceholderNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::PlaceholderNode>& node, const std::optional<std::string>& newText,
    std::optional<Flow::PlaceholderNode::PlaceholderKind> placeholderKind,
    const std::optional<Quendle::Size>& size,
    std::optional<Flow::PlaceholderNode::Template> templateKind, const std::shared_ptr<Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !node || !flow || node->identifier().isLocal()
        || refuseUnlessFinite(finite(size)))
        return std::nullopt;
    // Old values are captured before the change for the undo.
    const std::string oldText = node->text();
    const auto oldKind = node->placeholderKind();
    const Quendle::Size oldSize = node->size();
    const auto oldTemplate = node->templateKind();

    NetworkClient::Parameters body;
    if (newText)
        body.insert(QStringLiteral("text"), text(*newText));
    if (placeholderKind)
        body.insert(QStringLiteral("placeholderType"),
            text(std::string(Quendle::enumToText(*placeholderKind))));
    if (size) {
        body.insert(QStringLiteral("width"), size->width);
        body.insert(QStringLiteral("height"), size->height);
    }
    if (templateKind)
        body.insert(
            QStringLiteral("template"), text(std::string(Quendle::enumToText(*templateKind))));

    NotificationCenter* center = &services.notifications();
    applyFlowPlaceholderNodeUpdate(
        *node, newText, placeholderKind, size, templateKind, *flow, notify, *center);
    return sendWithUndo(
        services, project, "PUT", nodePath(*project, *flow, *node), body,
        [=] {
            // As with shape nodes, absent values are skipped by the update, so kinds that were
            // absent are cleared afterwards.
            applyFlowPlaceholderNodeUpdate(
                *node, oldText, oldKind, oldSize, oldTemplate, *flow, true, *center);
            if (!oldKind)
                node->setPlaceholderKind(std::nullopt);
            if (!oldTemplate)
                node->setTemplateKind(std::nullopt);
        },
        std::move(completion));
}

namespace {

// Puts the nodes on the board and sends them; copies go under fresh local identifiers once their
// body holds what they were given.
ModelActionRequest addNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow>& flow, bool ignoreLinks,
    bool freshIdentifiers, ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    // The body is built before the board changes, so a node that does not encode leaves the board
    // untouched.
    auto body = makeFlowNodesBody(nodes, ignoreLinks);
    if (!body)
        return std::nullopt;
    // The nodes appear on the board before the request is sent.
    insertFlowNodes(nodes, *flow, services.notifications());
    // Identifiers are reset only after the body captured the copied ones. Until the reply, the
    // copies carry local identifiers, which update and delete actions refuse.
    if (freshIdentifiers) {
        for (const auto& node : nodes) {
            if (node)
                node->setIdentifier(Identifier::local());
        }
    }
    // An empty node list still goes through; only a null project or board stops it here.
    return sendAddedNodes(project, nodes, flow, std::move(*body), std::move(completion), services);
}

} // namespace

ModelActionRequest addFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // Added nodes keep their identifiers, and the service is told to ignore their links.
    return addNodes(project, nodes, flow, true, false, std::move(completion), services);
}

ModelActionRequest addFlowNodeCopies(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // Copies are sent with their links and receive fresh local identifiers on the board.
    return addNodes(project, nodes, flow, false, true, std::move(completion), services);
}

namespace {

// A label or placeholder placed where the user put it, with its text.
template <class TextNode>
ModelActionRequest addTextNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<TextNode>& node, const std::string& text, Quendle::Point position,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // The position must be finite. Text and position are set on the node itself before it is
    // inserted.
    if (!project || !node || !flow || refuseUnlessFinite(finite(position)))
        return std::nullopt;
    node->setText(text);
    node->setPosition(position);
    // A single node is sent with links kept and its identifier unchanged.
    return addNodes(project, { node }, flow, false, false, std::move(completion), services);
}

} // namespace

ModelActionRequest addFlowLabelNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::LabelNode>& node, const std::string& newText,
    Quendle::Point position, const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    return addTextNode(project, node, newText, position, flow, std::move(completion), services);
}

ModelActionRequest addFlowShapeNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::ShapeNode>& node, const std::string& newText,
    const std::shared_ptr<Quendle::Color>& color, bool hasFlexibleHeight, Quendle::Point position,
    Quendle::Size size, const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !node || !flow
        || refuseUnlessFinite(finite(position) && finite(std::optional(size))))
        return std::nullopt;
    node->setText(newText);
    node->setPosition(position);
    node->setSize(size);
    // The colour is assigned even when null.
    node->setColor(color);
    node->setHasFlexibleHeight(hasFlexibleHeight);
    return addNodes(project, { node }, flow, false, false, std::move(completion), services);
}

ModelActionRequest addFlowPlaceholderNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::PlaceholderNode>& node, const std::string& newText,
    Quendle::Point position, const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    return addTextNode(project, node, newText, position, flow, std::move(completion), services);
}

ModelActionRequest createFlowFromNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, FlowNodesCompletion completion, const ModelActionServices& services)
{
    if (!project)
        return std::nullopt;
    // The body is built before the board exists, so a node that does not encode creates nothing.
    auto body = makeFlowNodesBody(nodes, false);
    if (!body)
        return std::nullopt;
    // The new board has a local identifier, the name "Board 1", the given nodes and an empty dot
    // list.
    auto flow = Flow::create(
        Identifier::local(), "Board 1", nodes, std::nullopt, std::nullopt, Flow::Dots {});
    NotificationCenter* center = &services.notifications();
    // The board is appended at the end of the project's list.
    insertFlow(*project, flow, std::nullopt, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendForFlow(
        services, project, flowListPath(*project), std::move(*body),
        [weakProject, flow, center] {
            // If the project has been released, there is no list to take the board from.
            if (const auto loaded = weakProject.lock())
                removeFlow(*loaded, flow, *center);
        },
        [completion](const std::optional<Error>& error) {
            // This wrapper reports failures only, always without nodes; success is reported by the
            // closure below.
            if (completion)
                completion(std::nullopt, error);
        },
        [flow, nodes, completion, center](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // The board takes the service's identifier and name, and its nodes take theirs by
            // position.
            flow->setIdentifier(reply->identifier());
            flow->setName(reply->name());
            adoptIdentifiers(nodes, reply->nodes());
            // The name is set to itself only to announce the change, and only while the project is
            // loaded.
            if (loaded)
                setFlowName(*flow, flow->name(), *center);
            if (completion)
                completion(flow->nodes(), std::nullopt);
        });
}

ModelActionRequest updateFlowNodePositions(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const FlowNodePositions& positions,
    const FlowConnectorPaths& connectorPathPoints, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    // Nodes without a position are recorded as a default Point, so the undo places them there.
    FlowNodePositions oldPositions;
    for (const auto& node : nodes) {
        if (node)
            oldPositions.emplace_back(
                node->identifier(), node->position().value_or(Quendle::Point {}));
    }
    // An absent path is recorded as an empty list, so the undo gives the connector an empty path
    // rather than none.
    FlowConnectorPaths oldPaths;
    for (const auto& [connector, points] : connectorPathPoints) {
        if (connector)
            oldPaths.emplace_back(
                connector, connector->pathPoints().value_or(std::vector<Quendle::Point> {}));
    }

    Flow::Nodes bare;
    for (const auto& node : nodes) {
        if (!node)
            continue;
        // Nodes without an entry in `positions` are left out of the body.
        const auto pair = std::find_if(positions.begin(), positions.end(),
            [&](const auto& entry) { return entry.first == node->identifier(); });
        if (pair == positions.end())
            continue;
        // One non-finite position refuses the whole move before anything changes.
        if (refuseUnlessFinite(finite(pair->second)))
            return std::nullopt;
        // Each body node carries only its identifier and new position.
        bare.push_back(
            std::make_shared<Flow::Node>(node->identifier(), std::nullopt, pair->second));
    }
    // The encoding result is checked only after the connectors are validated, still before any
    // change.
    auto encoded = encodedNodes(bare);
    QVariantList connectorEntries;
    for (const auto& [connector, points] : connectorPathPoints) {
        if (!connector)
            continue;
        QVariantList trajectory;
        // A connector given no path is sent with an empty trajectory.
        for (const auto& point : points.value_or(std::vector<Quendle::Point> {})) {
            if (refuseUnlessFinite(finite(point)))
                return std::nullopt;
            trajectory.append(
                QVariantMap { { QStringLiteral("x"), point.x }, { QStringLiteral("y"), point.y } });
        }
        // Connectors are sent under "_id" and "lineTrajectory".
        connectorEntries.append(
            QVariantMap { { QStringLiteral("_id"), text(connector->identifier().rawValue) },
                { QStringLiteral("lineTrajectory"), trajectory } });
    }
    if (!encoded) {
        ModelActions::logUnencodable(QStringLiteral("Node"));
        return std::nullopt;
    }
    NotificationCenter* center = &services.notifications();
    // The local move happens only after every check has passed.
    moveFlowNodes(nodes, positions, connectorPathPoints, *flow, *center);
    NetworkClient::Parameters body { { QStringLiteral("nodes"), *encoded } };
    // "connectors" goes into the body only when at least one non-null connector was given.
    if (!connectorEntries.isEmpty())
        body.insert(QStringLiteral("connectors"), connectorEntries);
    return sendWithUndo(
        services, project, "PUT", flowPath(*project, *flow) + QStringLiteral("/nodes/position"),
        body,
        [nodes, oldPositions, oldPaths, flow, center] {
            moveFlowNodes(nodes, oldPositions, oldPaths, *flow, *center);
        },
        std::move(completion));
}

ModelActionRequest swapFlowNode(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Node>& node, const std::shared_ptr<Flow::Node>& replacement,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !node || !replacement || !flow)
        return std::nullopt;
    NetworkClient::Parameters body;
    // The replacement's kind decides the body. A screen node without a screen sends only its type.
    if (auto* screenNode = dynamic_cast<Flow::ScreenNode*>(replacement.get())) {
        body.insert(QStringLiteral("type"), QStringLiteral("ScreenNode"));
        if (screenNode->screen())
            body.insert(
                QStringLiteral("screen"), text(screenNode->screen()->identifier().rawValue));
    } else if (auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(replacement.get())) {
        body.insert(QStringLiteral("type"), QStringLiteral("VariantGroupNode"));
        if (variantNode->variantGroup())
            body.insert(QStringLiteral("variantGroup"),
                text(variantNode->variantGroup()->identifier().rawValue));
        // A variant-group node always sends its default variant.
        body.insert(QStringLiteral("defaultVariant"),
            text(variantNode->defaultVariantIdentifier().rawValue));
    } else {
        // Only a screen can take a node's place.
        return std::nullopt;
    }
    NotificationCenter* center = &services.notifications();
    // The swap is made locally first. The request path still names the original node's identifier.
    replaceFlowNode(*node, replacement, *flow, true, *center);
    return sendWithUndo(
        services, project, "PUT", nodePath(*project, *flow, *node) + QStringLiteral("/swap"), body,
        [node, replacement, flow, center] {
            // The undo swaps back, putting the original node where the replacement now stands.
            replaceFlowNode(*replacement, node, *flow, true, *center);
        },
        std::move(completion));
}

namespace {

using Memberships = std::vector<std::pair<Identifier, std::shared_ptr<Flow::Group>>>;

// Puts each node back at the end of the group it left, when the board still has that group.
void restoreMemberships(const Memberships& memberships, Flow& flow, NotificationCenter& center)
{
    for (const auto& [nodeIdentifier, former] : memberships) {
        // A board without a group list restores nothing.
        if (!flow.groups())
            continue;
        const auto found
            = std::find_if(flow.groups()->begin(), flow.groups()->end(), [&](const auto& group) {
                  // Groups are matched by identifier, so a group replaced by another object with
                  // the same identifier still receives the node.
                  return group && group->identifier() == former->identifier();
              });
        if (found == flow.groups()->end())
            continue;
        const auto group = *found;
        // The node goes to the end of the group's list, not back to its old place. A group without
        // a member list gets nothing, yet the change is still announced.
        if (auto members = group->nodes()) {
            members->push_back(nodeIdentifier);
            group->setNodes(std::move(members));
        }
        postFlowGroupChange(&flow, { group }, FlowKeyPath::groupNodes, center);
    }
}

} // namespace

ModelActionRequest deleteFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const Flow::Connectors& connectors, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    Flow::Nodes stored;
    for (const auto& node : nodes) {
        // Only nodes the service knows are removed and sent.
        if (node && !node->identifier().isLocal())
            stored.push_back(node);
    }
    // Sends nothing, so the completion never runs, when no stored node is given.
    if (stored.empty())
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // Connectors go first, then nodes, then group memberships; the undo restores nodes, then
    // connectors, then memberships.
    removeFlowConnectors(connectors, *flow, false, *center);
    removeFlowNodes(stored, *flow, false, *center);
    const auto memberships
        = removeNodeIdentifiersFromFlowGroups(identifiersOf(nodes), *flow, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendWithUndo(
        services, project, "DELETE", flowPath(*project, *flow) + QStringLiteral("/nodes"),
        NetworkClient::Parameters {
            { QStringLiteral("nodes"), identifierList(identifiersOf(stored)) } },
        [stored, connectors, memberships, flow, center] {
            insertFlowNodes(stored, *flow, *center);
            insertFlowConnectors(connectors, *flow, true, *center);
            restoreMemberships(memberships, *flow, *center);
        },
        [completion, weakProject, flow, center](const std::optional<Error>& error) {
            // The completion runs first. On success, while the project is loaded, groups left
            // empty are then removed.
            if (completion)
                completion(error);
            // Groups the deletion emptied go only once it is final.
            if (!error && weakProject.lock())
                removeEmptyFlowGroups(*flow, *center);
        });
}

ModelActionRequest groupFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow::Group>& group,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    const auto identifiers = identifiersOf(nodes);
    NotificationCenter* center = &services.notifications();
    // Each node leaves the first group listing it before joining the target. A node already in the
    // target is therefore moved to the end of its list.
    const auto memberships = removeNodeIdentifiersFromFlowGroups(identifiers, *flow, *center);
    addNodeIdentifiers(identifiers, group->identifier(), *flow, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendWithUndo(
        services, project, "POST",
        flowPath(*project, *flow) + QStringLiteral("/groups/")
            + ModelActions::segment(group->identifier().rawValue) + QStringLiteral("/nodes"),
        NetworkClient::Parameters { { QStringLiteral("nodes"), identifierList(identifiers) } },
        [identifiers, memberships, flow, center] {
            // The undo first takes the nodes out again, then returns each one to the group it had
            // left.
            removeNodeIdentifiersFromFlowGroups(identifiers, *flow, *center);
            restoreMemberships(memberships, *flow, *center);
        },
        std::move(completion),
        [memberships, weakProject, flow, center] {
            // After success, each former group that is now empty goes. A node that was already in
            // the target leaves that group non-empty, so it stays.
            for (const auto& [identifier, former] : memberships) {
                if ((!former->nodes() || former->nodes()->empty()) && weakProject.lock())
                    removeFlowGroup(former, *flow, *center);
            }
        });
}

ModelActionRequest ungroupFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow::Group>& group,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    // Only nodes the group actually lists are taken out locally and put back by the undo. The body
    // still names every given node.
    std::vector<Identifier> members;
    if (const auto& listed = group->nodes()) {
        for (const auto& node : nodes) {
            if (node
                && std::find(listed->begin(), listed->end(), node->identifier()) != listed->end())
                members.push_back(node->identifier());
        }
    }
    NotificationCenter* center = &services.notifications();
    removeNodeIdentifiersFromFlowGroups(members, *flow, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendWithUndo(
        services, project, "DELETE",
        flowPath(*project, *flow) + QStringLiteral("/groups/")
            + ModelActions::segment(group->identifier().rawValue) + QStringLiteral("/nodes"),
        NetworkClient::Parameters {
            { QStringLiteral("nodes"), identifierList(identifiersOf(nodes)) } },
        [members, group, flow, center] {
            // Undone nodes rejoin the group at the end of its list.
            addNodeIdentifiers(members, group->identifier(), *flow, *center);
        },
        std::move(completion),
        [group, weakProject, flow, center] {
            // The group is removed once the ungrouping has emptied it.
            if ((!group->nodes() || group->nodes()->empty()) && weakProject.lock())
                removeFlowGroup(group, *flow, *center);
        });
}

ModelActionRequest transferFlowNodes(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Nodes& nodes, const std::shared_ptr<Flow>& target,
    const std::shared_ptr<Flow>& source, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !target || !source)
        return std::nullopt;
    // Nothing changes locally before the reply, and the undo is empty, so a failure only completes
    // and logs.
    const auto identifiers = identifiersOf(nodes);
    NotificationCenter* center = &services.notifications();
    NetworkClient::Parameters body { { QStringLiteral("targetFlid"),
                                         text(target->identifier().rawValue) },
        { QStringLiteral("nodes"), identifierList(identifiers) } };
    return sendForFlow(services, project,
        flowPath(*project, *source) + QStringLiteral("/nodes/transfer"), std::move(body), {},
        completion,
        [nodes, identifiers, target, source, completion, center](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // The completion runs before the cleanup, even when the project has been released.
            if (completion)
                completion(std::nullopt);
            if (!loaded)
                return;
            if (source->connectors())
                removeFlowConnectors(
                    connectorsAttached(identifiers, *source->connectors()), *source, true, *center);
            removeFlowNodes(nodes, *source, true, *center);
            if (source->dots()) {
                Flow::Dots leaving;
                // Dots pinned to moved nodes are collected first, then erased one by one.
                for (const auto& dot : *source->dots()) {
                    if (dot && dot->nodeIdentifier()
                        && std::find(identifiers.begin(), identifiers.end(), *dot->nodeIdentifier())
                            != identifiers.end())
                        leaving.push_back(dot);
                }
                for (const auto& dot : leaving) {
                    if (!source->dots())
                        break;
                    const auto& dots = *source->dots();
                    // Each index is looked up again because every erase shifts the dots after it.
                    // For dots at 2 and 5, erasing the first leaves the second at 4.
                    const auto found = std::find(dots.begin(), dots.end(), dot);
                    if (found == dots.end())
                        continue;
                    const auto index = static_cast<qint64>(found - dots.begin());
                    source->modifyDots([&](auto& list) { list->erase(list->begin() + index); });
                    // Dot lists are observed per board: the board the dot left is the object.
                    ModelChangeNotification::post(*center, FlowNotification::flowDotsDidChange,
                        ChangeType::remove, index,
                        QVariant::fromValue(static_cast<const void*>(dot.get())), source.get());
                }
            }
            if (source->groups()) {
                Flow::Groups emptied;
                for (const auto& group : *source->groups()) {
                    // Groups without a member list are skipped.
                    if (!group || !group->nodes())
                        continue;
                    const auto& members = *group->nodes();
                    // A group counts as emptied when every member left, which includes a group
                    // whose member list is already empty.
                    if (std::all_of(members.begin(), members.end(), [&](const auto& member) {
                            return std::find(identifiers.begin(), identifiers.end(), member)
                                != identifiers.end();
                        }))
                        emptied.push_back(group);
                }
                for (const auto& group : emptied)
                    removeFlowGroup(group, *source, *center);
            }
            // The reply's nodes, connectors and groups are appended to the target only after the
            // source has been cleaned up.
            insertReplyItems(*reply, *target, *center);
        });
}

} // namespace Moxary
