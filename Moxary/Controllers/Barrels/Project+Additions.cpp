/*
 * Helpers over a loaded project's screens and section tree. One builds ordered child lists and a
 * root list from each section's parent link. Others walk those lists or the parent links, guarding
 * against cycles with a visited set or a level bound. The rest resolve a destination to a screen,
 * decide whether a screen appears on its own or through its variant group, and build flow nodes.
 */
#include "Project+Additions.h"

#include <Quendle/Destination.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

// Sections with an order come first, by order; the service sends an order for every section, so
// those without one keep their relative place at the end.
void sortSections(std::vector<std::shared_ptr<Quendle::Section>>& sections)
{
    // For example, orders {2, none, 1} sort to 1, 2, none. Two unordered sections compare equal,
    // so stable_sort keeps them in input order.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        if (a->order && b->order)
            return *a->order < *b->order;
        return a->order.has_value() && !b->order.has_value();
    });
}

std::vector<Quendle::Identifier> identifiers(
    const std::vector<std::shared_ptr<Quendle::Section>>& sections)
{
    std::vector<Quendle::Identifier> result;
    result.reserve(sections.size());
    for (const auto& section : sections)
        result.push_back(section->identifier);
    return result;
}

void flatten(const std::vector<Quendle::Identifier>& identifiers,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Section>>& sections,
    std::unordered_set<Quendle::Identifier>& visited,
    std::vector<std::shared_ptr<Quendle::Section>>& result)
{
    for (const auto& identifier : identifiers) {
        const auto it = sections.find(identifier);
        // A section is emitted only the first time its identifier is met, so a cycle, or a section
        // listed under two parents, appears once, at its first place. Identifiers with no section
        // are skipped.
        if (it == sections.end() || !visited.insert(identifier).second)
            continue;
        result.push_back(it->second);
        // Children follow directly after their parent, depth first.
        if (it->second->sectionIdentifiers)
            flatten(*it->second->sectionIdentifiers, sections, visited, result);
    }
}

} // namespace

std::shared_ptr<Quendle::Screen> screen(
    const Quendle::Project& project, const Quendle::Destination& destination)
{
    const auto& screens = project.screensByIdentifier();
    // Returns nothing when the destination has no kind, when the project has no screen table, or
    // (below) when the kind is not a screen.
    if (!destination.kind || !screens)
        return nullptr;
    const auto* target = std::get_if<Quendle::Destination::Screen>(&*destination.kind);
    if (!target)
        return nullptr;
    for (const auto& [identifier, candidate] : *screens) {
        // With a source identifier, only that field is compared; otherwise the name is. The first
        // match in the table's iteration order wins.
        if (target->sourceIdentifier ? candidate->sourceIdentifier() == target->sourceIdentifier
                                     : candidate->name() == target->name)
            return candidate;
    }
    return nullptr;
}

void rebuildSectionTree(Quendle::Project& project)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!sections)
        return;
    std::vector<std::shared_ptr<Quendle::Section>> roots;
    std::unordered_map<Quendle::Identifier, std::vector<std::shared_ptr<Quendle::Section>>> children;
    // One pass splits the sections into roots and per-parent buckets. The table's order does not
    // matter, because every list is sorted afterwards.
    for (const auto& [identifier, section] : *sections) {
        if (section->parentSectionIdentifier)
            children[*section->parentSectionIdentifier].push_back(section);
        else
            roots.push_back(section);
    }
    sortSections(roots);
    project.rootSectionIdentifiers = identifiers(roots);
    for (auto& [parentIdentifier, list] : children) {
        const auto parent = sections->find(parentIdentifier);
        // Children whose parent is missing from the table are dropped here. They end up neither
        // among the roots nor under any parent.
        if (parent == sections->end())
            continue;
        sortSections(list);
        parent->second->sectionIdentifiers = identifiers(list);
    }
}

std::vector<std::pair<std::shared_ptr<Quendle::Section>, int>> sectionsWithDepth(
    const Quendle::Project& project)
{
    std::vector<std::pair<std::shared_ptr<Quendle::Section>, int>> result;
    const auto& sections = project.sectionsByIdentifier();
    // Returns an empty list when there is no section table or the tree has not been built yet.
    if (!sections || !project.rootSectionIdentifiers)
        return result;
    for (const auto& section : flattenedSections(*project.rootSectionIdentifiers, *sections))
        result.emplace_back(section, sectionDepth(project, *section));
    return result;
}

int sectionDepth(const Quendle::Project& project, const Quendle::Section& section)
{
    const auto& sections = project.sectionsByIdentifier();
    // The start is seeded as visited, so a loop back to it ends the walk.
    std::unordered_set<Quendle::Identifier> visited { section.identifier };
    int depth = 0;
    auto parent = section.parentSectionIdentifier;
    while (parent) {
        // Each parent link followed counts, even one leading to a missing or already-seen section.
        // A root is 0, its child 1, and a grandchild 2.
        ++depth;
        if (!sections || !visited.insert(*parent).second)
            break;
        const auto it = sections->find(*parent);
        if (it == sections->end())
            break;
        parent = it->second->parentSectionIdentifier;
    }
    return depth;
}

