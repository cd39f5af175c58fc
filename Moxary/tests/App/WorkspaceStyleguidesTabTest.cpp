/*
 * Builds a main window whose workspace comes from WorkspaceWiring, with a loader that answers on
 * demand and a styleguide list seeded into the shared BarrelController, then opens the styleguides
 * tab. It checks how the list groups styleguides into sections and that scrolling the cards pushes
 * the workspace header up. The standard UserDefaults and the shared styleguide list are reset once
 * the window's scope has ended.
 */
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/App/WorkspaceWiring.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/Workspace/FakeWorkspaceLoading.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Styleguide.h>

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Builds an active web styleguide whose identifier and name are both the given text. A parent name
// makes it a child of that styleguide.
std::shared_ptr<Quendle::Styleguide> styleguide(const char* name, std::optional<const char*> parent = std::nullopt)
{
    auto made = std::make_shared<Quendle::Styleguide>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->status = Quendle::Barrel::Status::active;
    made->kind = Quendle::Barrel::Kind::web;
    if (parent)
        made->parentIdentifier = Quendle::Identifier(*parent);
    return made;
}

} // namespace

TEST(WorkspaceStyleguidesTabTest, TheTabListsTheWorkspacesStyleguidesAndItsScrollingMovesTheHeader)
{
    UserDefaults defaults;
    UserDefaults::setStandard(&defaults);
    Testing::RecordingDialogs dialogs;
    // Stores b01 as the last workspace, so the window opens the organization served below.
    defaults.setValue(QLatin1String(WorkspaceWiring::lastWorkspaceIdentifierKey), QStringLiteral("b01"));
    const BarrelSource demo = BarrelSource::organization(Quendle::Identifier("b01"));
    // Brand Core has two children and there are eight Team Kits, giving 9 top-level styleguides.
    // Hence 9 sections, the first holding 3.
    std::vector<std::shared_ptr<Quendle::Styleguide>> listed { styleguide("Brand Core"), styleguide("Brand Web", "Brand Core"),
        styleguide("Brand Print", "Brand Core") };
    for (int i = 0; i < 8; ++i)
        listed.push_back(styleguide(("Team Kit " + std::to_string(i)).c_str()));
    BarrelController::shared().setStyleguidesBySource({ { demo, listed } });
    auto loading = std::make_shared<Testing::FakeWorkspaceLoading>();
    loading->served = { Testing::FakeWorkspaceLoading::organization("b01", "Demo") };
    WindowServices services;
    services.makeWorkspace = WorkspaceWiring::workspaceMaker(loading);
    {
        MainWindowController window(services);
        WorkspaceViewController* workspace = WorkspaceWiring::workspace(window);
        ASSERT_NE(workspace, nullptr);
        window.window()->resize(1200, 900);
        window.showWindow();
        // The loader replies only when told to; answerAll completes the workspace load before the
        // tab is selected.
        loading->answerAll();
        workspace->selectTab(WorkspaceViewController::Tab::styleguides);
        Testing::drainEvents();

        StyleguidesViewController* list = nullptr;
        // Keeps the last StyleguidesViewController found under the workspace.
        for (auto* child : workspace->findChildren<StyleguidesViewController*>())
            list = child;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->sections().size(), 9u);
        EXPECT_EQ(list->sections()[0].styleguides.size(), 3u);
        Testing::grabForALook(*window.window(), "workspace-styleguides-tab");

        // Scrolling the cards slides the workspace's header away with them.
        list->collectionView()->verticalScrollBar()->setValue(100);
        Testing::drainEvents();
        EXPECT_GT(workspace->headerPushUp(), 0);
        EXPECT_EQ(list->headerTop(), 63);
    }
    // Clears the shared list and the standard defaults after the window in the scope above is
    // destroyed, so later tests start without them.
    BarrelController::shared().setStyleguidesBySource({});
    UserDefaults::setStandard(nullptr);
}
