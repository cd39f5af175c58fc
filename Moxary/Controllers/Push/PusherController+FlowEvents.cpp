/*
 * Applies pushed edits to a project's flow boards: nodes, connectors, groups and the boards
 * themselves. Each event's data is decoded into a small body type whose static decode reads named
 * keys. flowTarget, or projectData for board-level events, then resolves the project and board,
 * and a handler stops without effect when decoding or any lookup fails. handleFlowEvent switches
 * on the kind from the name table and calls the Flow model-update functions with
 * environment.center, so every change is announced. Creates drop identifiers the board already
 * lists, so a repeated create adds nothing.
 */
#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherController+FlowEvents.h"
#include "PusherEventDecoding.h"
#include "ScreenFlowPushSupport.h"

#include <Moxary/Controllers/Flows/Flow+ItemReplacement.h>
#include <Moxary/Controllers/Flows/Flow+ModelUpdates.h>
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

using Quendle::Flow;
using Quendle::Identifier;
using Identifiers = std::vector<Identifier>;

// The body of a connector deletion; "connectorIds" is read with decode rather than
// decodeIfPresent.
struct DeleteFlowConnectorsBody
{
    Identifiers connectorIdentifiers;

    static DeleteFlowConnectorsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<Identifiers>("connectorIds") };
    }
};

struct DeleteFlowNodesBody
{
    Identifiers nodeIdentifiers;
    Identifiers connectorIdentifiers;

    static DeleteFlowNodesBody decode(const Quendle::Decoder& decoder)
    {
        // Node identifiers come from "nodeIds" and connector identifiers from "connectorIds"; both
        // keys are read with decode.
        auto nodes = decoder.decode<Identifiers>("nodeIds");
        return { std::move(nodes), decoder.decode<Identifiers>("connectorIds") };
    }
};

// A moved node: the event moves nodes whatever their kind, and one sent without a position goes
// to the origin rather than sinking the whole move.
struct MovedNode
{
    Identifier identifier;
    Quendle::Point position;

    static MovedNode decode(const Quendle::Decoder& decoder)
    {
        // The identifier is read with decode, while the position falls back to a default Point
        // when absent.
        auto identifier = decoder.decode<Identifier>("_id");
        return { std::move(identifier),
            decoder.decodeIfPresent<Quendle::Point>("position").value_or(Quendle::Point {}) };
    }
};

struct UpdateFlowNodesPositionsBody
{
    std::vector<MovedNode> nodes;
    // Absent when the event carries no connector paths; updateNodePositions then changes no
    // connector paths.
    std::optional<std::vector<Flow::Connector::Partial>> connectors;

    static UpdateFlowNodesPositionsBody decode(const Quendle::Decoder& decoder)
    {
        auto nodes = decoder.decode<std::vector<MovedNode>>("nodes");
        return { std::move(nodes),
            decoder.decodeIfPresent<std::vector<Flow::Connector::Partial>>("connectors") };
    }
};

struct CreateFlowGroupsBody
{
    Flow::Groups groups;

    static CreateFlowGroupsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<Flow::Groups>("groups") };
    }
};

struct EditFlowGroupBody
{
    // Every field is optional, because each group edit fills only its own: nodes for membership
    // changes, name for renames, color for recoloring.
    std::optional<Identifiers> nodes;
    std::optional<std::string> name;
    // Null when "color" is absent, which the color handler treats as nothing to change.
    std::shared_ptr<Quendle::Color> color;

    static EditFlowGroupBody decode(const Quendle::Decoder& decoder)
    {
        EditFlowGroupBody body;
        body.nodes = decoder.decodeIfPresent<Identifiers>("nodes");
        body.name = decoder.decodeIfPresent<std::string>("name");
        body.color
            = decoder.decodeIfPresent<std::shared_ptr<Quendle::Color>>("color").value_or(nullptr);
        return body;
    }
};

// An index, then the identifiers to put there; the groups' and the boards' orders share it.
struct MoveIdentifiersBody
{
    // A signed 64-bit value that the handlers cast to qsizetype before moving items.
    std::int64_t index = 0;
    Identifiers identifiers;

