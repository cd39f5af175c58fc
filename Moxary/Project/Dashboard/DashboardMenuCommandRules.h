#pragma once

#include <Quendle/BarrelMember.h>

#include <optional>

namespace Moxary {

// Whether an item of the dashboard's menus (the screens' menu, the grid's background menu) can be
// chosen now. Nothing can while nobody is signed in.
namespace DashboardMenuCommandRules {

enum class Command { createSection, expandAllSections, collapseAllSections, other };

struct State
{
    bool isSignedIn = false;
    // The signed-in user's role in the project; none when not a member.
    std::optional<Quendle::BarrelMember::Role> role;
    // The selected items with the whole variant groups they stand for.
    int selectedScreenCount = 0;
    // Among the stored sections other than "No Section": some collapsed, some expanded.
    bool anySavedSectionCollapsed = false;
    bool anySavedSectionExpanded = false;
};

bool isEnabled(Command command, const State& state);

} // namespace DashboardMenuCommandRules

} // namespace Moxary
