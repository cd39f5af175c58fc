/*
 * Applies variant-group edits to a loaded project and announces each change through the given
 * notification center. Member edits (insert, remove, move) end by calling
 * gatherVariantGroupScreens. That call finds the section listing the group's first member and
 * hands moveScreens the member identifiers and a position, so section lists are rewritten after
 * the group's own list. The project's group list is changed only through modifyVariantGroups.
 * Loaded screens are looked up by identifier to set or clear their group link. Groups, members and
 * sections are shared objects edited in place.
 */
#include "Project+VariantGroupModelUpdates.h"
#include "VariantGroupNotifications.h"

#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <algorithm>

namespace Moxary {

using Quendle::Identifier;
using Quendle::VariantGroup;

namespace {

void postMembersChanged(NotificationCenter& center, const VariantGroup& group)
{
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupDidChange,
        { VariantGroupKeyPath::screens }, &group);
}

void postSection(NotificationCenter& center, const Quendle::Section& section)
{
    ModelChangeNotification::post(center, ScreenNotification::sectionDidChange,
        { ScreenKeyPath::screenIdentifiers }, &section);
}

// Collects the project's non-null sections sorted by identifier, so any search over them runs in a
// fixed order. Empty when the project has no section map.
std::vector<std::shared_ptr<Quendle::Section>> sectionsInOrder(const Quendle::Project& project)
{
    std::vector<std::shared_ptr<Quendle::Section>> sections;
    if (!project.sectionsByIdentifier())
        return sections;
    for (const auto& [identifier, section] : *project.sectionsByIdentifier()) {
        if (section)
            sections.push_back(section);
    }
    std::sort(sections.begin(), sections.end(),
        [](const auto& a, const auto& b) { return a->identifier < b->identifier; });
    return sections;
}

// Null when the project has no screen map or no entry for the identifier.
std::shared_ptr<Quendle::Screen> loadedScreen(
    const Quendle::Project& project, const Identifier& identifier)
{
    const auto& screens = project.screensByIdentifier();
    if (!screens)
        return nullptr;
    const auto found = screens->find(identifier);
    return found == screens->end() ? nullptr : found->second;
}

// The first non-null member with the identifier, or end() when there is none; null members never
// match.
auto memberWithIdentifier(VariantGroupMembers& members, const Identifier& identifier)
{
    return std::find_if(members.begin(), members.end(),
        [&](const auto& member) { return member && member->identifier == identifier; });
}

} // namespace

// When two sections list the same identifier, the one whose identifier sorts first is returned.
std::shared_ptr<Quendle::Section> sectionContainingScreen(
    const Identifier& screenIdentifier, const Quendle::Project& project)
{
    for (const auto& section : sectionsInOrder(project)) {
        const auto& ids = section->screenIdentifiers;
        if (std::find(ids.begin(), ids.end(), screenIdentifier) != ids.end())
            return section;
    }
    return nullptr;
}

void moveScreens(Quendle::Project& project, const std::vector<Identifier>& identifiers,
    qsizetype index, const std::shared_ptr<Quendle::Section>& section, bool notify,
    NotificationCenter& center)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!section || !sections)
        return;
    const auto held = sections->find(section->identifier);
    // The section must be the very object the project holds under its identifier; an equal but
    // separate object is ignored.
    if (held == sections->end() || held->second != section)
        return;
    // Identifiers leave every section, the target included, so each ends up listed once. Only the
    // first occurrence per section is erased.
    for (const auto& [identifier, other] : *sections) {
        if (!other)
            continue;
        for (const auto& screen : identifiers) {
            const auto found = std::find(
                other->screenIdentifiers.begin(), other->screenIdentifiers.end(), screen);
            if (found != other->screenIdentifiers.end())
                other->screenIdentifiers.erase(found);
        }
    }
    auto& list = section->screenIdentifiers;
    // The index counts positions in the target list after the removal. Example: [A,B,C,D],
    // identifiers [B,D], index 1 → [A,C] → [A,B,D,C].
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list.size()));
    list.insert(list.begin() + at, identifiers.begin(), identifiers.end());
    // Only the target section is announced, even when other sections lost identifiers above.
    if (notify)
        postSection(center, *section);
}

