/*
 * Replaces loaded flow items with pushed ones, and swaps board nodes between plain screen nodes
 * and variant-group nodes when the project's variant groups change. replaceFlowItems takes out the
 * pushed groups, the pushed connectors and every other connector touching a pushed node, then
 * removes and re-inserts the nodes, then the connectors, then the groups. It relies on the insert
 * and remove helpers of Flow+ModelUpdates, which post the list notifications.
 * refreshVariantGroupNodes asks substituteFor for each node's replacement, collects them all, and
 * only then calls substituteFlowNode, so no node list is edited while it is being walked.
 */
#include "Flow+ItemReplacement.h"
#include "Flow+ModelUpdates.h"
#include "FlowNotifications.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <algorithm>

namespace Moxary {

namespace {

using Quendle::Flow;
using Quendle::Identifier;

// Linear search, so connectorsAttached costs nodes times connectors.
bool contains(const std::vector<Identifier>& identifiers, const Identifier& identifier)
{
    return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
}

// Takes out only the first element whose identifier matches, skipping null entries; an absent list
// stays absent.
template <class T>
void removeFirstWithIdentifier(
    std::optional<std::vector<std::shared_ptr<T>>>& list, const T& element)
{
    if (!list)
        return;
    const auto found = std::find_if(list->begin(), list->end(),
        [&](const auto& held) { return held && held->identifier() == element.identifier(); });
    if (found != list->end())
        list->erase(found);
}

// Always passes true, so the permanent-removal notification goes out along with the plain removal.
void removeConnectorsPermanently(
    const Flow::Connectors& connectors, Flow& flow, NotificationCenter& center)
{
    removeFlowConnectors(connectors, flow, true, center);
}

// Null members are skipped; the member's identifier field is compared with the screen identifier.
bool groupHolds(const Quendle::VariantGroup& group, const Identifier& screenIdentifier)
{
    return std::any_of(group.screens.begin(), group.screens.end(),
        [&](const auto& member) { return member && member->identifier == screenIdentifier; });
}

// Builds flow-side screen copies in member order from the project's loaded screens, carrying each
// member's variant name. A member whose screen is not loaded is dropped, so the result can be
// shorter than the group; with no loaded screens at all it is empty.
std::vector<std::shared_ptr<Flow::Screen>> flowScreens(
    const Quendle::Project& project, const Quendle::VariantGroup& group)
{
    std::vector<std::shared_ptr<Flow::Screen>> screens;
    const auto& loaded = project.screensByIdentifier();
    if (!loaded)
        return screens;
    for (const auto& member : group.screens) {
        if (!member)
            continue;
        const auto found = loaded->find(member->identifier);
        if (found == loaded->end() || !found->second)
            continue;
        const auto& screen = *found->second;
        screens.push_back(std::make_shared<Flow::Screen>(
            screen.identifier(), screen.name(), screen.latestVersion(), member->variantName));
    }
    return screens;
}

// Gives the node that should stand in place of this one, or null to leave it alone. Replacements
// keep the old identifier and position. A screen node in a group becomes a variant-group node
// defaulting to that screen. A variant node whose group still fits is updated in place and
// returned itself. A variant node whose group no longer fits becomes a screen node for its default
// variant.
std::shared_ptr<Flow::Node> substituteFor(
    const Quendle::Project& project, const std::shared_ptr<Flow::Node>& node)
{
    const auto& groups = project.variantGroups();
    if (auto* screenNode = dynamic_cast<Flow::ScreenNode*>(node.get())) {
        if (!screenNode->screen() || !groups)
            return nullptr;
        const auto& screenIdentifier = screenNode->screen()->identifier();
        for (const auto& group : *groups) {
            // The first qualifying group wins. A group with one member does not count: a screen in
            // group {S} alone gets null and stays a screen node.
            if (group && group->screens.size() >= 2 && groupHolds(*group, screenIdentifier)) {
                auto variantGroup = std::make_shared<Flow::VariantGroup>(
                    group->identifier, group->name, flowScreens(project, *group));
                return std::make_shared<Flow::VariantGroupNode>(node->identifier(),
                    node->position(), std::move(variantGroup), screenIdentifier);
            }
        }
        return nullptr;
    }
    auto* variantNode = dynamic_cast<Flow::VariantGroupNode*>(node.get());
    if (!variantNode || !variantNode->variantGroup())
        return nullptr;
    const auto& own = variantNode->variantGroup();
    if (groups) {
        for (const auto& group : *groups) {
            // The group only still counts when it has the same identifier, at least two members,
            // and still holds the node's default variant. Otherwise the node falls through to
            // being demoted.
            if (group && group->identifier == own->identifier() && group->screens.size() >= 2
                && groupHolds(*group, variantNode->defaultVariantIdentifier())) {
                own->setName(group->name);
                own->setScreens(flowScreens(project, *group));
                return node;
            }
        }
    }
    // Demotion looks the default variant up in the node's own, unrefreshed screen list; if it is
    // missing there, the node is left as it is.
    if (!own->screens())
        return nullptr;
    for (const auto& screen : *own->screens()) {
        if (screen && screen->identifier() == variantNode->defaultVariantIdentifier())
            return std::make_shared<Flow::ScreenNode>(node->identifier(), node->position(), screen);
    }
    return nullptr;
}

} // namespace

// Null connectors and missing end points are skipped. A connector with both ends on the nodes is
// listed once.
Flow::Connectors connectorsAttached(
    const std::vector<Identifier>& nodeIdentifiers, const Flow::Connectors& connectors)
{
    Flow::Connectors attached;
    for (const auto& connector : connectors) {
        if (!connector)
            continue;
        const bool start = connector->startPoint()
            && contains(nodeIdentifiers, connector->startPoint()->nodeIdentifier());
        const bool end = connector->endPoint()
            && contains(nodeIdentifiers, connector->endPoint()->nodeIdentifier());
        if (start || end)
            attached.push_back(connector);
    }
    return attached;
}

void replaceFlowItems(const std::optional<Flow::Nodes>& nodes,
    const std::optional<Flow::Connectors>& connectors, const std::optional<Flow::Groups>& groups,
    Flow& flow, NotificationCenter& center)
{
    // Each group is removed and announced separately.
    if (groups) {
        for (const auto& group : *groups) {
            if (!group)
                continue;
            flow.modifyGroups([&](auto& list) { removeFirstWithIdentifier(list, *group); });
            ModelChangeNotification::post(center, FlowNotification::flowGroupsDidChange,
                ChangeType::remove, std::nullopt, childList(Flow::Groups { group }), &flow);
        }
    }
    if (connectors)
        removeConnectorsPermanently(*connectors, flow, center);
    if (nodes && flow.connectors()) {
        std::vector<Identifier> identifiers;
        for (const auto& node : *nodes) {
            if (node)
                identifiers.push_back(node->identifier());
        }
        removeConnectorsPermanently(
            connectorsAttached(identifiers, *flow.connectors()), flow, center);
    }
    // Removal comes before insertion so that no identifier is on the board twice; the pushed nodes
    // land at the end.
    if (nodes) {
        removeFlowNodes(*nodes, flow, true, center);
        insertFlowNodes(*nodes, flow, center);
    }
    if (connectors)
        insertFlowConnectors(*connectors, flow, true, center);
    if (groups)
        insertFlowGroups(*groups, flow, center);
}

void substituteFlowNode(
    const std::shared_ptr<Flow::Node>& substitute, Flow& flow, NotificationCenter& center)
{
    // The board's node with the substitute's identifier, or null when there is none.
    std::shared_ptr<Flow::Node> current;
    if (flow.nodes()) {
        const auto found
            = std::find_if(flow.nodes()->begin(), flow.nodes()->end(), [&](const auto& node) {
                  return node && node->identifier() == substitute->identifier();
              });
        if (found != flow.nodes()->end())
            current = *found;
    }
    // The removal is posted before the list changes. When no node was found, it carries an empty
    // child list.
    ModelChangeNotification::post(center, FlowNotification::flowDidRemoveNodesPermanently,
        ChangeType::remove, std::nullopt,
        current ? childList(Flow::Nodes { current }) : QVariant(QVariantList {}), &flow);
    // When substituteFor hands back the node itself, this erases and re-appends that same pointer,
    // moving it to the end.
    flow.modifyNodes([&](auto& list) {
        if (!list)
            return;
        if (current)
            list->erase(std::find(list->begin(), list->end(), current));
        list->push_back(substitute);
    });
    ModelChangeNotification::post(
        center, FlowNotification::nodeDidChange, { FlowKeyPath::nodeKind }, substitute.get());
}

void refreshVariantGroupNodes(Quendle::Project& project, NotificationCenter& center)
{
    if (!project.flows())
        return;
    // Copies the list of flow pointers, so notifications that change the project's flows do not
    // disturb this loop.
    const auto flows = *project.flows();
    for (const auto& flow : flows) {
        if (!flow || !flow->isFlowDetailFetched || !flow->nodes() || flow->nodes()->empty())
            continue;
        // The substitutes are gathered first because substituteFlowNode edits the node list that
        // this loop walks.
        Flow::Nodes substitutes;
        for (const auto& node : *flow->nodes()) {
            if (auto substitute = node ? substituteFor(project, node) : nullptr)
                substitutes.push_back(std::move(substitute));
        }
        for (const auto& substitute : substitutes)
            substituteFlowNode(substitute, *flow, center);
    }
}

} // namespace Moxary
