/*
 * Checks how the screen window opens, collapses and stacks its inspector column. A first resolved
 * dot reopens a collapsed inspector at its first page, once per hints store and never without one.
 * Dragging the right divider off the edge collapses the inspector to a grab strip that a long
 * enough pull reopens. Layer inspectors stack above the components list and pop back to it. Each
 * test builds one project with a single two-layer screen and opens a ScreenSplitViewController,
 * with or without a SettingsScreenHints store. It then reads the column's page order through
 * kinds().
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenComponentsListViewController.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenInspectorViewController.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenPaneGrabStrip.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/SettingsScreenHints.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// Two plain shapes, "a" and "c", with no component instances, so selecting either pushes a plain
// layer inspector.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1},
 {"_id":"c","name":"Card","sourceId":"s-c","type":"shape","rect":{"x":20,"y":160,"width":200,"height":100},"opacity":1}]})";

// The components list another area makes; here only a page with a label.
class StubComponentsList : public ScreenComponentsListViewController
{
public:
    // Ignores what it is given; the tests only check where this page sits among the column's
    // pages.
    void setScreenComponents(std::vector<ScreenComponent>, std::shared_ptr<Quendle::Barrel>) override { }

protected:
    QWidget* loadView() override { return new QLabel(QStringLiteral("Components")); }
};

class ScreenWindowInspectorRevealTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")),
            Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    }
    void TearDown() override
    {
        window.reset();
        Testing::drainEvents();
        UserController::shared().setUser(nullptr);
    }

    // Each call makes a new store over the same settings file, so a later store reads what an
    // earlier one dismissed.
    std::shared_ptr<SettingsScreenHints> store()
    {
        SettingsScreenHints::Options options;
        options.settings = &settings;
        return std::make_shared<SettingsScreenHints>(options);
    }

    // hints may be nullptr, which gives a window with no hint store. The components list factory
    // returns stubs only.
    void open(std::shared_ptr<ScreenHints> hints)
    {
        ScreenSplitViewController::Services services;
        services.screenView.hints = std::move(hints);
        ScreenInspectorColumn::Options options;
        options.information.makeComponentsList = [](std::vector<ScreenComponent>, std::shared_ptr<Quendle::Barrel>) {
            return new StubComponentsList;
        };
        services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project, std::move(options));
        window = std::make_unique<ScreenSplitViewController>(project, ScreenList { screen }, screen->identifier(),
            std::make_shared<ScreenStack>(), std::move(services));
        window->view()->resize(1300, 800);
        window->view()->show();
        Testing::drainEvents();
        column = static_cast<ScreenInspectorColumn*>(window->inspectorColumn());
    }

    // Names each page from bottom to top, so {"information", "components", "layer"} means the
    // layer inspector is on top. Any unknown page shows as "?".
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> result;
        for (auto* page : column->pages()) {
            if (qobject_cast<ScreenInspectorViewController*>(page))
                result.push_back("information");
            else if (qobject_cast<LayerInspectorViewController*>(page))
                result.push_back("layer");
            else if (qobject_cast<ScreenComponentsListViewController*>(page))
                result.push_back("components");
            else
                result.push_back("?");
        }
        return result;
    }

    SnapshotLayersView* layers() const { return window->screenViewController()->canvas()->layersView(); }
    std::shared_ptr<Quendle::Layer> layer(const std::string& identifier) const
    {
        // Only flattened layers are searched, which holds both shapes; an unknown identifier gives
        // nullptr.
        for (const auto& each : *screen->latestVersion()->snapshot()->flattenedLayers()) {
            if (each->identifier.rawValue == identifier)
                return each;
        }
        return nullptr;
    }
    // The user closed the inspector column.
    void collapseInspector() const
    {
        // Pane 2 is the inspector. Its width is given to pane 1 so the total stays the same: sizes
        // 300, 700, 300 become 300, 1000, 0.
        QList<int> sizes = window->splitter()->sizes();
        sizes[1] += sizes[2];
        sizes[2] = 0;
        window->splitter()->setSizes(sizes);
        Testing::drainEvents();
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(window->isInspectorCollapsed());
    }
    // Drags a widget with the pointer from its centre by dx.
    static void drag(QWidget* widget, int dx)
    {
        // One press, one move and one release at the same offset, then a drain so the splitter and
        // strip apply the drag.
        const QPoint grip = widget->rect().center();
        QTest::mousePress(widget, Qt::LeftButton, {}, grip);
        QTest::mouseMove(widget, grip + QPoint(dx, 0));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, grip + QPoint(dx, 0));
        Testing::drainEvents();
    }

    using Kinds = std::vector<std::string>;
    // Must stay declared before settings, whose initializer uses the folder's path.
    QTemporaryDir folder;
    QSettings settings { folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen = Quendle::Screen::make(Quendle::Identifier("one"), "Home", "",
        Quendle::Version::make(Quendle::Identifier("v1"), decodeSnapshot(snapshotJson), {}), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    Testing::RecordingDialogs dialogs;
    std::unique_ptr<ScreenSplitViewController> window;
    ScreenInspectorColumn* column = nullptr;
};

TEST_F(ScreenWindowInspectorRevealTest, TheFirstResolvedDotOpensTheInspectorAtItsFirstPageOnlyOnce)
{
    open(store());
    layers()->setSelectedLayer(layer("a"));
    // Selecting "a" pushes a layer inspector above the information page before the column is
    // collapsed.
    ASSERT_EQ(kinds(), Kinds({ "information", "layer" }));
    collapseInspector();

    // The first resolved dot reopens the inspector at least 260 wide, hides the strip, and pops
    // back to the information page.
    window->screenViewController()->dotWasResolved();
    EXPECT_FALSE(window->isInspectorCollapsed());
    EXPECT_GE(window->splitter()->sizes().value(2), 260);
    EXPECT_FALSE(window->inspectorGrabStrip()->isVisible());
    EXPECT_EQ(kinds(), Kinds({ "information" }));
    // Dismissed for the user, in the map every hint store of the application reads.
    EXPECT_TRUE(settings.value(SettingsScreenHints::hintsKey).toMap().value("ResolvedDots").toBool());
    EXPECT_FALSE(store()->shouldShowHint(ScreenSplitViewController::resolvedDotsHint));

    // A second resolved dot leaves the column as the user left it.
    layers()->setSelectedLayer(layer("c"));
    collapseInspector();
    // The hint is now dismissed, so the collapse and the layer page are both left alone.
    window->screenViewController()->dotWasResolved();
    EXPECT_TRUE(window->isInspectorCollapsed());
    EXPECT_EQ(kinds(), Kinds({ "information", "layer" }));
}

TEST_F(ScreenWindowInspectorRevealTest, WithoutAHintStoreAResolvedDotChangesNothing)
{
    open(nullptr);
    layers()->setSelectedLayer(layer("a"));
    collapseInspector();
    // With no hint store, the reveal has nothing to ask, so the column stays collapsed and the
    // layer page stays.
    window->revealInspectorForResolvedDots();
    EXPECT_TRUE(window->isInspectorCollapsed());
    EXPECT_EQ(kinds(), Kinds({ "information", "layer" }));
}

TEST_F(ScreenWindowInspectorRevealTest, TheInspectorCollapsesAtTheRightEdgeAndItsStripDragsItOpen)
{
    open(nullptr);
    auto* strip = window->inspectorGrabStrip();
    EXPECT_FALSE(strip->isVisible());
    QSplitter* splitter = window->splitter();
    // Handle 2 is the divider on the inspector's left. Dragging it by the splitter width minus its
    // x moves it past the right edge.
    QSplitterHandle* divider = splitter->handle(2);
    drag(divider, splitter->width() - divider->x());
    ASSERT_TRUE(window->isInspectorCollapsed());
    ASSERT_TRUE(strip->isVisible());
    // The collapsed inspector leaves a strip of stripWidth flush with the splitter's right edge.
    EXPECT_EQ(strip->geometry().right(), splitter->geometry().right());
    EXPECT_EQ(strip->width(), ScreenPaneGrabStrip::stripWidth);
    // MOXARY_SCREEN_COLLAPSED_PNG names a file for a picture of the window without its inspector.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_COLLAPSED_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    // A short pull leaves it closed; a longer one opens it under the pointer, within its limits.
    drag(strip, -20);
    EXPECT_TRUE(window->isInspectorCollapsed());
    drag(strip, -300);
    EXPECT_FALSE(window->isInspectorCollapsed());
    EXPECT_NEAR(splitter->sizes().value(2), 300, 6);
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(ScreenWindowInspectorRevealTest, LayersOpenAboveTheComponentsListAndLeaveBackToIt)
{
    open(nullptr);
    column->informationViewController()->openComponentsList();
    ASSERT_EQ(kinds(), Kinds({ "information", "components" }));
    // The components list page, kept to check that it is on top again once the layer inspector
    // leaves.
    auto* list = column->pages().at(1);

    layers()->setSelectedLayer(layer("a"));
    EXPECT_EQ(kinds(), Kinds({ "information", "components", "layer" }));
    // Another layer replaces the inspector instead of stacking a second one.
    layers()->setSelectedLayer(layer("c"));
    EXPECT_EQ(kinds(), Kinds({ "information", "components", "layer" }));
    EXPECT_EQ(column->layerInspectorViewController()->layer(), layer("c"));

    // A null selection pops only the layer inspector, leaving the list on top.
    layers()->setSelectedLayer(nullptr);
    EXPECT_EQ(kinds(), Kinds({ "information", "components" }));
    EXPECT_EQ(column->topPage(), list);

    // The resolved-dot reveal goes back to the very first page.
    window.reset();
    // A new window with a hint store, so the reveal acts and pops the components list as well.
    open(store());
    column->informationViewController()->openComponentsList();
    window->revealInspectorForResolvedDots();
    EXPECT_EQ(kinds(), Kinds({ "information" }));
}

} // namespace
