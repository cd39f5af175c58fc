/*
 * Decides from a snapshot State whether a dashboard menu command is enabled; while signed out
 * every command is disabled.
 */
#include "DashboardMenuCommandRules.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>

namespace Moxary::DashboardMenuCommandRules {

bool isEnabled(Command command, const State& state)
{
    if (!state.isSignedIn)
        return false;
    switch (command) {
    case Command::createSection:
        // Making sections is an edit of the screens' arrangement.
        return state.selectedScreenCount > 0 && isActionPermitted(MemberAction::manageScreens, state.role);
    // Expand and collapse depend on opposite flags, so both are enabled when stored sections are
    // mixed.
    case Command::expandAllSections:
        return state.anySavedSectionCollapsed;
    case Command::collapseAllSections:
        return state.anySavedSectionExpanded;
    case Command::other:
        return true;
    }
    return false;
}

} // namespace Moxary::DashboardMenuCommandRules
