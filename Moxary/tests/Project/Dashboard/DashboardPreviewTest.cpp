/*
 * Builds a project with three screens in one root section and a fourth in a second root section,
 * shows a dashboard for it, and checks that arrow keys pressed inside the preview window move the
 * grid's selection while the preview follows. The fixture fills the project, stubs the dashboard's
 * services and lays out the grid before any test code runs. The test then selects Alpha with a
 * real click, opens the preview with Space, walks a table of keys and finally closes the preview
 * with Space.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>
#include <Moxary/Views/Preview/PreviewWindow.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Three screens side by side in "No Section" (Alpha, Beta, Gamma) and Delta in Billing below.
struct PreviewFixture
{
    // Screens are registered before the sections that list them by identifier, and each screen
    // gets the project as its barrel.
    PreviewFixture()
    {
        project->identifier = Identifier("p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        // Identifiers s0 to s3 map to Alpha, Beta, Gamma and Delta; every other argument of
        // Screen::make is left empty, so only identifier and name can matter here.
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>> {
                 { "s0", "Alpha" }, { "s1", "Beta" }, { "s2", "Gamma" }, { "s3", "Delta" } }) {
            auto screen = Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            screen->setBarrel(project);
            screens.emplace(Identifier(id), screen);
        }
        project->setScreensByIdentifier(std::move(screens));
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        // The order of a section's members gives the order of its items, so Default shows s0, s1,
        // s2 left to right and Billing holds only s3.
        for (const auto& [id, name, members] : std::vector<std::tuple<const char*, const char*, std::vector<Identifier>>> {
                 { "def", "Default", { Identifier("s0"), Identifier("s1"), Identifier("s2") } },
                 { "bill", "Billing", { Identifier("s3") } } }) {
            auto made = std::make_shared<Quendle::Section>(
                Identifier(id), name, std::nullopt, members, std::nullopt, std::nullopt);
            sections.emplace(made->identifier, made);
        }
        project->setSectionsByIdentifier(std::move(sections));
        // Root order puts Default's row above Billing's, which is what makes Down from Beta land
        // on Delta.
        project->rootSectionIdentifiers = std::vector<Identifier> { Identifier("def"), Identifier("bill") };
        // The collapsed-section preference is kept by a shared controller per barrel, so Billing
        // is explicitly expanded here; collapsed, Delta would not be in the grid to step onto.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers({ "bill" }, preferencesBarrel(*project));

        DashboardViewController::Services services;
        // The project fetch answers at once with no project.
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        // No user is signed in.
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1100, 900);
        dashboard->view()->show();
        // Forces layout now so item frames exist when the test asks for Alpha's attributes.
        dashboard->collectionView()->layoutIfNeeded();
    }

    // Returns the name only when exactly one screen is selected, otherwise an empty string, so an
    // empty or multiple selection fails every name comparison.
    QString selectedName() const
    {
        const auto selected = dashboard->selectedScreens();
        return selected.size() == 1 ? QString::fromStdString(selected.front()->name()) : QString();
    }

    // Initialized before the constructor body runs, so the body can fill it in.
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

TEST(DashboardPreviewTest, ArrowsPressedInThePreviewWalkTheGridAndThePreviewFollows)
{
    PreviewFixture fixture;
    auto& dashboard = *fixture.dashboard;
    // Clicked, as a user selects: the grid's arrows start from the clicked item.
    auto* grid = dashboard.collectionView();
    // Section 0, item 0 is Alpha.
    const auto alpha = grid->collectionLayout()->attributesForItem({ 0, 0 });
    ASSERT_TRUE(alpha);
    // Item frames are in content coordinates; subtracting the visible rect's top-left turns the
    // frame's center into a viewport point for the click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
        (alpha->frame.center() - grid->visibleContentRect().topLeft()).toPoint());
    ASSERT_EQ(fixture.selectedName(), "Alpha");
    // Space through the grid's key handler opens the preview on the selected screen; true means
    // the key was handled.
    ASSERT_TRUE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    auto* preview = dashboard.previewWindow();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->titleText(), "Alpha");

    struct Step
    {
        Qt::Key key;
        const char* selected;
    };
    // Traced from Alpha: Right gives Beta, Right gives Gamma, Left gives Beta, Down moves to the
    // Billing row and Delta, and Up returns to Alpha rather than Beta.
    const Step steps[] = { { Qt::Key_Right, "Beta" }, { Qt::Key_Right, "Gamma" }, { Qt::Key_Left, "Beta" },
        { Qt::Key_Down, "Delta" }, { Qt::Key_Up, "Alpha" } };
    for (const Step& step : steps) {
        // Labels any failure in this iteration with the expected name.
        SCOPED_TRACE(step.selected);
        // The key goes to the preview window, not the grid.
        QTest::keyClick(preview, step.key);
        EXPECT_EQ(fixture.selectedName(), step.selected);
        EXPECT_TRUE(preview->isVisible());
        // The preview shows a single item at every step.
        EXPECT_EQ(preview->numberOfItems(), 1);
        EXPECT_EQ(preview->titleText(), step.selected);
    }
    // Space in the window closes it; the grid keeps its selection.
    QTest::keyClick(preview, Qt::Key_Space);
    EXPECT_FALSE(preview->isVisible());
    // Alpha is the last step's selection, so this shows closing the preview did not change it.
    EXPECT_EQ(fixture.selectedName(), "Alpha");
}