    static MoveIdentifiersBody decode(const Quendle::Decoder& decoder, std::string_view listKey)
    {
        const auto index = decoder.decode<std::int64_t>("index");
        return { index, decoder.decode<Identifiers>(listKey) };
    }
};
// The same body as the board order; only the list key differs: "groups" here and "flows" below.
struct MoveFlowGroupsBody : MoveIdentifiersBody
{
    static MoveFlowGroupsBody decode(const Quendle::Decoder& decoder)
    {
        return { MoveIdentifiersBody::decode(decoder, "groups") };
    }
};
struct UpdateFlowsOrderBody : MoveIdentifiersBody
{
    static UpdateFlowsOrderBody decode(const Quendle::Decoder& decoder)
    {
        return { MoveIdentifiersBody::decode(decoder, "flows") };
    }
};

struct UpdateFlowNameBody
{
    std::string name;

    static UpdateFlowNameBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::string>("name") };
    }
};

// Templated on the node class, so the same "node" key can be read first as a generic Flow::Node
// and then again as its concrete class.
template <class Node> struct SwapFlowNodeBody
{
    std::shared_ptr<Node> node;

    static SwapFlowNodeBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::shared_ptr<Node>>("node") };
    }
};

// The data, its project and the board "flid" names. The board's identifier is required before
// anything is looked up.
template <class Body> struct FlowTarget
{
    PusherEventData<Body> data;
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Flow> flow;
};

// Returns the data only when decoding succeeds and the project is found; project is an
// out-parameter and is non-null whenever data is returned.
template <class Body>
std::optional<PusherEventData<Body>> projectData(const PusherEvent& event,
    const PushEnvironment& environment, std::shared_ptr<Quendle::Project>& project)
{
    auto data = decodeEventData<Body>(event);
    if (!data)
        return std::nullopt;
    project = ScreenFlowPush::project(data->parameters, environment);
    if (!project)
        return std::nullopt;
    return data;
}

// Returns none when decoding fails, the flow identifier is missing, the project is not found or no
// board has that identifier. Any returned target therefore holds a non-null project and flow.
template <class Body>
std::optional<FlowTarget<Body>> flowTarget(
    const PusherEvent& event, const PushEnvironment& environment)
{
    auto data = decodeEventData<Body>(event);
    if (!data || !data->parameters.flowIdentifier)
        return std::nullopt;
    auto project = ScreenFlowPush::project(data->parameters, environment);
    auto flow = project
        ? ScreenFlowPush::firstWithIdentifier(project->flows(), data->parameters.flowIdentifier)
        : nullptr;
    if (!flow)
        return std::nullopt;
    return FlowTarget<Body> { std::move(*data), std::move(project), std::move(flow) };
}

template <class T> std::unordered_set<Identifier> identifierSet(const std::vector<T>& identifiers)
{
    return { identifiers.begin(), identifiers.end() };
}

// The board's elements whose identifiers are listed, in the board's order, each once.
template <class T>
std::vector<std::shared_ptr<T>> withIdentifiers(
    const std::optional<std::vector<std::shared_ptr<T>>>& list, const Identifiers& identifiers)
{
    std::vector<std::shared_ptr<T>> result;
    // No loaded list, or no identifiers, gives an empty result.
    if (!list || identifiers.empty())
        return result;
    const auto wanted = identifierSet(identifiers);
    // The board's order wins and duplicate identifiers count once: a board [a, b, c] with
    // identifiers [c, a, a] gives [a, c]. Null elements are skipped.
    for (const auto& element : *list) {
        if (element && wanted.contains(element->identifier()))
            result.push_back(element);
    }
    return result;
}

// Null elements are skipped, so the result can be shorter than the input.
template <class T> Identifiers identifiersOf(const std::vector<std::shared_ptr<T>>& elements)
{
    Identifiers result;
    result.reserve(elements.size());
    for (const auto& element : elements) {
        if (element)
            result.push_back(element->identifier());
    }
    return result;
}

