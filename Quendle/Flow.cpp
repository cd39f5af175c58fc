/*
 * Builds flow boards and keeps every element of their node, connector, group and dot lists
 * pointing back to the flow that holds them. The wiring calls shared_from_this, so it can only run
 * once the flow is owned by a shared_ptr. For that reason create and decode construct through
 * make_shared, using the private Passkey, before they store the lists. Each setter, and each
 * modify call in the header, rewires only the list it replaced.
 */
#include "Flow.h"

#include "Decoder.h"
#include "Dot.h"
#include "FlowConnector.h"
#include "FlowGroup.h"
#include "FlowNode.h"

namespace Quendle {

namespace {

// Skips an absent list and any null element, and calls setFlow on each of the rest. The element
// type therefore has to offer setFlow taking a shared_ptr<Flow>.
template <class List, class Self>
void pointBackTo(const std::optional<List> &list, const Self &self) {
  if (!list)
    return;
  for (const auto &element : *list) {
    if (element)
      element->setFlow(self);
  }
}

} // namespace

Flow::Flow(Passkey, Identifier identifier, std::string name)
    : m_identifier(std::move(identifier)), m_name(std::move(name)) {}

Flow::~Flow() = default;

std::shared_ptr<Flow> Flow::create(Identifier identifier, std::string name,
                                   std::optional<Nodes> nodes,
                                   std::optional<Connectors> connectors,
                                   std::optional<Groups> groups,
                                   std::optional<Dots> dots) {
  // The flow must be owned by a shared_ptr before the wire calls below, because shared_from_this
  // on an unowned object throws std::bad_weak_ptr.
  auto flow =
      std::make_shared<Flow>(Passkey{}, std::move(identifier), std::move(name));
  flow->m_nodes = std::move(nodes);
  flow->m_connectors = std::move(connectors);
  flow->m_groups = std::move(groups);
  flow->m_dots = std::move(dots);
  flow->wireNodes();
  flow->wireConnectors();
  flow->wireGroups();
  flow->wireDots();
  return flow;
}

std::shared_ptr<Flow> Flow::decode(const Decoder &decoder) {
  // A missing "_id" gives a local identifier, and a missing "name" gives an empty string. Neither
  // fails the board.
  auto identifier = decoder.decodeIfPresent<Identifier>("_id");
  auto name = decoder.decodeIfPresent<std::string>("name");
  auto flow = std::make_shared<Flow>(
      Passkey{}, identifier ? std::move(*identifier) : Identifier::local(),
      name.value_or(std::string{}));
  // These three lists are decoded before the node check, so a summary board still carries them.
  flow->m_connectors = decoder.decodeIfPresent<Connectors>("connectors");
  flow->m_groups = decoder.decodeIfPresent<Groups>("groups");
  flow->m_dots = decoder.decodeIfPresent<Dots>("dots");

  // A board listed without its node list is a summary; its lists stay unwired,
  // as they always have for such summaries.
  const auto nodes = decoder.nestedIfPresent("nodes");
  if (!nodes)
    return flow;
  // decodeList drops nodes of unknown kind and nodes whose own keys do not read, so m_nodes can be
  // shorter than the "nodes" array.
  flow->m_nodes = Node::decodeList(*nodes);
  flow->wireNodes();
  flow->wireConnectors();
  flow->wireGroups();
  flow->wireDots();
  return flow;
}

// Wiring runs after the move, so it reaches the new elements and not the ones that were replaced.
void Flow::setNodes(std::optional<Nodes> nodes) {
  m_nodes = std::move(nodes);
  wireNodes();
}

void Flow::setConnectors(std::optional<Connectors> connectors) {
  m_connectors = std::move(connectors);
  wireConnectors();
}

void Flow::setGroups(std::optional<Groups> groups) {
  m_groups = std::move(groups);
  wireGroups();
}

void Flow::setDots(std::optional<Dots> dots) {
  m_dots = std::move(dots);
  wireDots();
}

// Only valid on a flow already held by a shared_ptr, which holds for every flow made by create or
// decode.
void Flow::wireNodes() { pointBackTo(m_nodes, shared_from_this()); }

void Flow::wireConnectors() { pointBackTo(m_connectors, shared_from_this()); }

void Flow::wireGroups() { pointBackTo(m_groups, shared_from_this()); }

void Flow::wireDots() { pointBackTo(m_dots, shared_from_this()); }

} // namespace Quendle
