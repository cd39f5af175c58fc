/*
 * Finds, for one screen, the connectors on a flow board that join a node showing that screen to
 * some other node. It sorts each one into the left or right column by the other node's x position.
 * shownScreen decides which nodes count as the screen, targets pairs each matching connector end
 * with its opposite node, and pointsAtScreen tells the tab whether the connector arrives at the
 * screen.
 */
#include "FlowLinkTargets.h"

#include <Quendle/FlowConnector.h>
#include <Quendle/FlowNode.h>

namespace Moxary::FlowLinkTargets {

std::optional<Quendle::Identifier> shownScreen(const Quendle::Flow::Node& node)
{
    // A screen node whose screen is not loaded shows nothing and matches no screen.
    if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(&node))
        return screenNode->screen() ? std::optional(screenNode->screen()->identifier()) : std::nullopt;
    if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(&node))
        return groupNode->defaultVariantIdentifier();
    return std::nullopt;
}

std::vector<FlowLinkTarget> targets(
    const Quendle::Flow& flow, const Quendle::Identifier& screen, FlowLinksLocation location)
{
    std::vector<FlowLinkTarget> result;
    const auto& nodes = flow.nodes();
    const auto& connectors = flow.connectors();
    if (!nodes || !connectors)
        return result;
    // Every connector is tried against every node showing the screen. A connector joining two such
    // nodes therefore yields two targets, one in each column unless both nodes share an x.
    for (const auto& connector : *connectors) {
        if (!connector || !connector->startPoint() || !connector->endPoint())
            continue;
        const auto& start = connector->startPoint()->nodeIdentifier();
        const auto& end = connector->endPoint()->nodeIdentifier();
        for (const auto& node : *nodes) {
            if (!node || shownScreen(*node) != screen)
                continue;
            std::optional<Quendle::Identifier> otherIdentifier;
            // A connector that starts and ends at the same node takes the start branch, so its
            // other end is that node itself.
            if (node->identifier() == start)
                otherIdentifier = end;
            else if (node->identifier() == end)
                otherIdentifier = start;
            else
                continue;
            std::shared_ptr<Quendle::Flow::Node> other;
            // A linear search by identifier; a connector whose other end names no node in the flow
            // is skipped.
            for (const auto& candidate : *nodes) {
                if (candidate && candidate->identifier() == *otherIdentifier) {
                    other = candidate;
                    break;
                }
            }
            if (!other || !node->position() || !other->position())
                continue;
            // Example: the screen's node at x 400 and the other at x 120 gives otherIsLeft true,
            // so the target goes to the left column only. At an equal x it goes to the right.
            const bool otherIsLeft = node->position()->x > other->position()->x;
            if (otherIsLeft == (location == FlowLinksLocation::left))
                result.push_back({ connector, other });
        }
    }
    return result;
}

bool pointsAtScreen(const Quendle::Flow::Connector& connector, const Quendle::Flow::Node& other)
{
    // Only the start identifier and the end style are checked. The caller passes the node at the
    // connector's other end, so a start at that node means the connector runs into the screen's
    // node.
    return connector.startPoint() && connector.endPoint()
        && connector.startPoint()->nodeIdentifier() == other.identifier()
        && connector.endPoint()->style() == Quendle::Flow::Connector::Point::Style::arrow;
}

} // namespace Moxary::FlowLinkTargets