// A create repeating an identifier the board already lists is the same create again: only the
// new elements are kept.
template <class T>
std::vector<std::shared_ptr<T>> notYetListed(const std::vector<std::shared_ptr<T>>& pushed,
    const std::optional<std::vector<std::shared_ptr<T>>>& listed)
{
    // With no list loaded, every pushed element is kept, nulls included.
    if (!listed)
        return pushed;
    const auto known = identifierSet(identifiersOf(*listed));
    std::vector<std::shared_ptr<T>> result;
    for (const auto& element : pushed) {
        // With listed [a, b] and pushed [b, c], only c is kept; null pushed elements are dropped
        // as well.
        if (element && !known.contains(element->identifier()))
            result.push_back(element);
    }
    return result;
}

// --- Nodes.

void addNodes(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<std::shared_ptr<Flow>>(event, environment);
    // Needs a decoded board body that carries a node list.
    if (!target || !target->data.body || !target->data.body->nodes())
        return;
    auto& flow = *target->flow;
    const auto& pushed = *target->data.body;
    const auto nodes = notYetListed(*pushed.nodes(), flow.nodes());
    // If nodes were pushed but all were already listed, the whole event counts as a repeat, and
    // its connectors are skipped as well. An empty pushed list still goes on.
    if (nodes.empty() && !pushed.nodes()->empty())
        return;
    insertFlowNodes(nodes, flow, environment.center);
    // Connectors come after the nodes, which they may refer to.
    if (const auto& connectors = pushed.connectors()) {
        const auto added = notYetListed(*connectors, flow.connectors());
        // Inserts when some connectors are new, or when the pushed list is empty; if every pushed
        // connector is already known, nothing is inserted.
        if (!added.empty() || connectors->empty())
            insertFlowConnectors(added, flow, true, environment.center);
    }
}

void deleteNodes(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<DeleteFlowNodesBody>(event, environment);
    // A board whose nodes were never loaded is left alone.
    if (!target || !target->flow->nodes())
        return;
    auto& flow = *target->flow;
    const auto& body = target->data.body;
    // The nodes are resolved before removal, so the group cleanup below uses the identifiers of
    // nodes the board actually had.
    const auto nodes = withIdentifiers(flow.nodes(), body.nodeIdentifiers);
    // A board whose connectors were never loaded still loses its nodes.
    if (flow.connectors())
        removeFlowConnectors(withIdentifiers(flow.connectors(), body.connectorIdentifiers), flow,
            true, environment.center);
    // The connectors go first, then the nodes they attach to.
    removeFlowNodes(nodes, flow, true, environment.center);
    if (flow.groups())
        removeNodeIdentifiersFromFlowGroups(identifiersOf(nodes), flow, environment.center);
}

void updateNodePositions(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<UpdateFlowNodesPositionsBody>(event, environment);
    if (!target || !target->flow->nodes())
        return;
    auto& flow = *target->flow;
    const auto& body = target->data.body;
    // A position is recorded for every pushed node, while moved holds only the nodes this board
    // lists.
    FlowNodePositions positions;
    Identifiers pushed;
    positions.reserve(body.nodes.size());
    pushed.reserve(body.nodes.size());
    for (const auto& node : body.nodes) {
        positions.emplace_back(node.identifier, node.position);
        pushed.push_back(node.identifier);
    }
    const auto moved = withIdentifiers(flow.nodes(), pushed);
    FlowConnectorPaths paths;
    if (flow.connectors() && body.connectors) {
        // try_emplace keeps the first connector when identifiers repeat.
        std::unordered_map<Identifier, std::shared_ptr<Flow::Connector>> byIdentifier;
        byIdentifier.reserve(flow.connectors()->size());
        for (const auto& connector : *flow.connectors()) {
            if (connector)
                byIdentifier.try_emplace(connector->identifier(), connector);
        }
        for (const auto& partial : *body.connectors) {
            // A partial without an identifier cannot be matched and is skipped; missing path
            // points become an empty path.
            if (!partial.identifier)
                continue;
            if (const auto found = byIdentifier.find(*partial.identifier);
                found != byIdentifier.end())
                paths.emplace_back(
                    found->second, partial.pathPoints.value_or(std::vector<Quendle::Point> {}));
        }
    }
    moveFlowNodes(moved, positions, paths, flow, environment.center);
}

