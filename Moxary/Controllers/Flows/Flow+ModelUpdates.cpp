/*
 * Edits a barrel's flow list and a flow's nodes, connectors and groups, pairing each edit with a
 * post on the given notification center. The model is changed through its modify and set calls.
 * List changes post insert, remove, update or reload with the affected children. Edits to one
 * element post nodeDidChange, connectorDidChange or flowGroupDidChange with key paths. The element
 * update functions first check by identifier that the element is still on the flow; if it is not,
 * they change nothing and post nothing. Removals go by identifier, taking out one element for each
 * element given.
 */
#include "Flow+ModelUpdates.h"
#include "FlowNotifications.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

using Quendle::Flow;
using Quendle::Identifier;

// Gives the first non-null element with the identifier, or end() when there is none.
template <class T>
auto findByIdentifier(std::vector<std::shared_ptr<T>>& list, const Identifier& identifier)
{
    return std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<T>& element) {
        return element && element->identifier() == identifier;
    });
}

// False when the list is absent.
template <class T>
bool holds(const std::optional<std::vector<std::shared_ptr<T>>>& list, const Identifier& identifier)
{
    return list && std::any_of(list->begin(), list->end(), [&](const std::shared_ptr<T>& element) {
        return element && element->identifier() == identifier;
    });
}

// Removes the first element with each given element's identifier: an identifier given k times
// takes out its first k elements. One pass, so that removing half a large board stays linear.
template <class T>
void removeEachByIdentifier(std::optional<std::vector<std::shared_ptr<T>>>& list,
    const std::vector<std::shared_ptr<T>>& removed)
{
    if (!list)
        return;
    // Counts how many times each identifier should still be removed.
    std::unordered_map<Identifier, std::size_t> pending;
    for (const auto& element : removed) {
        if (element)
            ++pending[element->identifier()];
    }
    // Example: list [A, B, A, A] and removed [A, A, B] give A:2 and B:1. The pass drops the first
    // A, then B, then the second A, and keeps the last A.
    std::erase_if(*list, [&](const std::shared_ptr<T>& element) {
        if (!element)
            return false;
        const auto found = pending.find(element->identifier());
        if (found == pending.end() || found->second == 0)
            return false;
        --found->second;
        return true;
    });
}

// Reorders the arguments for ModelChangeNotification::post; the index is absent unless given.
void postList(NotificationCenter& center, const QString& name, ChangeType type,
    const QVariant& child, const void* object, std::optional<qint64> index = std::nullopt)
{
    ModelChangeNotification::post(center, name, type, index, child, object);
}

// Posts nodeDidChange for the node with the given key paths, which are empty unless passed.
void postNode(NotificationCenter& center, const Flow::Node& node, const QStringList& keyPaths = {})
{
    ModelChangeNotification::post(center, FlowNotification::nodeDidChange, keyPaths, &node);
}

// Takes the identified elements out and puts them back as one block at `index` of what is left.
template <class T, class Modify>
PreviousPositions<T> moveByIdentifiers(std::vector<std::shared_ptr<T>> list,
    const std::vector<Identifier>& identifiers, qsizetype index, Modify&& store)
{
    // The list is taken by value and handed to store only once it is fully rearranged. Each moved
    // element keeps its index from the original list, taken before anything is erased. The block
    // follows the order of the identifiers; unknown and repeated identifiers are ignored.
    PreviousPositions<T> moved;
    for (const auto& identifier : identifiers) {
        const auto found = findByIdentifier(list, identifier);
        if (found == list.end())
            continue;
        // A repeated identifier finds the same element again and must not be moved twice.
        const bool already = std::any_of(
            moved.begin(), moved.end(), [&](const auto& entry) { return entry.first == *found; });
        if (!already)
            moved.emplace_back(*found, static_cast<qsizetype>(found - list.begin()));
    }
    for (const auto& [element, position] : moved)
        list.erase(std::find(list.begin(), list.end(), element));
    // Callers pass places from the list they show; anything else lands at the nearest end.
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list.size()));
    std::vector<std::shared_ptr<T>> block;
    for (const auto& entry : moved)
        block.push_back(entry.first);
    // Example: [a, b, c, d] with identifiers [c, a] and index 1 gives moved = [(c, 2), (a, 0)] and
    // leaves [b, d]. Inserting the block at 1 yields [b, c, a, d].
    list.insert(list.begin() + at, block.begin(), block.end());
    store(std::move(list));
    return moved;
}

} // namespace