int childDepth(const Quendle::Project& project, const Quendle::Section& section, int level)
{
    if (sectionDepth(project, section) > 2)
        return level;
    if (!section.sectionIdentifiers || section.sectionIdentifiers->empty())
        return level;
    // Bounds the recursion too, so a cycle of child lists ends here.
    if (level > 1)
        return 0;
    const auto& sections = project.sectionsByIdentifier();
    int result = 0;
    // For example, a root whose children are all leaves, called with level 0, returns 1, because
    // each leaf child returns its level, 1.
    for (const auto& identifier : *section.sectionIdentifiers) {
        int value = level + 1;
        if (sections) {
            // A child identifier with no section still counts as one level deeper.
            const auto it = sections->find(identifier);
            if (it != sections->end())
                value = childDepth(project, *it->second, level + 1);
        }
        result = std::max(result, value);
        // Stops scanning the remaining siblings once level plus result reaches 2.
        if (level + result >= 2)
            break;
    }
    return result;
}

std::vector<std::shared_ptr<Quendle::Section>> flattenedSections(
    const std::vector<Quendle::Identifier>& identifiers,
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Section>>& sections)
{
    std::vector<std::shared_ptr<Quendle::Section>> result;
    std::unordered_set<Quendle::Identifier> visited;
    flatten(identifiers, sections, visited, result);
    return result;
}

bool isFullyContained(const Quendle::VariantGroup& group,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    std::unordered_set<Quendle::Identifier> present;
    for (const auto& screen : screens)
        present.insert(screen->identifier());
    // Returns true for a group with no screens. Membership is by identifier, so the order and any
    // extra screens in the list do not matter.
    return std::all_of(group.screens.begin(), group.screens.end(),
        [&](const auto& member) { return present.contains(member->identifier); });
}

std::optional<DashboardItem> dashboardItem(const Quendle::Screen& screen,
    const std::vector<std::shared_ptr<Quendle::VariantGroup>>& variantGroups,
    std::vector<std::shared_ptr<Quendle::VariantGroup>>& emittedGroups)
{
    const auto& group = screen.variantGroup();
    // sameGroup dereferences group. It is only called after the short-circuit below has confirmed
    // the group is non-null.
    const auto sameGroup = [&](const auto& other) { return other->identifier == group->identifier; };
    // A screen stands in for its group only when the group is in variantGroups. The first such
    // screen emits the group and records it, later screens of that group yield nothing, and every
    // other screen yields itself. Callers must reuse one emittedGroups vector across a whole pass.
    if (group && std::any_of(variantGroups.begin(), variantGroups.end(), sameGroup)) {
        if (std::any_of(emittedGroups.begin(), emittedGroups.end(), sameGroup))
            return std::nullopt;
        emittedGroups.push_back(group);
        return DashboardItem { group->identifier, DashboardItem::Kind::variantGroup };
    }
    return DashboardItem { screen.identifier(), DashboardItem::Kind::screen };
}

std::shared_ptr<Quendle::Flow::Node> flowNode(
    const Quendle::Project& project, const Quendle::Screen& screen, bool resolvingVariantScreens)
{
    const auto& group = screen.variantGroup();
    if (!group) {
        // A screen outside any group becomes a single screen node with a fresh local identifier
        // and no variant name.
        return std::make_shared<Quendle::Flow::ScreenNode>(Quendle::Identifier::local(),
            std::nullopt,
            std::make_shared<Quendle::Flow::Screen>(
                screen.identifier(), screen.name(), screen.latestVersion(), std::nullopt));
    }
    const auto& projectScreens = project.screensByIdentifier();
    std::vector<std::shared_ptr<Quendle::Flow::Screen>> screens;
    for (const auto& member : group->screens) {
        std::optional<std::string> name;
        std::shared_ptr<Quendle::Version> latestVersion;
        // Name and latest version are copied only when resolving is requested and the member is
        // found in the project. Otherwise the member carries just its identifier and variant name.
        if (resolvingVariantScreens && projectScreens) {
            const auto it = projectScreens->find(member->identifier);
            if (it != projectScreens->end()) {
                name = it->second->name();
                latestVersion = it->second->latestVersion();
            }
        }
        screens.push_back(std::make_shared<Quendle::Flow::Screen>(
            member->identifier, std::move(name), std::move(latestVersion), member->variantName));
    }
    // The group node also records which screen it was built from.
    return std::make_shared<Quendle::Flow::VariantGroupNode>(Quendle::Identifier::local(),
        std::nullopt,
        std::make_shared<Quendle::Flow::VariantGroup>(group->identifier, group->name, std::move(screens)),
        screen.identifier());
}

} // namespace Moxary
