/*
 * Edits the references between screens, variant groups and flow boards, posting a change
 * notification for each edit. Variant group edits change the group's member list, the project's
 * group list and each project screen's back link set through link, keeping these in agreement.
 * Flow edits change a flow's node list or the node lists of its groups.
 */
#include "ScreenReferenceEdits.h"

#include "ScreenNotifications.h"

#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <QVariantList>

#include <algorithm>
#include <unordered_set>

namespace Moxary::ScreenReferenceEdits {

namespace {

// Observers receive model objects only as const void* inside a QVariant.
QVariant pointer(const void* object)
{
    return QVariant::fromValue(object);
}

template <class T> QVariant pointers(const std::vector<std::shared_ptr<T>>& objects)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(objects.size()));
    for (const auto& object : objects)
        list.append(pointer(object.get()));
    return list;
}

// Points the project's screens named by the members at `group` (or nowhere).
void link(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>& members,
    const std::shared_ptr<Quendle::VariantGroup>& group)
{
    // A project whose screen map is not loaded is left alone; members whose identifier is not in
    // the map are skipped.
    const auto& screens = project.screensByIdentifier();
    if (!screens)
        return;
    for (const auto& member : members) {
        const auto found = screens->find(member->identifier);
        if (found != screens->end())
            found->second->setVariantGroup(group);
    }
}

void postMembersChanged(NotificationCenter& center, const Quendle::VariantGroup& group)
{
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupDidChange,
        QStringList { ScreenKeyPath::variantGroupScreens }, &group);
}

} // namespace

bool qualifiesAsVariantGroup(const Quendle::VariantGroup& group)
{
    return group.screens.size() >= 2;
}

void removeVariantGroups(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroup>>& groups, NotificationCenter& center)
{
    for (const auto& group : groups) {
        std::optional<std::size_t> index;
        // The index is read inside the edit so the notification names the position the group had;
        // a group not in the list, or no list, posts nothing. Matching is by shared pointer, and
        // each group is looked up after earlier ones were erased, so its index is relative to the
        // shortened list.
        project.modifyVariantGroups([&](auto& list) {
            if (!list)
                return;
            const auto found = std::find(list->begin(), list->end(), group);
            if (found == list->end())
                return;
            index = static_cast<std::size_t>(found - list->begin());
            list->erase(found);
        });
        if (index) {
            ModelChangeNotification::post(center, VariantGroupNotification::variantGroupsDidChange,
                ChangeType::remove, static_cast<qint64>(*index), pointer(group.get()), &project);
        }
    }
}

void addVariantGroup(Quendle::Project& project, const std::shared_ptr<Quendle::VariantGroup>& group,
    NotificationCenter& center)
{
    std::size_t index = 0;
    // An unloaded list is created so a first group can be added; the new group's index is the old
    // size.
    project.modifyVariantGroups([&](auto& list) {
        if (!list)
            list.emplace();
        index = list->size();
        list->push_back(group);
    });
    // Screens are linked before the post, so observers already see them pointing at the group.
    link(project, group->screens, group);
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupsDidChange,
        ChangeType::insert, static_cast<qint64>(index), pointer(group.get()), &project);
}

void removeVariantGroupScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>& members,
    const std::shared_ptr<Quendle::VariantGroup>& group, NotificationCenter& center)
{
    // Members are matched by identifier, so the passed member objects need not be the ones the
    // group holds.
    std::erase_if(group->screens, [&](const auto& member) {
        return std::any_of(members.begin(), members.end(),
            [&](const auto& removed) { return removed->identifier == member->identifier; });
    });
    // A group left with fewer than two screens leaves the project's list before the members'
    // change is posted.
    if (!qualifiesAsVariantGroup(*group))
        removeVariantGroups(project, { group }, center);
    link(project, members, nullptr);
    postMembersChanged(center, *group);
}

void insertVariantGroupScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>& members,
    const std::shared_ptr<Quendle::VariantGroup>& group, std::size_t position, bool ordered,
    NotificationCenter& center)
{
    auto& listed = group->screens;
    if (ordered) {
        for (const auto& member : members) {
            // Each member goes before the first held member with a greater variantName, so equal
            // names land after existing ones. Example: held A, C and inserted B, C give A, B, C, C
            // with the new C last.
            const auto after = std::find_if(listed.begin(), listed.end(),
                [&](const auto& held) { return held->variantName > member->variantName; });
            listed.insert(after, member);
        }
    } else {
        // Without ordering the members go in as one block in the given order, at a position
        // clamped to the list's end.
        const std::size_t at = std::min(position, listed.size());
        listed.insert(
            listed.begin() + static_cast<std::ptrdiff_t>(at), members.begin(), members.end());
    }
    link(project, members, group);
    postMembersChanged(center, *group);
}