// Does nothing when the barrel's flow list is absent; this never creates one. The index is clamped
// to the list: with 3 flows, index 7 becomes 3 and -1 becomes 0. An absent index appends.
void insertFlow(Quendle::Barrel& barrel, const std::shared_ptr<Flow>& flow,
    std::optional<qsizetype> index, NotificationCenter& center)
{
    if (!barrel.flows() || !flow)
        return;
    barrel.modifyFlows([&](auto& flows) {
        const auto count = static_cast<qsizetype>(flows->size());
        const qsizetype at = index ? std::clamp<qsizetype>(*index, 0, count) : count;
        flows->insert(flows->begin() + at, flow);
    });
    ModelChangeNotification::post(
        center, FlowNotification::flowsDidChange, QStringList {}, &barrel);
}

// Compares by pointer and removes the first occurrence. Nothing is posted when the flow is not in
// the barrel.
void removeFlow(
    Quendle::Barrel& barrel, const std::shared_ptr<Flow>& flow, NotificationCenter& center)
{
    const auto& flows = barrel.flows();
    if (!flows || std::find(flows->begin(), flows->end(), flow) == flows->end())
        return;
    barrel.modifyFlows(
        [&](auto& list) { list->erase(std::find(list->begin(), list->end(), flow)); });
    ModelChangeNotification::post(
        center, FlowNotification::flowsDidChange, QStringList {}, &barrel);
}

// Each returned pair gives a moved flow and its index before the move. An absent flow list returns
// nothing and posts nothing.
PreviousPositions<Flow> moveFlows(Quendle::Barrel& barrel,
    const std::vector<Identifier>& identifiers, qsizetype index, NotificationCenter& center)
{
    if (!barrel.flows())
        return {};
    auto moved = moveByIdentifiers(*barrel.flows(), identifiers, index,
        [&](std::vector<std::shared_ptr<Flow>> list) { barrel.setFlows(std::move(list)); });
    ModelChangeNotification::post(
        center, FlowNotification::flowsDidChange, QStringList {}, &barrel);
    return moved;
}

void setFlowName(Flow& flow, std::string name, NotificationCenter& center)
{
    flow.setName(std::move(name));
    ModelChangeNotification::post(
        center, FlowNotification::flowDidChange, { FlowKeyPath::name }, &flow);
}

// Creates the node list if it is absent and appends the nodes as given. The insert is always
// posted.
void insertFlowNodes(const Flow::Nodes& nodes, Flow& flow, NotificationCenter& center)
{
    flow.modifyNodes([&](auto& list) {
        if (!list)
            list.emplace();
        list->insert(list->end(), nodes.begin(), nodes.end());
    });
    postList(
        center, FlowNotification::flowNodesDidChange, ChangeType::insert, childList(nodes), &flow);
}

// The remove notification carries every node given, including any that were not on the flow.
// Passing permanently adds a second notification.
void removeFlowNodes(
    const Flow::Nodes& nodes, Flow& flow, bool permanently, NotificationCenter& center)
{
    flow.modifyNodes([&](auto& list) { removeEachByIdentifier(list, nodes); });
    postList(
        center, FlowNotification::flowNodesDidChange, ChangeType::remove, childList(nodes), &flow);
    if (permanently)
        postList(center, FlowNotification::flowDidRemoveNodesPermanently, ChangeType::remove,
            childList(nodes), &flow);
}

