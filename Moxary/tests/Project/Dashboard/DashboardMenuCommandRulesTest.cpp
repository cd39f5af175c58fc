/*
 * Table test for DashboardMenuCommandRules::isEnabled. Each row copies a shared base state,
 * changes one thing and checks whether one command is enabled.
 */
#include <Moxary/Project/Dashboard/DashboardMenuCommandRules.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;
using Command = DashboardMenuCommandRules::Command;

TEST(DashboardMenuCommandRulesTest, CommandsAreEnabledByRoleSelectionAndTheSectionsState)
{
    // Base: signed in, Role::user, two screens selected and a saved section collapsed.
    // anySavedSectionExpanded keeps its default, and the collapse row expects false from that.
    DashboardMenuCommandRules::State base;
    base.isSignedIn = true;
    base.role = Role::user;
    base.selectedScreenCount = 2;
    base.anySavedSectionCollapsed = true;
    struct Row
    {
        const char* what;
        Command command;
        std::function<void(DashboardMenuCommandRules::State&)> change;
        bool enabled;
    };
    // Signing out disables even Command::other, which stays on with no role at all. Creating a
    // section needs a role that allows it and at least one selected screen.
    const std::vector<Row> rows {
        { "a project member creates sections", Command::createSection, [](auto&) {}, true },
        { "a workspace editor does", Command::createSection, [](auto& s) { s.role = Role::rook; }, true },
        { "a workspace developer does not", Command::createSection, [](auto& s) { s.role = Role::knight; }, false },
        { "a reviewer does not", Command::createSection, [](auto& s) { s.role = Role::pawn; }, false },
        { "nobody without a role", Command::createSection, [](auto& s) { s.role = std::nullopt; }, false },
        { "not without screens", Command::createSection, [](auto& s) { s.selectedScreenCount = 0; }, false },
        { "expanding with a collapsed section", Command::expandAllSections, [](auto&) {}, true },
        { "expanding with none collapsed", Command::expandAllSections,
            [](auto& s) { s.anySavedSectionCollapsed = false; }, false },
        { "collapsing with none expanded", Command::collapseAllSections, [](auto&) {}, false },
        { "collapsing with one expanded", Command::collapseAllSections,
            [](auto& s) { s.anySavedSectionExpanded = true; }, true },
        { "the others are always on", Command::other, [](auto& s) { s.role = std::nullopt; }, true },
        { "signed out, nothing", Command::other, [](auto& s) { s.isSignedIn = false; }, false },
        { "signed out, not even expanding", Command::expandAllSections, [](auto& s) { s.isSignedIn = false; }, false },
    };
    for (const auto& row : rows) {
        // Each row works on its own copy, so one row's change cannot leak into the next.
        auto state = base;
        row.change(state);
        EXPECT_EQ(DashboardMenuCommandRules::isEnabled(row.command, state), row.enabled) << row.what;
    }
}
