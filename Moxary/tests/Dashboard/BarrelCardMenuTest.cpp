/*
 * Tests BarrelCardMenu::make, which turns a context into the card's settings menu items plus a
 * parallel list of actions. The context holds a barrel, the user's role, a selection, a workspace
 * and the workspace role. It also tests choice, which maps a clicked index and an optional submenu
 * path back to an action and a section. describe flattens the items into one string, so each table
 * row compares a single line. The helper workspace has a root section holding p0, an Apps section
 * holding p1 and p2, and a Web section holding p3.
 */
#include <Moxary/Dashboard/Common/BarrelCardMenu.h>

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;
using Status = Quendle::Barrel::Status;

namespace {

// The menu as text: titles, "---" for separators, submenus as "Title[a,*b]".
std::string describe(const std::vector<MenuItem>& items)
{
    // Entries are joined with " | "; a selected item gets a leading "*", a submenu becomes
    // Title[a,b], and any other entry is treated as a separator.
    std::string text;
    for (const MenuItem& entry : items) {
        if (!text.empty())
            text += " | ";
        if (const auto* item = std::get_if<MenuItem::Item>(&entry.value())) {
            text += (item->isSelected ? "*" : "") + item->title.toStdString();
        } else if (const auto* menu = std::get_if<MenuItem::Menu>(&entry.value())) {
            text += menu->title.toStdString() + "[";
            for (std::size_t i = 0; i < menu->menuItems.size(); ++i) {
                // std::get throws if a submenu entry is not a plain item, so a nested separator or
                // submenu fails the test instead of being printed.
                const auto& sub = std::get<MenuItem::Item>(menu->menuItems[i].value());
                text += (i ? "," : "") + std::string(sub.isSelected ? "*" : "") + sub.title.toStdString();
            }
            text += "]";
        } else {
            text += "---";
        }
    }
    return text;
}

// The default identifier p1 lies in the Apps section, which is why a single selection stars Apps.
std::shared_ptr<Quendle::Project> project(std::optional<Status> status, const char* identifier = "p1")
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(identifier);
    made->status = status;
    return made;
}

// Sections are created in the order Root, Apps, Web; the expected menus offer only Apps and Web as
// move targets.
std::shared_ptr<Quendle::Organization> workspace(std::optional<Quendle::Organization::Status> status)
{
    auto made = std::make_shared<Quendle::Organization>();
    made->status = status;
    auto section = [](const char* id, const char* name, std::vector<Quendle::Identifier> projects) {
        return std::make_shared<Quendle::Organization::Section>(
            Quendle::Identifier(id), name, std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>>(),
            std::move(projects));
    };
    made->setSections(std::vector<std::shared_ptr<Quendle::Organization::Section>> {
        section("root", "Root", { Quendle::Identifier("p0") }),
        section("s1", "Apps", { Quendle::Identifier("p1"), Quendle::Identifier("p2") }),
        section("s2", "Web", { Quendle::Identifier("p3") }) });
    return made;
}

// Dialog-opening titles end in the single Unicode ellipsis character, not three dots.
const std::string ellipsis = "\u2026";

} // namespace