// The replacement takes the old node's place in the list, so the order is kept. Nothing happens
// when the old node is not on the flow or the replacement is null.
void replaceFlowNode(const Flow::Node& old, const std::shared_ptr<Flow::Node>& replacement,
    Flow& flow, bool notify, NotificationCenter& center)
{
    if (!holds(flow.nodes(), old.identifier()) || !replacement)
        return;
    // The holds check above guarantees that the list exists and the lookup finds the node.
    flow.modifyNodes([&](auto& list) { *findByIdentifier(*list, old.identifier()) = replacement; });
    if (notify)
        postList(center, FlowNotification::flowNodesDidChange, ChangeType::reload,
            childList(Flow::Nodes { replacement }), &flow);
}

void moveFlowNodes(const Flow::Nodes& nodes, const FlowNodePositions& positions,
    const FlowConnectorPaths& connectorPathPoints, Flow& flow, NotificationCenter& center)
{
    if (!flow.nodes())
        return;
    // A set of identifiers keeps each membership check constant-time on large boards.
    std::unordered_set<Identifier> onBoard;
    onBoard.reserve(flow.nodes()->size());
    for (const auto& node : *flow.nodes()) {
        if (node)
            onBoard.insert(node->identifier());
    }
    const bool anyOnBoard = std::any_of(nodes.begin(), nodes.end(),
        [&](const auto& node) { return node && onBoard.contains(node->identifier()); });
    // Nothing moves, and nothing is posted, unless at least one given node is on the board.
    if (!anyOnBoard)
        return;
    // A later point for the same node wins.
    std::unordered_map<Identifier, Quendle::Point> pointByIdentifier;
    pointByIdentifier.reserve(positions.size());
    for (const auto& [identifier, point] : positions)
        pointByIdentifier.insert_or_assign(identifier, point);
    // Every board node with an entry in positions is moved, whether or not it is among the given
    // nodes.
    flow.modifyNodes([&](auto& list) {
        for (const auto& node : *list) {
            if (!node)
                continue;
            if (const auto found = pointByIdentifier.find(node->identifier());
                found != pointByIdentifier.end())
                node->setPosition(found->second);
        }
    });
    // The update carries the whole node list, not just the moved nodes.
    postList(center, FlowNotification::flowNodesDidChange, ChangeType::update,
        childList(*flow.nodes()), &flow);
    if (connectorPathPoints.empty())
        return;
    Flow::Connectors connectors;
    // The connectors are not checked against the flow; each non-null one takes its points.
    for (const auto& [connector, points] : connectorPathPoints) {
        if (!connector)
            continue;
        connector->setPathPoints(points);
        connectors.push_back(connector);
    }
    postList(center, FlowNotification::flowConnectorsDidChange, ChangeType::update,
        childList(connectors), &flow);
}

// A variant node changes its default only when an identifier is given. A label changes its text
// only when text is given, but its width is always set, so an absent width clears it. Other node
// kinds change nothing, yet are still announced when notify is set.
void applyFlowNodeUpdate(Flow::Node& node,
    const std::optional<Identifier>& defaultVariantIdentifier,
    const std::optional<std::string>& text, std::optional<double> width, Flow& flow, bool notify,
    NotificationCenter& center)
{
    if (!holds(flow.nodes(), node.identifier()))
        return;
    if (auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(&node)) {
        if (defaultVariantIdentifier)
            variantNode->setDefaultVariantIdentifier(*defaultVariantIdentifier);
    } else if (auto* label = dynamic_cast<Flow::LabelNode*>(&node)) {
        if (text)
            label->setText(*text);
        label->setWidth(width);
    }
    if (notify)
        postNode(center, node);
}

