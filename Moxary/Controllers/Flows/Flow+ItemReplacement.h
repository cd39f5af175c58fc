#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Flow.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Project;
}

namespace Moxary {

// Puts pushed nodes, connectors and groups in place of the loaded ones with their identifiers.
// They go to the end of their lists; connectors that touched a replaced node go unless they are
// pushed too. An absent list leaves that kind alone.
void replaceFlowItems(const std::optional<Quendle::Flow::Nodes>& nodes,
    const std::optional<Quendle::Flow::Connectors>& connectors,
    const std::optional<Quendle::Flow::Groups>& groups, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Brings the nodes of every fetched board in line with the project's variant groups: screens
// now in a group of two or more become variant-group nodes, variant-group nodes follow their
// group, and a node whose group is gone shows its default variant as a plain screen.
void refreshVariantGroupNodes(
    Quendle::Project& project, NotificationCenter& center = NotificationCenter::defaultCenter());

// Replaces the board's node with the substitute's identifier by the substitute, at the end of
// the list, announced as a permanent removal and a change of kind.
void substituteFlowNode(const std::shared_ptr<Quendle::Flow::Node>& substitute, Quendle::Flow& flow,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// The connectors with either end on one of the nodes, in list order.
Quendle::Flow::Connectors connectorsAttached(
    const std::vector<Quendle::Identifier>& nodeIdentifiers,
    const Quendle::Flow::Connectors& connectors);

} // namespace Moxary
