#pragma once

#include <Quendle/Flow.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// Which side of the shown screen a column of flow links sits on.
enum class FlowLinksLocation { left, right };

// One tab of a flow-links column: a connector of a flow that joins a node showing the screen to
// another node.
struct FlowLinkTarget
{
    std::shared_ptr<Quendle::Flow::Connector> connector;
    // The node at the other end.
    std::shared_ptr<Quendle::Flow::Node> node;
};

namespace FlowLinkTargets {

// The screen a node shows: a screen node's screen, a variant group node's default variant; none
// for every other kind.
std::optional<Quendle::Identifier> shownScreen(const Quendle::Flow::Node& node);

// The tabs of one column for a flow, in the order of connectors, then nodes. A node showing the
// screen and the node at the connector's other end both need a board position; other nodes lying
// to the left (smaller x) go to the left column, the rest (the same x too) to the right one. A flow
// without its nodes or connectors gives none.
std::vector<FlowLinkTarget> targets(
    const Quendle::Flow& flow, const Quendle::Identifier& screen, FlowLinksLocation location);

// Whether the tab's glyph ends in an arrow: the connector runs from the other node into the
// screen's and ends in an arrow.
bool pointsAtScreen(const Quendle::Flow::Connector& connector, const Quendle::Flow::Node& other);

} // namespace FlowLinkTargets

} // namespace Moxary