// Each property is applied only when a value is given; a null color leaves the color as it is.
void applyFlowShapeNodeUpdate(Flow::ShapeNode& node, const std::optional<std::string>& text,
    const std::optional<Quendle::Size>& size, const std::shared_ptr<Quendle::Color>& color,
    std::optional<Flow::ShapeNode::ShapeKind> shapeKind, std::optional<bool> hasFlexibleHeight,
    Flow& flow, bool notify, NotificationCenter& center)
{
    if (!holds(flow.nodes(), node.identifier()))
        return;
    if (text)
        node.setText(*text);
    if (size)
        node.setSize(*size);
    if (color)
        node.setColor(color);
    if (shapeKind)
        node.setShapeKind(shapeKind);
    if (hasFlexibleHeight)
        node.setHasFlexibleHeight(*hasFlexibleHeight);
    if (notify)
        postNode(center, node);
}

// As with shape nodes, only the given properties change.
void applyFlowPlaceholderNodeUpdate(Flow::PlaceholderNode& node,
    const std::optional<std::string>& text,
    std::optional<Flow::PlaceholderNode::PlaceholderKind> placeholderKind,
    const std::optional<Quendle::Size>& size,
    std::optional<Flow::PlaceholderNode::Template> templateKind, Flow& flow, bool notify,
    NotificationCenter& center)
{
    if (!holds(flow.nodes(), node.identifier()))
        return;
    if (text)
        node.setText(*text);
    if (placeholderKind)
        node.setPlaceholderKind(placeholderKind);
    if (size)
        node.setSize(*size);
    if (templateKind)
        node.setTemplateKind(templateKind);
    if (notify)
        postNode(center, node);
}

namespace {

// Finds the screen nodes showing the screen and the variant-group nodes with it as a member,
// applies the change, and posts one nodeDidChange per node under keyPath. Within a variant group,
// only the first matching member is changed.
template <class Apply>
void updateFlowScreens(const Identifier& screenIdentifier, Flow& flow, const QString& keyPath,
    NotificationCenter& center, Apply&& apply)
{
    if (!flow.nodes())
        return;
    // The list is copied: observers may change the board while they are told.
    const Flow::Nodes nodes = *flow.nodes();
    for (const auto& node : nodes) {
        if (auto* screenNode = dynamic_cast<Flow::ScreenNode*>(node.get())) {
            if (screenNode->screen() && screenNode->screen()->identifier() == screenIdentifier) {
                apply(*screenNode->screen());
                postNode(center, *node, { keyPath });
            }
        } else if (auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(node.get())) {
            const auto& group = variantNode->variantGroup();
            if (!group || !group->screens())
                continue;
            for (const auto& screen : *group->screens()) {
                if (screen && screen->identifier() == screenIdentifier) {
                    apply(*screen);
                    postNode(center, *node, { keyPath });
                    break;
                }
            }
        }
    }
}

} // namespace

// An absent name is passed through to every matching screen.
void updateFlowScreenName(const Identifier& screenIdentifier,
    const std::optional<std::string>& name, Flow& flow, NotificationCenter& center)
{
    updateFlowScreens(screenIdentifier, flow, FlowKeyPath::screenName, center,
        [&](Flow::Screen& screen) { screen.setName(name); });
}

void updateFlowScreenLatestVersion(const Identifier& screenIdentifier,
    const std::shared_ptr<Quendle::Version>& latestVersion, Flow& flow, NotificationCenter& center)
{
    updateFlowScreens(screenIdentifier, flow, FlowKeyPath::screenLatestVersion, center,
        [&](Flow::Screen& screen) { screen.setLatestVersion(latestVersion); });
}

// Creates the connector list if it is absent. Unlike node insertion, the post here depends on
// notify.
void insertFlowConnectors(
    const Flow::Connectors& connectors, Flow& flow, bool notify, NotificationCenter& center)
{
    flow.modifyConnectors([&](auto& list) {
        if (!list)
            list.emplace();
        list->insert(list->end(), connectors.begin(), connectors.end());
    });
    if (notify)
        postList(center, FlowNotification::flowConnectorsDidChange, ChangeType::insert,
            childList(connectors), &flow);
}