void removeScreenIdentifiers(const std::vector<Identifier>& identifiers, Quendle::Section& section,
    bool notify, NotificationCenter& center)
{
    auto& list = section.screenIdentifiers;
    bool removed = false;
    for (const auto& identifier : identifiers) {
        const auto found = std::find(list.begin(), list.end(), identifier);
        if (found != list.end()) {
            list.erase(found);
            removed = true;
        }
    }
    if (removed && notify)
        postSection(center, section);
}

void addVariantGroup(Quendle::Project& project, const std::shared_ptr<VariantGroup>& group,
    NotificationCenter& center)
{
    if (!group)
        return;
    // An absent group list is created so that the first group can be appended.
    project.modifyVariantGroups([&](auto& groups) {
        if (!groups)
            groups.emplace();
        groups->push_back(group);
    });
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupsDidChange,
        ChangeType::insert, std::nullopt, {}, &project);
    // Gathering runs after the insert announcement, and its section notification follows it.
    gatherVariantGroupScreens(project, *group, false, center);
}

void removeVariantGroups(Quendle::Project& project,
    const std::vector<std::shared_ptr<VariantGroup>>& groups, NotificationCenter& center)
{
    for (const auto& group : groups) {
        // Read again on each pass because the previous erase shifted the list. Groups are matched
        // by pointer, not by identifier.
        const auto& held = project.variantGroups();
        if (!held || held->empty())
            continue;
        const auto found = std::find(held->begin(), held->end(), group);
        if (found == held->end())
            continue;
        const auto position = found - held->begin();
        project.modifyVariantGroups([&](auto& list) { list->erase(list->begin() + position); });
        ModelChangeNotification::post(center, VariantGroupNotification::variantGroupsDidChange,
            ChangeType::remove, std::nullopt, {}, &project);
    }
}

void insertVariantGroupScreens(Quendle::Project& project, const VariantGroupMembers& members,
    const std::shared_ptr<VariantGroup>& group, qsizetype index, bool ordered,
    NotificationCenter& center)
{
    if (!group)
        return;
    auto& screens = group->screens;
    // Only a single member carrying request properties is placed by index. Several members, or one
    // without properties, are appended.
    if (ordered && members.size() == 1 && members.front() && members.front()->requestProperties) {
        const auto& added = *members.front()->requestProperties;
        // Finds the first member with a larger index and the same request identifier (any
        // identifier when the added one has none), and inserts before it, or at the end when there
        // is none. Example: held indexes 0 and 2, added 1 → placed between them.
        const auto later = std::find_if(screens.begin(), screens.end(), [&](const auto& member) {
            if (!member || !member->requestProperties)
                return false;
            const auto& properties = *member->requestProperties;
            return properties.index > added.index
                && (!added.identifier || properties.identifier == added.identifier);
        });
        screens.insert(later, members.front());
    } else if (ordered) {
        screens.insert(screens.end(), members.begin(), members.end());
    } else {
        const qsizetype at
            = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(screens.size()));
        screens.insert(screens.begin() + at, members.begin(), members.end());
    }
    // Only members whose screens are loaded get their link set; the others are listed in the group
    // alone.
    for (const auto& member : members) {
        if (const auto screen = member ? loadedScreen(project, member->identifier) : nullptr)
            screen->setVariantGroup(group);
    }
    postMembersChanged(center, *group);
    gatherVariantGroupScreens(project, *group, false, center);
}

void removeVariantGroupScreens(Quendle::Project& project, const VariantGroupMembers& members,
    const std::shared_ptr<VariantGroup>& group, NotificationCenter& center)
{
    if (!group || members.empty())
        return;
    auto& screens = group->screens;
    const auto isGiven = [&](const Identifier& identifier) {
        return std::any_of(members.begin(), members.end(),
            [&](const auto& member) { return member && member->identifier == identifier; });
    };
    // Nothing changes and nothing is posted when no given member is in the group.
    if (std::none_of(screens.begin(), screens.end(),
            [&](const auto& member) { return member && isGiven(member->identifier); }))
        return;
    // Checked before erasing, while the front is still the former first member. It counts only if
    // that screen is listed in a section.
    bool firstScreenRemoved = false;
    if (!screens.empty() && screens.front() && isGiven(screens.front()->identifier))
        firstScreenRemoved
            = sectionContainingScreen(screens.front()->identifier, project) != nullptr;
    for (const auto& member : members) {
        if (!member)
            continue;
        const auto found = memberWithIdentifier(screens, member->identifier);
        if (found != screens.end())
            screens.erase(found);
    }
    // Dissolving matches the project's group by identifier, so any held object with the same
    // identifier is taken out.
    if (screens.size() < 2) {
        project.modifyVariantGroups([&](auto& groups) {
            if (!groups)
                return;
            const auto found = std::find_if(groups->begin(), groups->end(),
                [&](const auto& held) { return held && held->identifier == group->identifier; });
            if (found != groups->end())
                groups->erase(found);
        });
    }
    // Every given member's loaded screen is unlinked, whether or not it was found in the group.
    for (const auto& member : members) {
        if (const auto screen = member ? loadedScreen(project, member->identifier) : nullptr)
            screen->setVariantGroup(nullptr);
    }
    postMembersChanged(center, *group);
    // A dissolved group is not gathered, so its remaining screens stay where they are in their
    // sections.
    if (screens.size() >= 2)
        gatherVariantGroupScreens(project, *group, firstScreenRemoved, center);
}

