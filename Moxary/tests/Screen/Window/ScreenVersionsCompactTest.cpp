/*
 * Checks how ScreenSplitViewController switches a versions pane between its full and compact
 * forms. The fixture's screen has a latest and an older version. Moving the first divider across
 * ScreenVersionsCompacting::compactThreshold changes the form only while the older version is
 * shown; with the latest, the pane may only widen. The versions command compacts or expands the
 * list with an older version and collapses the pane with the latest. CompactingPane only stores
 * the flag, so each test reads the controller's choice directly.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/ScreenPane.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/ScreenVersionsCompacting.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <QSplitter>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Command = ScreenSplitViewController::Command;

namespace {

// A versions pane whose list has a compact form.
class CompactingPane : public ScreenPane, public ScreenVersionsCompacting
{
public:
    QWidget* paneWidget() override
    {
        // Built lazily on first call and then reused, so repeated calls return one widget.
        if (!widget)
            widget = new QWidget;
        return widget;
    }
    // Ignores the screen it is given; only the compact flag matters to these tests.
    void showScreen(const std::shared_ptr<Quendle::Screen>&, const std::shared_ptr<Quendle::Version>&) override { }
    bool isCompact() const override { return compact; }
    void setCompact(bool value) override { compact = value; }

    QWidget* widget = nullptr;
    bool compact = false;
};

std::shared_ptr<Quendle::Version> version(const std::string& identifier, int day)
{
    // The date counts days from the epoch: day -3 gives 19,797 days, so the older version is three
    // days before the latest.
    return Quendle::Version::make(Quendle::Identifier(identifier),
        decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[]})"),
        Quendle::Date(std::chrono::hours(24 * (19'800 + day))));
}

class ScreenVersionsCompactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        screen = Quendle::Screen::make(Quendle::Identifier("home"), "Home", "", latest, std::nullopt, std::nullopt,
            std::vector { latest, older }, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // Links the screen to the project before the controller is built from them.
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
        ScreenSplitViewController::Services services;
        // The raw pointer is taken before ownership moves into services, so tests can keep reading
        // the pane.
        auto owned = std::make_unique<CompactingPane>();
        pane = owned.get();
        services.versionsPane = std::move(owned);
        window = std::make_unique<ScreenSplitViewController>(
            project, ScreenList { screen }, screen->identifier(), std::make_shared<ScreenStack>(), std::move(services));
        window->view()->resize(1300, 800);
        window->view()->show();
        // Opens the versions pane so the first divider sits beside a visible list.
        window->setVersionsPaneCollapsed(false);
        Testing::drainEvents();
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> latest = version("v2", 0);
    std::shared_ptr<Quendle::Version> older = version("v1", -3);
    std::shared_ptr<Quendle::Screen> screen;
    CompactingPane* pane = nullptr;
    std::unique_ptr<ScreenSplitViewController> window;
};

TEST_F(ScreenVersionsCompactTest, DraggingTheFirstDividerAcross125PointsSwitchesTheListsForm)
{
    // An older version is shown first, because with the latest the list never compacts.
    window->showVersion(older);
    ASSERT_EQ(window->shownVersion(), older);
    // Drags the divider's handle until the pane is that wide.
    const auto drag = [&](int width) {
        QSplitterHandle* handle = window->splitter()->handle(1);
        const QPoint grip = handle->rect().center();
        // Offset from the current width, e.g. a pane 250 wide dragged to 100 moves the handle by
        // -150.
        const int by = width - window->splitter()->sizes().front();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(by, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(by, 0));
    };
    // Each target crosses the threshold in turn: down to 100, up to 200, down to 90, up to 180.
    for (const auto& [position, compact] : { std::pair { 100, true }, { 200, false }, { 90, true }, { 180, false } }) {
        drag(position);
        EXPECT_NEAR(window->splitter()->sizes().front(), position, 3);
        EXPECT_EQ(pane->isCompact(), compact) << position;
    }
    // Exactly at the threshold the form stays, whichever it is.
    for (const bool compact : { false, true }) {
        // Set directly, bypassing the controller, to try both starting forms.
        pane->compact = compact;
        Q_EMIT window->splitter()->splitterMoved(ScreenVersionsCompacting::compactThreshold, 1);
        EXPECT_EQ(pane->isCompact(), compact);
    }
    // The other divider is the inspector's.
    Q_EMIT window->splitter()->splitterMoved(300, 2);
    EXPECT_TRUE(pane->isCompact());
}

TEST_F(ScreenVersionsCompactTest, WithTheLatestVersionOnlyACompactListWidens)
{
    ASSERT_EQ(window->shownVersion(), latest);
    // Narrowing the divider with the latest version shown does not compact the list.
    Q_EMIT window->splitter()->splitterMoved(100, 1);
    EXPECT_FALSE(pane->isCompact());
    pane->compact = true;
    // A list that is already compact still widens when the divider passes the threshold.
    Q_EMIT window->splitter()->splitterMoved(200, 1);
    EXPECT_FALSE(pane->isCompact());
}

TEST_F(ScreenVersionsCompactTest, TheVersionsCommandCompactsWithAnOlderVersionAndHidesWithTheLatest)
{
    window->showVersion(older);
    // With an older version, the pane is open and the command offers to hide it.
    EXPECT_EQ(window->commandTitle(Command::versions), window->tr("Hide Versions"));
    // Instead of collapsing the pane, the command compacts the list and keeps the pane open; a
    // second use expands it again.
    window->performCommand(Command::versions);
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    EXPECT_TRUE(pane->isCompact());
    EXPECT_EQ(window->commandTitle(Command::versions), QStringLiteral("Show Versions"));
    window->performCommand(Command::versions);
    EXPECT_FALSE(pane->isCompact());

    // Collapsing a compact list opens it at full width the next time.
    pane->compact = true;
    // With the latest version the same command collapses the pane and clears the compact flag.
    window->showVersion(latest);
    window->performCommand(Command::versions);
    EXPECT_TRUE(window->isVersionsPaneCollapsed());
    EXPECT_FALSE(pane->isCompact());
    EXPECT_EQ(window->commandTitle(Command::versions), QStringLiteral("Show Versions"));
}

} // namespace
