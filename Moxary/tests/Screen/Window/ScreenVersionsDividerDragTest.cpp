/*
 * Runs the divider and compact-list behaviour against the real ScreenVersionsPane and its list
 * controller, using real pointer drags and row selections. The pane's selection handler sends a
 * picked row to window->showVersion, so select() goes through the list as a user would. The test
 * first finds the row of the wanted version among the list's cell types. TearDown destroys the
 * window and drains events, so deferred work finishes while the fixture's members still exist.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Versions/ScreenVersionsPane.h>
#include <Moxary/Screen/Versions/ScreenVersionsRows.h>
#include <Moxary/Screen/Versions/ScreenVersionsViewController.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <QSplitter>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Version> version(const std::string& identifier, int day)
{
    // The date counts days from the epoch, so the older version is two days before the latest.
    return Quendle::Version::make(Identifier(identifier),
        decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[]})"),
        Quendle::Date(std::chrono::hours(24 * (19'800 + day))));
}

// The screen window with the real versions list, its pane open.
class ScreenVersionsDividerDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Identifier("project");
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
        ScreenSplitViewController::Services services;
        auto owned = std::make_unique<ScreenVersionsPane>();
        pane = owned.get();
        services.versionsPane = std::move(owned);
        window = std::make_unique<ScreenSplitViewController>(
            project, ScreenList { screen }, screen->identifier(), std::make_shared<ScreenStack>(), std::move(services));
        // Selecting a row in the list shows that version in the window, which select() then
        // asserts.
        pane->setVersionSelectionHandler([this](const auto& picked) { window->showVersion(picked); });
        window->view()->resize(1300, 800);
        window->view()->show();
        window->setVersionsPaneCollapsed(false);
        Testing::drainEvents();
    }
    void TearDown() override
    {
        window.reset();
        Testing::drainEvents();
    }

    void select(const std::shared_ptr<Quendle::Version>& picked)
    {
        auto* list = pane->controller();
        // rowOf's result is dereferenced, so picked must appear in the list.
        list->selectRow(*ScreenVersionsRows::rowOf(list->cellTypes(), *picked));
        ASSERT_EQ(window->shownVersion(), picked);
    }

    // Drags the first divider with the pointer to x in the splitter.
    void dragTo(int x)
    {
        QSplitterHandle* handle = window->splitter()->handle(1);
        const QPoint grip = handle->rect().center();
        // Maps the splitter x into the handle's own coordinates and keeps the grip's height, so x
        // is an absolute position rather than an offset.
        const QPoint target = handle->mapFrom(window->splitter(), QPoint(x, handle->y() + grip.y()));
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, target);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, target);
        Testing::drainEvents();
    }

    // The first splitter section is the versions pane.
    int paneWidth() const { return window->splitter()->sizes().front(); }

    Testing::RecordingDialogs dialogs;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> latest = version("v2", 0);
    std::shared_ptr<Quendle::Version> older = version("v1", -2);
    // Declared after latest and older, which its initialiser reads, so member order matters.
    std::shared_ptr<Quendle::Screen> screen = Quendle::Screen::make(Identifier("one"), "One", "", latest,
        std::nullopt, std::nullopt, std::vector { latest, older }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    ScreenVersionsPane* pane = nullptr;
    std::unique_ptr<ScreenSplitViewController> window;
};

TEST_F(ScreenVersionsDividerDragTest, DraggingTheDividerOutOfTheStripWidensTheListAndBackNarrowsIt)
{
    select(older);
    dragTo(100);
    ASSERT_TRUE(pane->controller()->isCompact());
    // A compact list holds the divider at about the compact width, whatever x the pointer reached.
    EXPECT_LE(paneWidth(), int(ScreenVersionsRows::compactWidth) + 1);

    // The strip holds the divider at its width; the pointer past 125 points still widens the list.
    dragTo(300);
    EXPECT_FALSE(pane->controller()->isCompact());
    // Widening takes the pane to at least the full list's minimum width.
    EXPECT_GE(paneWidth(), int(ScreenVersionsRows::minimumWidth));
    // MOXARY_SCREEN_DIVIDER_PNG names a file for a picture of the widened list.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_DIVIDER_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    dragTo(100);
    EXPECT_TRUE(pane->controller()->isCompact());
}

TEST_F(ScreenVersionsDividerDragTest, WithTheLatestVersionTheStripWidensButTheFullListStays)
{
    // With the latest version shown, narrowing keeps the full list.
    dragTo(100);
    EXPECT_FALSE(pane->controller()->isCompact());

    // The list's own toggle with an older version made it compact; the latest is picked again.
    select(older);
    // The list's own toggle compacts it while the older version is shown.
    pane->controller()->toggleButtonClicked();
    ASSERT_TRUE(pane->controller()->isCompact());
    // Picking the latest again keeps the compact form; only a wider drag changes it.
    select(latest);
    ASSERT_TRUE(pane->controller()->isCompact());
    dragTo(300);
    EXPECT_FALSE(pane->controller()->isCompact());
    EXPECT_GE(paneWidth(), int(ScreenVersionsRows::minimumWidth));
}

} // namespace
