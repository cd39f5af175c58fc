#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Flow.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Quendle {
class Project;
class VariantGroup;
class VariantGroupScreen;
} // namespace Quendle

namespace Moxary::ScreenReferenceEdits {

// The variant groups and flow boards that refer to screens, changed as screens come and go. Each
// edit announces itself; groups and nodes are found by identity, members by identifier.

// A group needs two members to stay a variant group.
bool qualifiesAsVariantGroup(const Quendle::VariantGroup& group);

void removeVariantGroups(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroup>>& groups, NotificationCenter& center);
// Appends the group (making the list when there is none) and links its screens to it.
void addVariantGroup(Quendle::Project& project, const std::shared_ptr<Quendle::VariantGroup>& group,
    NotificationCenter& center);
// Takes the members out and unlinks their screens; a group left with fewer than two members
// leaves the project.
void removeVariantGroupScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>& members,
    const std::shared_ptr<Quendle::VariantGroup>& group, NotificationCenter& center);
// At `position` (clamped), or, when ordered, each before the first member with a greater variant
// name; links the matching screens to the group.
void insertVariantGroupScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>& members,
    const std::shared_ptr<Quendle::VariantGroup>& group, std::size_t position, bool ordered,
    NotificationCenter& center);

// The screen a flow node shows: a screen node's screen, a variant-group node's default screen.
std::optional<Quendle::Identifier> shownScreenIdentifier(const Quendle::Flow::Node& node);

void removeFlowNodes(Quendle::Flow& flow, const Quendle::Flow::Nodes& nodes, bool permanently,
    NotificationCenter& center);
void addFlowNodes(
    Quendle::Flow& flow, const Quendle::Flow::Nodes& nodes, NotificationCenter& center);
// Each identifier leaves the first group that lists it (every occurrence there); the pairs come
// back in that order.
std::vector<std::pair<Quendle::Identifier, std::shared_ptr<Quendle::Flow::Group>>>
removeNodeIdentifiersFromGroups(Quendle::Flow& flow,
    const std::vector<Quendle::Identifier>& identifiers, NotificationCenter& center);

} // namespace Moxary::ScreenReferenceEdits