// The node the event carries, read a second time as the class its kind names.
template <class Body, class Wrap>
std::shared_ptr<Flow::Node> concreteNode(
    const PusherEvent& event, Flow::Node::Kind kind, Wrap&& wrap)
{
    // A template lambda that decodes the whole event again, as Body::Of<Node>, and lets wrap pull
    // the node out of that body.
    const auto read = [&]<class Node>() -> std::shared_ptr<Flow::Node> {
        const auto data = decodeEventData<typename Body::template Of<Node>>(event);
        return data ? wrap(data->body) : nullptr;
    };
    switch (kind) {
    case Flow::Node::Kind::screen:
        return read.template operator()<Flow::ScreenNode>();
    case Flow::Node::Kind::variantGroup:
        return read.template operator()<Flow::VariantGroupNode>();
    case Flow::Node::Kind::label:
        return read.template operator()<Flow::LabelNode>();
    case Flow::Node::Kind::shape:
        return read.template operator()<Flow::ShapeNode>();
    case Flow::Node::Kind::placeholder:
        return read.template operator()<Flow::PlaceholderNode>();
    }
    // Reached only for a kind value outside the five listed; the result is null.
    return nullptr;
}

// Wraps the concrete node class in a swap body so that its "node" key is read.
struct SwapBodies
{
    template <class Node> using Of = SwapFlowNodeBody<Node>;
};
// Reads the event data directly as the concrete node.
struct NodeBodies
{
    template <class Node> using Of = std::shared_ptr<Node>;
};

// The board's own node with the same identifier as the given one, found through
// firstWithIdentifier.
std::shared_ptr<Flow::Node> flowNodeLike(const Flow& flow, const Flow::Node& node)
{
    return ScreenFlowPush::firstWithIdentifier(flow.nodes(), std::optional(node.identifier()));
}

void swapNode(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<SwapFlowNodeBody<Flow::Node>>(event, environment);
    if (!target || !target->data.body.node)
        return;
    const auto& pushed = *target->data.body.node;
    const auto old = flowNodeLike(*target->flow, pushed);
    // Stops when the board has no node with that identifier or the pushed node has no kind to read
    // it again by.
    if (!old || !pushed.kind())
        return;
    const auto replacement = concreteNode<SwapBodies>(event, *pushed.kind(),
        [](const auto& body) -> std::shared_ptr<Flow::Node> { return body.node; });
    // A failed second read leaves the old node in place.
    if (replacement)
        replaceFlowNode(*old, replacement, *target->flow, true, environment.center);
}

// The board's own node takes the pushed content and is announced, so that every view of the
// board, and the next edit, see one node.
void updateNode(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<std::shared_ptr<Flow::Node>>(event, environment);
    if (!target || !target->data.body || !target->data.body->kind())
        return;
    // Read again as its concrete class, so fields of that class, such as a shape's size or a
    // label's width, are available.
    const auto pushed = concreteNode<NodeBodies>(event, *target->data.body->kind(),
        [](const auto& node) -> std::shared_ptr<Flow::Node> { return node; });
    if (!pushed)
        return;
    auto& flow = *target->flow;
    const auto own = flowNodeLike(flow, *pushed);
    if (!own)
        return;
    auto& center = environment.center;
    // The branch follows the pushed node's class; when the board's node is of another class,
    // nothing changes.
    if (const auto* shape = dynamic_cast<const Flow::ShapeNode*>(pushed.get())) {
        if (auto* ownShape = dynamic_cast<Flow::ShapeNode*>(own.get()))
            applyFlowShapeNodeUpdate(*ownShape, shape->text(), shape->size(), shape->color(),
                shape->shapeKind(), shape->hasFlexibleHeight(), flow, true, center);
    } else if (const auto* placeholder = dynamic_cast<const Flow::PlaceholderNode*>(pushed.get())) {
        if (auto* ownPlaceholder = dynamic_cast<Flow::PlaceholderNode*>(own.get()))
            applyFlowPlaceholderNodeUpdate(*ownPlaceholder, placeholder->text(),
                placeholder->placeholderKind(), placeholder->size(), placeholder->templateKind(),
                flow, true, center);
    } else if (const auto* label = dynamic_cast<const Flow::LabelNode*>(pushed.get())) {
        // A label update passes only text and width; every other argument is nullopt.
        if (dynamic_cast<Flow::LabelNode*>(own.get()))
            applyFlowNodeUpdate(
                *own, std::nullopt, label->text(), label->width(), flow, true, center);
    } else if (const auto* variant = dynamic_cast<const Flow::VariantGroupNode*>(pushed.get())) {
        // A variant group update changes only its default variant.
        if (dynamic_cast<Flow::VariantGroupNode*>(own.get()))
            applyFlowNodeUpdate(*own, variant->defaultVariantIdentifier(), std::nullopt,
                std::nullopt, flow, true, center);
    } else if (const auto* screen = dynamic_cast<const Flow::ScreenNode*>(pushed.get())) {
        if (auto* ownScreen = dynamic_cast<Flow::ScreenNode*>(own.get())) {
            // A screen node's screen is set directly; the update call with no values then
            // announces the change.
            ownScreen->setScreen(screen->screen());
            applyFlowNodeUpdate(*own, std::nullopt, std::nullopt, std::nullopt, flow, true, center);
        }
    }
}

