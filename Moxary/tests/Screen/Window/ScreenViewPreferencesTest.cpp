/*
 * Checks how the screen view reads and writes two user settings through its services: the canvas
 * magnification remembered per project, and the shared grid-hidden choice. Each controller gets
 * callbacks that read a stored value and record writes. The tests can thus see what a view opens
 * with and what it keeps after a change. The magnification cases cover a stored value that is
 * missing, beyond the zoom steps, zero or NaN, and a screen with no project. The grid case shows
 * two open views and a later one sharing a single stored flag.
 */
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Window/ScreenViewController.h>

#include <QToolButton>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

TEST(ScreenViewPreferencesTest, AScreenOpensAtItsProjectsLastMagnificationAndKeepsTheNext)
{
    struct Case
    {
        const char* name;
        bool inProject;
        std::optional<double> stored;
        double opensAt;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A stored 40 is clamped to the largest step, 5.0. Zero, NaN and nothing stored fall back to
    // 1.0, and without a project the stored value is not used.
    const std::vector<Case> cases {
        { "remembered", true, 2.0, 2.0 },
        { "nothing remembered", true, std::nullopt, 1.0 },
        { "beyond the steps", true, 40.0, 5.0 },
        { "zero", true, 0.0, 1.0 },
        { "not a number", true, nan, 1.0 },
        { "no project", false, 2.0, 1.0 },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[]})"));
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("project");
        // Only the project cases give the screen a barrel; otherwise it belongs to no project.
        if (each.inProject)
            shown.screen->setBarrel(project);
        std::vector<std::pair<std::string, double>> kept;
        ScreenViewController::Services services;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        // The reader must be asked about the screen's own project object, not a copy.
        services.storedMagnification = [&](const Quendle::Barrel& barrel) {
            EXPECT_EQ(&barrel, project.get());
            return each.stored;
        };
        services.storeMagnification = [&](const Quendle::Barrel& barrel, double level) {
            kept.emplace_back(barrel.identifier.rawValue, level);
        };
        ScreenViewController controller(shown.screen, shown.version, std::move(services));
        controller.view()->resize(900, 700);
        // Read right after construction and resize, before any user change.
        EXPECT_DOUBLE_EQ(controller.canvas()->magnification(), each.opensAt);

        // Clears any write made while opening, so only the zoom-out's writes are checked.
        kept.clear();
        controller.zoomOut();
        const double now = controller.canvas()->magnification();
        // Zooming out always lowers the magnification, even from the smallest fallback case, 1.0.
        ASSERT_LT(now, each.opensAt);
        if (each.inProject) {
            ASSERT_FALSE(kept.empty());
            // The new level is kept under the project's identifier, e.g. ("project", now).
            EXPECT_EQ(kept.back(), std::make_pair(std::string("project"), now));
        } else {
            // Without a project nothing is written, since there is no key to keep it under.
            EXPECT_TRUE(kept.empty());
        }
    }
}

TEST(ScreenViewPreferencesTest, TheGridFollowsTheUsersSharedChoice)
{
    const auto shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,
        "grid":{"vertical":{"columnWidth":80,"numberOfCols":4,"gutterWidth":16,"guttersOnOutside":true}},"layers":[]})"));
    // Nothing stored reads as hidden, as the user's preference does.
    bool stored = true;
    int writes = 0;
    // Every controller made here shares stored and writes by reference, as views sharing one user
    // preference would.
    const auto make = [&] {
        ScreenViewController::Services services;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.isGridHiddenPreference = [&] { return stored; };
        services.setGridHiddenPreference = [&](bool hidden) {
            ++writes;
            stored = hidden;
        };
        return std::make_unique<ScreenViewController>(shown.screen, shown.version, std::move(services));
    };
    auto first = make();
    auto second = make();
    // Asking for each view builds it, so the grid button exists before it is looked up.
    for (auto* view : { first.get(), second.get() }) {
        view->view();
        EXPECT_TRUE(view->isGridHidden());
        // The button is found by its object name, and it is unchecked while the grid is hidden.
        auto* button = view->view()->findChild<QToolButton*>(QStringLiteral("gridButton"));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isChecked());
    }

    // The first change goes through the keeper once and flips the shared flag.
    first->setGridHidden(false);
    EXPECT_FALSE(stored);
    EXPECT_EQ(writes, 1);
    // The keeper tells the other views; passing the stored choice on writes nothing again.
    second->setGridHidden(stored);
    EXPECT_FALSE(second->isGridHidden());
    EXPECT_EQ(writes, 1);
    // A view opened later starts with the choice.
    EXPECT_FALSE(make()->isGridHidden());

    // Without a keeper each view starts with the grid shown and keeps its choice to itself.
    ScreenViewController::Services none;
    none.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
        return std::shared_ptr<CancelableTask>();
    };
    // No grid reader or writer is set, so this view starts with the grid shown.
    ScreenViewController alone(shown.screen, shown.version, std::move(none));
    EXPECT_FALSE(alone.isGridHidden());
    alone.setGridHidden(true);
    // Its change stays local, so the write count stays at 1.
    EXPECT_EQ(writes, 1);
}

} // namespace