// The remove is always posted, with every connector given. Passing permanently adds the
// permanent-removal notification.
void removeFlowConnectors(
    const Flow::Connectors& connectors, Flow& flow, bool permanently, NotificationCenter& center)
{
    flow.modifyConnectors([&](auto& list) { removeEachByIdentifier(list, connectors); });
    postList(center, FlowNotification::flowConnectorsDidChange, ChangeType::remove,
        childList(connectors), &flow);
    if (permanently)
        postList(center, FlowNotification::flowDidRemoveConnectorsPermanently, ChangeType::remove,
            childList(connectors), &flow);
}

// Every property is overwritten, absent and null values included, so callers must pass the current
// values of anything that should stay. Nothing happens when the connector is not on the flow.
void applyFlowConnectorUpdate(Flow::Connector& connector, std::optional<Flow::Connector::Kind> kind,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Flow::Connector::Point>& startPoint,
    const std::shared_ptr<Flow::Connector::Point>& endPoint,
    const std::shared_ptr<Flow::Connector::Label>& label,
    const std::optional<std::vector<Quendle::Point>>& pathPoints, Flow& flow, bool notify,
    NotificationCenter& center)
{
    if (!holds(flow.connectors(), connector.identifier()))
        return;
    connector.setKind(kind);
    connector.setColor(color);
    connector.setStartPoint(startPoint);
    connector.setEndPoint(endPoint);
    connector.setLabel(label);
    connector.setPathPoints(pathPoints);
    if (notify)
        ModelChangeNotification::post(
            center, FlowNotification::connectorDidChange, QStringList {}, &connector);
}

// Only the label changes, and a null label clears it.
void applyFlowConnectorLabel(Flow::Connector& connector,
    const std::shared_ptr<Flow::Connector::Label>& label, Flow& flow, bool notify,
    NotificationCenter& center)
{
    if (!holds(flow.connectors(), connector.identifier()))
        return;
    connector.setLabel(label);
    if (notify)
        ModelChangeNotification::post(
            center, FlowNotification::connectorDidChange, QStringList {}, &connector);
}

// Creates the group list if it is absent, appends, and always posts the insert.
void insertFlowGroups(const Flow::Groups& groups, Flow& flow, NotificationCenter& center)
{
    flow.modifyGroups([&](auto& list) {
        if (!list)
            list.emplace();
        list->insert(list->end(), groups.begin(), groups.end());
    });
    postList(center, FlowNotification::flowGroupsDidChange, ChangeType::insert, childList(groups),
        &flow);
}

// The remove is posted whether or not a group was actually taken out.
void removeFlowGroup(
    const std::shared_ptr<Flow::Group>& group, Flow& flow, NotificationCenter& center)
{
    if (group)
        flow.modifyGroups(
            [&](auto& list) { removeEachByIdentifier(list, Flow::Groups { group }); });
    postList(center, FlowNotification::flowGroupsDidChange, ChangeType::remove,
        childList(Flow::Groups { group }), &flow);
}

// A group with an absent or empty node list counts as empty. All such groups are removed by
// pointer and announced in one notification; none found means no post.
void removeEmptyFlowGroups(Flow& flow, NotificationCenter& center)
{
    if (!flow.groups())
        return;
    Flow::Groups removed;
    for (const auto& group : *flow.groups()) {
        if (group && (!group->nodes() || group->nodes()->empty()))
            removed.push_back(group);
    }
    if (removed.empty())
        return;
    flow.modifyGroups([&](auto& list) {
        std::erase_if(*list, [&](const auto& group) {
            return std::find(removed.begin(), removed.end(), group) != removed.end();
        });
    });
    postList(center, FlowNotification::flowGroupsDidChange, ChangeType::remove, childList(removed),
        &flow);
}

