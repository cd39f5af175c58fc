#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Identifier.h>
#include <Quendle/VariantGroup.h>

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace Quendle {
class Project;
class Screen;
class Section;
} // namespace Quendle

namespace Moxary {

// The in-memory edits of a project's variant groups. A group never keeps fewer than two
// members in the project, and after each edit that leaves it in place its members stand
// together, in group order, in the section that lists its first member. Members and screens are
// matched by identifier.

using VariantGroupMembers = std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>>;

// Appends the group (links its screens) and gathers its members.
void addVariantGroup(Quendle::Project& project, const std::shared_ptr<Quendle::VariantGroup>& group,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Takes these very group objects out; sections are left alone.
void removeVariantGroups(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::VariantGroup>>& groups,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Ordered insertion places a single member with request properties after the members of its
// batch with smaller indexes and appends anything else; otherwise the members go to `index`
// (clamped).
void insertVariantGroupScreens(Quendle::Project& project, const VariantGroupMembers& members,
    const std::shared_ptr<Quendle::VariantGroup>& group, qsizetype index, bool ordered,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Below two members the group is dissolved (taken out of the project without a list
// notification); the group object keeps what is left.
void removeVariantGroupScreens(Quendle::Project& project, const VariantGroupMembers& members,
    const std::shared_ptr<Quendle::VariantGroup>& group,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void moveVariantGroupScreen(Quendle::Project& project, qsizetype from, qsizetype to,
    const std::shared_ptr<Quendle::VariantGroup>& group,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Moves the members into one run where the first member stands among the section's other
// screens; one place earlier when the former first member has just left the group.
void gatherVariantGroupScreens(Quendle::Project& project, const Quendle::VariantGroup& group,
    bool firstScreenRemoved, NotificationCenter& center = NotificationCenter::defaultCenter());

// False when the screen is not a member; announced even when the name is the same.
bool updateVariantName(const Quendle::Screen& screen, const std::string& variantName,
    Quendle::VariantGroup& group, NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateVariantGroupScreens(Quendle::VariantGroup& group, VariantGroupMembers members,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// False, with nothing posted, for the current name.
bool updateVariantGroupName(Quendle::VariantGroup& group, const std::string& name,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Section helpers: every section loses the identifiers, then `section` takes them all at
// `index` (clamped), in order. Nothing happens for a section the project does not hold.
void moveScreens(Quendle::Project& project, const std::vector<Quendle::Identifier>& identifiers,
    qsizetype index, const std::shared_ptr<Quendle::Section>& section, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Removes the first occurrence of each identifier; announced only when something was there.
void removeScreenIdentifiers(const std::vector<Quendle::Identifier>& identifiers,
    Quendle::Section& section, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The section listing the screen; sections are searched in identifier order.
std::shared_ptr<Quendle::Section> sectionContainingScreen(
    const Quendle::Identifier& screenIdentifier, const Quendle::Project& project);

} // namespace Moxary