TEST(BarrelCardMenu, EntriesByKindRoleStatusAndWorkspace)
{
    // An onboarding (sample) project; its menu is the same whatever the role.
    auto onboarding = project(Status::active);
    onboarding->projectKind = Quendle::Project::ProjectKind::onboarding;
    const auto active = project(Status::active);
    const auto archived = project(Status::archived);
    const auto noStatus = project(std::nullopt);
    const auto live = workspace(Quendle::Organization::Status::active);
    const auto frozen = workspace(Quendle::Organization::Status::frozen);
    const auto suspended = workspace(Quendle::Organization::Status::suspended);
    const std::vector<Quendle::Identifier> one { Quendle::Identifier("p1") };
    const std::vector<Quendle::Identifier> two { Quendle::Identifier("p1"), Quendle::Identifier("p3") };
    const std::vector<Quendle::Identifier> twoInOne { Quendle::Identifier("p1"), Quendle::Identifier("p2") };
    const std::vector<Quendle::Identifier> withRoot { Quendle::Identifier("p0"), Quendle::Identifier("p1") };
    // The section entries for a single selection of p1: Apps is starred because it already holds
    // p1.
    const std::string sections = "Move Project To[*Apps,Web] | New Section from Selection | Remove Project From Section";

    struct Case
    {
        const char* label;
        BarrelCardMenu::Context context;
        std::string expected;
    };
    // Each context is braced positionally as barrel, project role, selection, workspace, then
    // workspace role; missing fields take their defaults.
    const Case cases[] = {
        { "sample project, whoever", { onboarding.get(), std::nullopt },
            "Invite" + ellipsis + " | Copy Project Web Link | --- | Delete Project" + ellipsis },
        { "archived, not joined", { archived.get(), std::nullopt }, "Join Project" + ellipsis },
        { "active, not joined", { active.get(), std::nullopt },
            "Join Project" + ellipsis + " | Copy Project Web Link | Copy Project App URI" },
        { "member of an active project", { active.get(), Role::user },
            "Invite" + ellipsis + " | Copy Project Web Link | Copy Project App URI | --- | Leave Project" },
        { "owner", { active.get(), Role::owner },
            "Invite" + ellipsis + " | Copy Project Web Link | Copy Project App URI | --- | Make a Copy" + ellipsis
                + " | Transfer Ownership" + ellipsis + " | --- | Archive Project | Delete Project" + ellipsis },
        { "owner of a project without status activates it", { noStatus.get(), Role::owner },
            "Invite" + ellipsis + " | --- | Make a Copy" + ellipsis + " | Transfer Ownership" + ellipsis
                + " | --- | Activate Project | Delete Project" + ellipsis },
        { "workspace reviewer", { active.get(), Role::pawn, one, live.get(), Role::pawn },
            "Invite" + ellipsis + " | Copy Project Web Link | Copy Project App URI | --- | Leave Project" },
        { "workspace editor", { active.get(), Role::rook, one, live.get(), Role::rook },
            "Invite" + ellipsis + " | Copy Project Web Link | Copy Project App URI | --- | " + sections + " | --- | Make a Copy"
                + ellipsis + " | --- | Archive Project | Leave Project | Delete Project" + ellipsis },
        { "two selected: only the sections", { active.get(), Role::rook, two, live.get(), Role::rook },
            "Move Projects To[Apps,Web] | New Section from Selection | Remove Projects From Sections" },
        { "two selected in one section", { active.get(), Role::rook, twoInOne, live.get(), Role::rook },
            "Move Projects To[*Apps,Web] | New Section from Selection | Remove Projects From Section" },
        { "selection touching the root has no remove", { active.get(), Role::rook, withRoot, live.get(), Role::rook },
            "Move Projects To[*Apps,Web] | New Section from Selection" },
        { "frozen workspace keeps the sections", { active.get(), std::nullopt, one, frozen.get(), Role::rook },
            "Join Project" + ellipsis + " | Copy Project Web Link | Copy Project App URI | --- | " + sections },
        { "suspended workspace drops them", { active.get(), std::nullopt, one, suspended.get(), Role::rook },
            "Join Project" + ellipsis + " | Copy Project Web Link | Copy Project App URI" },
    };
    // SCOPED_TRACE labels any failure with the row it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BarrelCardMenu menu = BarrelCardMenu::make(c.context);
        EXPECT_EQ(describe(menu.items), c.expected);
        // Items and actions must stay the same length, so an index into one is also an index into
        // the other.
        EXPECT_EQ(menu.items.size(), menu.actions.size());
    }
}

// Parent entries for a styleguide depend on the context's parent flags, not only on the role.
TEST(BarrelCardMenu, StyleguideParentEntries)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->status = Status::active;
    BarrelCardMenu::Context context { styleguide.get(), Role::admin };
    context.hasParentCandidates = true;
    // With candidates but no parent, only "Select Parent Styleguide" appears, followed by a
    // separator.
    EXPECT_NE(describe(BarrelCardMenu::make(context).items).find("Select Parent Styleguide | ---"), std::string::npos);
    styleguide->parentIdentifier = Quendle::Identifier("parent");
    context.hasLoadedParent = true;
    // With a parent identifier and a loaded parent, the menu offers change and remove instead.
    EXPECT_NE(describe(BarrelCardMenu::make(context).items).find("Change Parent Styleguide | Remove Parent Styleguide | ---"),
        std::string::npos);
    context.hasParentCandidates = false;
    context.hasLoadedParent = false;
    // With neither flag set, no parent entry is built at all.
    EXPECT_EQ(describe(BarrelCardMenu::make(context).items).find("Parent"), std::string::npos);
}

TEST(BarrelCardMenu, ChoicesMapToActionsAndSections)
{
    const auto active = project(Status::active);
    const auto live = workspace(Quendle::Organization::Status::active);
    // The editor case from the table: Invite, two copy links, a separator, and then the move
    // submenu at index 4.
    const BarrelCardMenu menu = BarrelCardMenu::make(
        { active.get(), Role::rook, { Quendle::Identifier("p1") }, live.get(), Role::rook });
    EXPECT_EQ(menu.choice(0, std::nullopt).action, BarrelCardAction::invite);
    // The move submenu is the fifth entry; its second entry is the "Web" section.
    const auto moved = menu.choice(1, std::vector<int> { 4 });
    // Child 1 of submenu 4 is Web, so the choice carries the move action and section s2.
    EXPECT_EQ(moved.action, BarrelCardAction::moveToSection);
    EXPECT_EQ(moved.section, Quendle::Identifier("s2"));
    // Any index outside the list, including a child past the submenu's end, gives the none action
    // instead of failing.
    EXPECT_EQ(menu.choice(9, std::vector<int> { 4 }).action, BarrelCardAction::none);
    EXPECT_EQ(menu.choice(-1, std::nullopt).action, BarrelCardAction::none);
    EXPECT_EQ(menu.choice(99, std::nullopt).action, BarrelCardAction::none);
    EXPECT_EQ(menu.choice(3, std::nullopt).action, BarrelCardAction::none); // the separator
    // An empty context builds no items.
    EXPECT_TRUE(BarrelCardMenu::make({}).items.empty());
}