// --- Connectors.

void createConnector(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<std::shared_ptr<Flow::Connector>>(event, environment);
    if (!target || !target->data.body)
        return;
    // The single pushed connector is wrapped in a one-element list, so a repeated create adds
    // nothing.
    const auto added
        = notYetListed(Flow::Connectors { target->data.body }, target->flow->connectors());
    if (!added.empty())
        insertFlowConnectors(added, *target->flow, true, environment.center);
}

void deleteConnectors(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<DeleteFlowConnectorsBody>(event, environment);
    // A board whose connectors were never loaded is left alone.
    if (!target || !target->flow->connectors())
        return;
    auto& flow = *target->flow;
    removeFlowConnectors(withIdentifiers(flow.connectors(), target->data.body.connectorIdentifiers),
        flow, true, environment.center);
}

template <class Body, class Apply>
void changeNamedConnector(
    const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    const auto target = flowTarget<Body>(event, environment);
    if (!target)
        return;
    // The connector is named by the event's parameters, not by its body.
    if (const auto connector = ScreenFlowPush::firstWithIdentifier(
            target->flow->connectors(), target->data.parameters.connectorIdentifier))
        apply(*connector, *target->flow, target->data.body);
}

void updateConnector(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<std::shared_ptr<Flow::Connector>>(event, environment);
    if (!target || !target->data.body)
        return;
    const auto& pushed = *target->data.body;
    // Unlike the label edits, the connector here is found by the pushed connector's own
    // identifier.
    const auto own = ScreenFlowPush::firstWithIdentifier(
        target->flow->connectors(), std::optional(pushed.identifier()));
    if (own)
        applyFlowConnectorUpdate(*own, pushed.kind(), pushed.color(), pushed.startPoint(),
            pushed.endPoint(), pushed.label(), pushed.pathPoints(), *target->flow, true,
            environment.center);
}

// --- Groups.

void createGroups(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<CreateFlowGroupsBody>(event, environment);
    if (!target)
        return;
    const auto& pushed = target->data.body.groups;
    const auto groups = notYetListed(pushed, target->flow->groups());
    // Same repeat rule as for nodes: when every pushed group is already listed, nothing is
    // inserted; an empty list still goes on.
    if (groups.empty() && !pushed.empty())
        return;
    insertFlowGroups(groups, *target->flow, environment.center);
}

template <class Apply>
void changeNamedGroup(const PusherEvent& event, const PushEnvironment& environment, Apply&& apply)
{
    const auto target = flowTarget<EditFlowGroupBody>(event, environment);
    if (!target)
        return;
    // The group comes from the parameters' group identifier; an unknown group means no change.
    if (const auto group = ScreenFlowPush::firstWithIdentifier(
            target->flow->groups(), target->data.parameters.flowGroupIdentifier))
        apply(group, target->data.body);
}

void deleteGroup(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<EmptyDataBody>(event, environment);
    if (!target)
        return;
    if (const auto group = ScreenFlowPush::firstWithIdentifier(
            target->flow->groups(), target->data.parameters.flowGroupIdentifier))
        removeFlowGroup(group, *target->flow, environment.center);
}