void moveVariantGroupScreen(Quendle::Project& project, qsizetype from, qsizetype to,
    const std::shared_ptr<VariantGroup>& group, NotificationCenter& center)
{
    if (!group || from < 0 || from >= static_cast<qsizetype>(group->screens.size()))
        return;
    auto& screens = group->screens;
    // Copies the shared pointer before erasing, so the member outlives the erase.
    const auto member = screens[static_cast<std::size_t>(from)];
    screens.erase(screens.begin() + from);
    // The target index counts in the shortened list, so it is the final position. Example:
    // [A,B,C], from 0 to 2 → [B,C] → [B,C,A]; a target of 5 clamps to the same result.
    const qsizetype at = std::clamp<qsizetype>(to, 0, static_cast<qsizetype>(screens.size()));
    screens.insert(screens.begin() + at, member);
    postMembersChanged(center, *group);
    gatherVariantGroupScreens(project, *group, false, center);
}

void gatherVariantGroupScreens(Quendle::Project& project, const VariantGroup& group,
    bool firstScreenRemoved, NotificationCenter& center)
{
    if (group.screens.empty() || !group.screens.front())
        return;
    const Identifier first = group.screens.front()->identifier;
    const auto section = sectionContainingScreen(first, project);
    if (!section)
        return;
    // All members are passed on, including ones no section lists and ones in other sections;
    // moveScreens pulls them into this section.
    std::vector<Identifier> ids;
    for (const auto& member : group.screens) {
        if (member)
            ids.push_back(member->identifier);
    }
    const auto& list = section->screenIdentifiers;
    // Starts at the first member's index and subtracts one for each member listed before it. This
    // gives its index among non-members, which is where moveScreens inserts once the members are
    // taken out. Example: [X,B,Y,A,Z], group [A,B]: A at 3, B before it → 2, result [X,Y,A,B,Z].
    qsizetype place = std::find(list.begin(), list.end(), first) - list.begin();
    for (const auto& entry : list) {
        if (std::find(ids.begin(), ids.end(), entry) == ids.end())
            continue;
        if (entry == first || place == 0)
            break;
        --place;
    }
    // Never below zero. Example: a place of 0 stays 0, and a place of 2 becomes 1.
    if (firstScreenRemoved)
        place = std::max<qsizetype>(0, place - 1);
    moveScreens(project, ids, place, section, true, center);
}

bool updateVariantName(const Quendle::Screen& screen, const std::string& variantName,
    VariantGroup& group, NotificationCenter& center)
{
    // The member record is changed in place, and it, not the group, is the object of the
    // notification.
    const auto found = memberWithIdentifier(group.screens, screen.identifier());
    if (found == group.screens.end())
        return false;
    (*found)->variantName = variantName;
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupScreenDidChange,
        { VariantGroupKeyPath::variantName }, found->get());
    return true;
}

bool updateVariantGroupScreens(
    VariantGroup& group, VariantGroupMembers members, NotificationCenter& center)
{
    // Replaces the whole list and always reports a change. Screen links and section order are not
    // touched here.
    group.screens = std::move(members);
    postMembersChanged(center, group);
    return true;
}

bool updateVariantGroupName(
    VariantGroup& group, const std::string& name, NotificationCenter& center)
{
    if (group.name == name)
        return false;
    group.name = name;
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupDidChange,
        { VariantGroupKeyPath::name }, &group);
    return true;
}

} // namespace Moxary