// By now the stored list holds every group again, so size minus the moved count is the length the
// block was inserted into. Clamping the index against it reproduces where the block landed: with 5
// groups, 2 moved and index 9, remaining is 3 and the destination is 3.
PreviousPositions<Flow::Group> moveFlowGroups(const std::vector<Identifier>& identifiers,
    qsizetype index, Flow& flow, NotificationCenter& center)
{
    if (!flow.groups())
        return {};
    auto moved = moveByIdentifiers(*flow.groups(), identifiers, index,
        [&](Flow::Groups list) { flow.setGroups(std::move(list)); });
    const auto remaining = static_cast<qsizetype>(flow.groups()->size() - moved.size());
    const qsizetype destination = std::clamp<qsizetype>(index, 0, remaining);
    Flow::Groups groups;
    for (const auto& entry : moved)
        groups.push_back(entry.first);
    postList(center, FlowNotification::flowGroupsDidChange, ChangeType::update, childList(groups),
        &flow, destination);
    return moved;
}

// Builds the user info directly, with the key path, the child list and an unspecified source. The
// object is the flow pointer, which may be null, and the post goes out even when groups is empty.
void postFlowGroupChange(const Flow* flow, const Flow::Groups& groups, const QString& keyPath,
    NotificationCenter& center)
{
    QVariantHash userInfo;
    userInfo.insert(QLatin1String(ModelChangeNotification::keyPathsKey), QStringList { keyPath });
    userInfo.insert(QLatin1String(ModelChangeNotification::childKey), childList(groups));
    userInfo.insert(QLatin1String(ModelChangeNotification::sourceKey),
        static_cast<int>(ChangeSource::unspecified));
    center.post(FlowNotification::flowGroupDidChange, flow, userInfo);
}

// The group must not be null. The notification's object is whatever the group's flow() gives,
// which can be null.
void setFlowGroupName(
    const std::shared_ptr<Flow::Group>& group, std::string name, NotificationCenter& center)
{
    group->setName(std::move(name));
    postFlowGroupChange(group->flow().get(), { group }, FlowKeyPath::groupName, center);
}

void setFlowGroupColor(const std::shared_ptr<Flow::Group>& group,
    std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
{
    group->setColor(std::move(color));
    postFlowGroupChange(group->flow().get(), { group }, FlowKeyPath::groupColor, center);
}

// Appends the identifiers to the group's node list, without checking for repeats, only when that
// list exists; an absent list stays absent. An unknown group identifier changes nothing and posts
// nothing.
void addNodeIdentifiers(const std::vector<Identifier>& nodeIdentifiers,
    const Identifier& groupIdentifier, Flow& flow, NotificationCenter& center)
{
    if (!flow.groups())
        return;
    auto groups = *flow.groups();
    const auto found = findByIdentifier(groups, groupIdentifier);
    if (found == groups.end())
        return;
    const auto group = *found;
    if (auto members = group->nodes()) {
        members->insert(members->end(), nodeIdentifiers.begin(), nodeIdentifiers.end());
        group->setNodes(std::move(members));
    }
    flow.setGroups(std::move(groups));
    postFlowGroupChange(&flow, { group }, FlowKeyPath::groupNodes, center);
}

// For each identifier, only the first group holding it is edited, and every occurrence of the
// identifier there is erased. The result pairs each identifier that was found with its group, in
// input order. A group can appear more than once in the notification, which is posted even when
// nothing was touched.
std::vector<std::pair<Identifier, std::shared_ptr<Flow::Group>>>
removeNodeIdentifiersFromFlowGroups(
    const std::vector<Identifier>& nodeIdentifiers, Flow& flow, NotificationCenter& center)
{
    std::vector<std::pair<Identifier, std::shared_ptr<Flow::Group>>> left;
    if (!flow.groups())
        return left;
    Flow::Groups touched;
    for (const auto& identifier : nodeIdentifiers) {
        for (const auto& group : *flow.groups()) {
            if (!group || !group->nodes())
                continue;
            auto members = *group->nodes();
            if (std::find(members.begin(), members.end(), identifier) == members.end())
                continue;
            std::erase(members, identifier);
            group->setNodes(std::move(members));
            left.emplace_back(identifier, group);
            touched.push_back(group);
            break;
        }
    }
    postFlowGroupChange(&flow, touched, FlowKeyPath::groupNodes, center);
    return left;
}

} // namespace Moxary