void addNodesToGroup(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<EditFlowGroupBody>(event, environment);
    // The group identifier is required and is passed to addNodeIdentifiers as it stands.
    if (!target || !target->data.parameters.flowGroupIdentifier || !target->data.body.nodes)
        return;
    addNodeIdentifiers(*target->data.body.nodes, *target->data.parameters.flowGroupIdentifier,
        *target->flow, environment.center);
}

void removeNodesFromGroups(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<EditFlowGroupBody>(event, environment);
    // The parameters' group identifier is not read: the listed node identifiers are removed from
    // the board's groups, as in deleteNodes.
    if (!target || !target->data.body.nodes || !target->flow->groups())
        return;
    removeNodeIdentifiersFromFlowGroups(
        *target->data.body.nodes, *target->flow, environment.center);
}

void moveGroups(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto target = flowTarget<MoveFlowGroupsBody>(event, environment);
    if (!target)
        return;
    const auto& body = target->data.body;
    // The 64-bit index is narrowed to qsizetype for moveFlowGroups.
    moveFlowGroups(
        body.identifiers, static_cast<qsizetype>(body.index), *target->flow, environment.center);
}

// --- Boards.

void createFlow(const PusherEvent& event, const PushEnvironment& environment)
{
    std::shared_ptr<Quendle::Project> project;
    const auto data = projectData<std::shared_ptr<Flow>>(event, environment, project);
    // A pushed board without a node list is not created.
    if (!data || !data->body || !data->body->nodes())
        return;
    const auto& pushed = *data->body;
    // A board whose identifier is already listed is a repeat and is skipped.
    if (ScreenFlowPush::firstWithIdentifier(project->flows(), std::optional(pushed.identifier())))
        return;
    // Built with Flow::create from the pushed fields; nullopt is passed as the position argument.
    insertFlow(*project,
        Flow::create(pushed.identifier(), pushed.name(), pushed.nodes(), pushed.connectors(),
            pushed.groups(), pushed.dots()),
        std::nullopt, environment.center);
}

void reorderFlows(const PusherEvent& event, const PushEnvironment& environment)
{
    std::shared_ptr<Quendle::Project> project;
    const auto data = projectData<UpdateFlowsOrderBody>(event, environment, project);
    if (!data || !project->flows())
        return;
    // With boards [a, b, c], a reorder of [c] to index 0 is applied, while one that names d is
    // dropped.
    const auto known = identifierSet(identifiersOf(*project->flows()));
    const auto& body = data->body;
    // A reorder naming a board this copy does not have describes another list: it is not applied.
    if (!std::all_of(body.identifiers.begin(), body.identifiers.end(),
            [&](const Identifier& identifier) { return known.contains(identifier); }))
        return;
    // The 64-bit index is narrowed to qsizetype for moveFlows.
    moveFlows(*project, body.identifiers, static_cast<qsizetype>(body.index), environment.center);
}

void transferItems(const PusherEvent& event, const PushEnvironment& environment)
{
    // The board named by the flow identifier is the source; the target flow identifier names the
    // destination.
    const auto target = flowTarget<std::shared_ptr<Flow>>(event, environment);
    if (!target || !target->data.body)
        return;
    const auto destination = ScreenFlowPush::firstWithIdentifier(
        target->project->flows(), target->data.parameters.targetFlowIdentifier);
    if (!destination)
        return;
    auto& source = *target->flow;
    const auto& pushed = *target->data.body;
    auto& center = environment.center;
    // Removal from the source runs groups, pushed connectors, connectors attached to the moved
    // nodes, then nodes. Insertion into the destination then runs nodes, connectors, groups.
    if (const auto& groups = pushed.groups()) {
        for (const auto& group : *groups)
            removeFlowGroup(group, source, center);
    }
    if (const auto& connectors = pushed.connectors())
        removeFlowConnectors(*connectors, source, true, center);
    if (const auto& nodes = pushed.nodes()) {
        // Attached connectors are looked up only when the source has its connectors loaded.
        if (source.connectors())
            removeFlowConnectors(connectorsAttached(identifiersOf(*nodes), *source.connectors()),
                source, true, center);
        removeFlowNodes(*nodes, source, true, center);
        insertFlowNodes(*nodes, *destination, center);
    }
    if (const auto& connectors = pushed.connectors())
        insertFlowConnectors(*connectors, *destination, true, center);
    if (const auto& groups = pushed.groups())
        insertFlowGroups(*groups, *destination, center);
}

} // namespace