std::optional<Quendle::Identifier> shownScreenIdentifier(const Quendle::Flow::Node& node)
{
    if (!node.kind())
        return std::nullopt;
    switch (*node.kind()) {
    case Quendle::Flow::Node::Kind::screen:
        if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(&node);
            screenNode && screenNode->screen())
            return screenNode->screen()->identifier();
        return std::nullopt;
    case Quendle::Flow::Node::Kind::variantGroup:
        // A variant group node shows its default variant, so that identifier is the one reported.
        if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(&node))
            return groupNode->defaultVariantIdentifier();
        return std::nullopt;
    case Quendle::Flow::Node::Kind::label:
    case Quendle::Flow::Node::Kind::shape:
    case Quendle::Flow::Node::Kind::placeholder:
        return std::nullopt;
    }
    // Reached only for a kind value outside the listed cases.
    return std::nullopt;
}

void removeFlowNodes(Quendle::Flow& flow, const Quendle::Flow::Nodes& nodes, bool permanently,
    NotificationCenter& center)
{
    std::unordered_set<Quendle::Identifier> removed;
    for (const auto& node : nodes)
        removed.insert(node->identifier());
    // Nodes are removed by identifier, so any node with a listed identifier goes, not only these
    // objects.
    flow.modifyNodes([&](auto& list) {
        if (list)
            std::erase_if(
                *list, [&](const auto& node) { return removed.contains(node->identifier()); });
    });
    // The notification carries no index, only the removed nodes' addresses; a permanent removal
    // posts a second notification with the same payload.
    ModelChangeNotification::post(center, FlowNotification::flowNodesDidChange,
        ChangeType::remove, std::nullopt, pointers(nodes), &flow);
    if (permanently) {
        ModelChangeNotification::post(center, FlowNotification::flowDidRemoveNodesPermanently,
            ChangeType::remove, std::nullopt, pointers(nodes), &flow);
    }
}

void addFlowNodes(
    Quendle::Flow& flow, const Quendle::Flow::Nodes& nodes, NotificationCenter& center)
{
    flow.modifyNodes([&](auto& list) {
        if (!list)
            list.emplace();
        list->insert(list->end(), nodes.begin(), nodes.end());
    });
    ModelChangeNotification::post(center, FlowNotification::flowNodesDidChange,
        ChangeType::insert, std::nullopt, pointers(nodes), &flow);
}

std::vector<std::pair<Quendle::Identifier, std::shared_ptr<Quendle::Flow::Group>>>
removeNodeIdentifiersFromGroups(Quendle::Flow& flow,
    const std::vector<Quendle::Identifier>& identifiers, NotificationCenter& center)
{
    std::vector<std::pair<Quendle::Identifier, std::shared_ptr<Quendle::Flow::Group>>> pairs;
    const auto& groups = flow.groups();
    if (!groups)
        return pairs;
    std::vector<const Quendle::Flow::Group*> changed;
    // Each identifier is taken from the first group that lists it, and the search then moves on. A
    // group losing several identifiers is recorded once and posted once after all edits.
    for (const auto& identifier : identifiers) {
        for (const auto& group : *groups) {
            auto nodes = group->nodes();
            if (!nodes || std::find(nodes->begin(), nodes->end(), identifier) == nodes->end())
                continue;
            // std::erase drops every occurrence of the identifier within that group.
            std::erase(*nodes, identifier);
            group->setNodes(std::move(nodes));
            pairs.emplace_back(identifier, group);
            if (std::find(changed.begin(), changed.end(), group.get()) == changed.end())
                changed.push_back(group.get());
            break;
        }
    }
    for (const auto* group : changed) {
        ModelChangeNotification::post(center, FlowNotification::flowGroupDidChange,
            QStringList { ScreenKeyPath::flowGroupNodes }, group);
    }
    // Each pair records an identifier and the group it left, enough to put it back; a flow with no
    // groups gives an empty list.
    return pairs;
}

} // namespace Moxary::ScreenReferenceEdits
