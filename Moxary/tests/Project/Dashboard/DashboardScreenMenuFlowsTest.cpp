/*
 * Checks which "Add to Flow" entry the screen context menu offers, depending on the project's
 * flows and the selection. MenuFixture builds three screens in one root section, with the
 * signed-in user as owner. Its static flow helper makes a flow whose nodes show the given screens.
 * titles selects items of that section and flattens the menu for the first of them into strings,
 * marking submenus with " >".
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Menus/MenuItem.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Home, Sign in and Invoice in "No Section", edited by the signed-in owner; the flows are the
// test's.
struct MenuFixture
{
    // Builds the model directly: each screen is linked to the project with setBarrel, then
    // registered by identifier in one root section "def".
    MenuFixture()
    {
        project->identifier = Identifier("p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>> {
                 { "s1", "Home" }, { "s2", "Sign in" }, { "s3", "Invoice" } }) {
            // Screens are created with empty or null values for every field except identifier and
            // name.
            auto screen = Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            screen->setBarrel(project);
            screens.emplace(Identifier(id), screen);
        }
        project->setScreensByIdentifier(std::move(screens));
        auto section = std::make_shared<Quendle::Section>(Identifier("def"), "Default", std::nullopt,
            std::vector { Identifier("s1"), Identifier("s2"), Identifier("s3") }, std::nullopt, std::nullopt);
        project->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> { { section->identifier, section } });
        project->rootSectionIdentifiers = std::vector { Identifier("def") };
        auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });

        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [user] { return std::shared_ptr<const Quendle::User>(user); };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1100, 800);
        dashboard->view()->show();
    }

    // Each node's identifier is "n-" followed by the screen identifier, so one flow cannot show
    // the same screen twice. The flow's name is its identifier.
    static std::shared_ptr<Quendle::Flow> flow(const char* id, std::vector<const char*> shownScreens)
    {
        Quendle::Flow::Nodes nodes;
        for (const char* screen : shownScreens) {
            nodes.push_back(std::make_shared<Quendle::Flow::ScreenNode>(Identifier(std::string("n-") + screen),
                std::nullopt, std::make_shared<Quendle::Flow::Screen>(Identifier(screen), std::nullopt, nullptr, std::nullopt)));
        }
        return Quendle::Flow::create(Identifier(id), id, nodes, std::nullopt, std::nullopt, std::nullopt);
    }

    // The titles of the menu for these grid items of "No Section", the first one clicked.
    QStringList titles(std::vector<int> items)
    {
        std::set<IndexPath> paths;
        for (int item : items)
            paths.insert({ 0, item });
        dashboard->collectionView()->setSelectedIndexPaths(paths);
        QStringList list;
        // Separators and other kinds of entries are dropped; only items and submenus give titles.
        for (const auto& item : dashboard->screenMenu(dashboard->screen({ 0, items.front() })).items) {
            if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
                list << entry->title;
            else if (const auto* menu = std::get_if<MenuItem::Menu>(&item.value()))
                list << menu->title + QStringLiteral(" >");
        }
        return list;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

// Runs one case per flow setup and selection, and expects exactly one "Add ... Flow" entry whose
// title depends on the case.
TEST(DashboardScreenMenuFlowsTest, TheOneFlowShowingTheClickedScreenIsOfferedAnotherCopy)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<const char*>> flows;
        std::vector<int> selected;
        QString expected;
    };
    // "Add Another Copy to Flow" appears only with one selected screen and one flow that already
    // shows it. With two flows, the entry becomes a submenu that lists them.
    const Case cases[] = {
        { "no flow", {}, { 0 }, "Add to Flow" },
        { "the one flow shows it", { { "s1" } }, { 0 }, "Add Another Copy to Flow" },
        { "the one flow shows another screen", { { "s2" } }, { 0 }, "Add to Flow" },
        { "two items, though it shows the clicked one", { { "s1", "s2" } }, { 0, 1 }, "Add to Flow" },
        { "two flows list themselves", { { "s1" }, {} }, { 0 }, "Add to Flow >" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture; the first flow is named "f1" and a second one "f2".
        MenuFixture fixture;
        std::vector<std::shared_ptr<Quendle::Flow>> flows;
        int number = 0;
        for (const auto& shown : c.flows)
            flows.push_back(MenuFixture::flow(number++ == 0 ? "f1" : "f2", shown));
        fixture.project->setFlows(flows);
        const auto titles = fixture.titles(c.selected);
        // Counts both items and submenus whose title starts with "Add " and contains "Flow", so a
        // second flow entry would fail the count.
        const auto offered = std::count_if(titles.cbegin(), titles.cend(),
            [](const QString& title) { return title.startsWith("Add ") && title.contains("Flow"); });
        EXPECT_EQ(offered, 1);
        EXPECT_TRUE(titles.contains(c.expected)) << titles.join(", ").toStdString();
    }
}