std::optional<FlowEventKind> flowEventKind(std::string_view name)
{
    return lookUpEventName<FlowEventKind>(flowEventNames, name);
}

std::size_t flowEventIndex(std::string_view name)
{
    // An unknown name gives flowEventNames.size(), one past the last valid index.
    const auto kind = flowEventKind(name);
    return kind ? static_cast<std::size_t>(*kind) : flowEventNames.size();
}

void handleFlowEvent(
    FlowEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // Captured by reference in the lambdas below, which run while this call is still active.
    auto& center = environment.center;
    using Connector = Flow::Connector;
    using Label = std::shared_ptr<Connector::Label>;
    switch (kind) {
    case FlowEventKind::addFlowNodes:
        return addNodes(event, environment);
    case FlowEventKind::createFlowConnector:
        return createConnector(event, environment);
    case FlowEventKind::createProjectFlow:
        return createFlow(event, environment);
    case FlowEventKind::deleteFlowConnectors:
        return deleteConnectors(event, environment);
    case FlowEventKind::deleteFlowNodes:
        return deleteNodes(event, environment);
    case FlowEventKind::removeFlowConnectorLabel:
        return changeNamedConnector<EmptyDataBody>(
            event, environment, [&](Connector& connector, Flow& flow, const EmptyDataBody&) {
                // Removing a label is applying a null label.
                applyFlowConnectorLabel(connector, nullptr, flow, true, center);
            });
    case FlowEventKind::updateFlowConnector:
        return updateConnector(event, environment);
    case FlowEventKind::updateFlowConnectorLabel:
        // This event's body is decoded as the label itself.
        return changeNamedConnector<Label>(
            event, environment, [&](Connector& connector, Flow& flow, const Label& label) {
                applyFlowConnectorLabel(connector, label, flow, true, center);
            });
    case FlowEventKind::updateFlowNode:
        return updateNode(event, environment);
    case FlowEventKind::updateFlowNodesPositions:
        return updateNodePositions(event, environment);
    case FlowEventKind::createFlowGroups:
        return createGroups(event, environment);
    case FlowEventKind::deleteFlowGroup:
        return deleteGroup(event, environment);
    case FlowEventKind::addNodesToFlowGroup:
        return addNodesToGroup(event, environment);
    case FlowEventKind::removeNodesFromFlowGroup:
        return removeNodesFromGroups(event, environment);
    case FlowEventKind::updateFlowGroupName:
        return changeNamedGroup(event, environment,
            [&](const std::shared_ptr<Flow::Group>& group, const EditFlowGroupBody& body) {
                // A rename without a name changes nothing.
                if (body.name)
                    setFlowGroupName(group, *body.name, center);
            });
    case FlowEventKind::updateFlowGroupColor:
        return changeNamedGroup(event, environment,
            [&](const std::shared_ptr<Flow::Group>& group, const EditFlowGroupBody& body) {
                // A recolor without a color changes nothing.
                if (body.color)
                    setFlowGroupColor(group, body.color, center);
            });
    case FlowEventKind::updateFlowGroupsOrder:
        return moveGroups(event, environment);
    case FlowEventKind::updateFlowName: {
        // The name is read with decode; a failed decode or an unknown board means no rename.
        const auto target = flowTarget<UpdateFlowNameBody>(event, environment);
        if (target)
            setFlowName(*target->flow, target->data.body.name, center);
        return;
    }
    case FlowEventKind::deleteFlow: {
        const auto target = flowTarget<EmptyDataBody>(event, environment);
        // The board is removed from the project that flowTarget resolved.
        if (target)
            removeFlow(*target->project, target->flow, center);
        return;
    }
    case FlowEventKind::updateFlowsOrder:
        return reorderFlows(event, environment);
    case FlowEventKind::transferNodesToAnotherFlow:
    // Both transfer kinds share transferItems; the pushed board's lists decide what moves.
    case FlowEventKind::transferGroupsToAnotherFlow:
        return transferItems(event, environment);
    case FlowEventKind::swapFlowNode:
        return swapNode(event, environment);
    }
}

} // namespace Moxary
