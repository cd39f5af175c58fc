/*
 * Tests the page stack of ScreenInspectorColumn, alone and inside a screen window. The screen
 * information sits at the bottom. A single layer page replaces any previous one above it, and the
 * assets page opens from the information's assets row and closes with its back request. Showing
 * another screen returns the column to the information for that screen. Inside the window the
 * column follows the canvas selection and keeps one width on every page.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Screen/Inspector/InspectorFooterDetailView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenInspectorViewController.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QSplitter>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A plain shape "a", and a group "b" that names the component "Button" and holds a child "label".
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1},
 {"_id":"b","name":"Button","sourceId":"s-b","type":"group","componentName":"Button","rect":{"x":40,"y":180,"width":120,"height":40},"opacity":1,"layers":[
   {"_id":"label","name":"Label","sourceId":"s-l","type":"shape","rect":{"x":0,"y":0,"width":60,"height":20},"opacity":1}]}]})";

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
{
    auto version = Quendle::Version::make(
        Quendle::Identifier("v-" + identifier), decodeSnapshot(snapshotJson), {});
    // Every screen gets one version whose snapshot is decoded from the same JSON.
    return Quendle::Screen::make(Quendle::Identifier(identifier), name, "Hand-off notes", version,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

std::shared_ptr<Quendle::Layer> layerOf(const Quendle::Screen& screen, const std::string& identifier)
{
    const auto& snapshot = *screen.latestVersion()->snapshot();
    for (const auto* list : { &snapshot.flattenedLayers(), &snapshot.groupLayers() }) {
        for (const auto& layer : list->value_or(std::vector<std::shared_ptr<Quendle::Layer>> {})) {
            if (layer->identifier.rawValue == identifier)
                return layer;
        }
    }
    return nullptr;
}

class ScreenInspectorColumnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        for (const auto& screen : screens) {
            map->emplace(screen->identifier(), screen);
            screen->setBarrel(project);
        }
        project->setScreensByIdentifier(std::move(map));
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")),
            Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        // A section holding the "button" component, which is what lets the canvas count the
        // "Button" layer as one reusable component.
        project->setComponentSections(std::vector { Quendle::ComponentSection::create(
            Quendle::Identifier("section"), "Section", std::nullopt, std::nullopt,
            Quendle::ComponentSection::Components { component("button", "Button") }, nullptr,
            std::nullopt) });
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    }
    void TearDown() override { UserController::shared().setUser(nullptr); }

    // Names each page from the bottom up; the screen inspector is counted as "information" because
    // it holds the information view.
    std::vector<const char*> pageKinds(const ScreenInspectorColumn& column) const
    {
        std::vector<const char*> kinds;
        for (auto* page : column.pages()) {
            // The screen inspector holds the information under its invite hint.
            if (qobject_cast<ScreenInformationViewController*>(page) || qobject_cast<ScreenInspectorViewController*>(page))
                kinds.push_back("information");
            else if (qobject_cast<LayerInspectorViewController*>(page))
                kinds.push_back("layer");
            else if (qobject_cast<ScreenAssetsViewController*>(page))
                kinds.push_back("assets");
            else
                kinds.push_back("?");
        }
        return kinds;
    }

    using Kinds = std::vector<std::string>;
    // Copies the names into strings, so comparisons check their text and not the addresses of the
    // literals.
    Kinds kindsOf(const ScreenInspectorColumn& column) const
    {
        const auto kinds = pageKinds(column);
        return Kinds(kinds.begin(), kinds.end());
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    ScreenList screens { makeScreen("one", "Home"), makeScreen("two", "Profile") };
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenInspectorColumnTest, LayersReplaceEachOtherAboveTheInformation)
{
    ScreenInspectorColumn column(project);
    // The test takes the pane widget and deletes it, so the pane outlives nothing it uses.
    std::unique_ptr<QWidget> pane(column.paneWidget());
    const auto& first = screens[0];
    const auto snapshot = first->latestVersion()->snapshot();
    column.showScreen(first, first->latestVersion());
    EXPECT_EQ(kindsOf(column), Kinds({ "information" }));

    column.showLayer(layerOf(*first, "a").get(), snapshot);
    // Showing a second layer replaces the first layer page instead of stacking a second one.
    column.showLayer(layerOf(*first, "b").get(), snapshot);
    EXPECT_EQ(kindsOf(column), Kinds({ "information", "layer" }));
    ASSERT_TRUE(column.layerInspectorViewController());
    EXPECT_EQ(column.layerInspectorViewController()->layer(), layerOf(*first, "b"));
    EXPECT_EQ(column.topPage(), column.layerInspectorViewController());

    // A layer the snapshot does not hold leaves the inspector like a cleared selection.
    column.showLayer(nullptr, nullptr);
    EXPECT_EQ(kindsOf(column), Kinds({ "information" }));

    // The assets row opens the assets tab; its back button returns.
    QTest::mouseClick(column.informationViewController()->assetsView(), Qt::LeftButton);
    EXPECT_EQ(kindsOf(column), Kinds({ "information", "assets" }));
    Q_EMIT column.assetsViewController()->backRequested();
    EXPECT_EQ(kindsOf(column), Kinds({ "information" }));

    // Another screen starts at the information again, for that screen.
    column.showLayer(layerOf(*first, "a").get(), snapshot);
    column.showScreen(screens[1], screens[1]->latestVersion());
    EXPECT_EQ(kindsOf(column), Kinds({ "information" }));
    EXPECT_EQ(column.informationViewController()->screen(), screens[1]);
    // Queued events run before the column is destroyed at the end of the test.
    Testing::drainEvents();
}

TEST_F(ScreenInspectorColumnTest, TheWindowKeepsCanvasAndColumnInStep)
{
    ScreenSplitViewController::Services services;
    services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project);
    auto window = std::make_unique<ScreenSplitViewController>(project, screens,
        Quendle::Identifier("one"), std::make_shared<ScreenStack>(), std::move(services));
    window->view()->resize(1300, 800);
    window->view()->show();
    auto* column = static_cast<ScreenInspectorColumn*>(window->inspectorColumn());
    // The column's pane is the third widget of the window's splitter.
    EXPECT_EQ(window->splitter()->widget(2), column->paneWidget());
    EXPECT_EQ(kindsOf(*column), Kinds({ "information" }));
    // The summary counts the components the canvas found.
    EXPECT_EQ(column->informationViewController()->reusableComponentsDescription(),
        "Using 1 component in this screen.");
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_INFORMATION_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    auto* layers = window->screenViewController()->canvas()->layersView();
    layers->setSelectedLayer(layerOf(*screens[0], "a"));
    EXPECT_EQ(kindsOf(*column), Kinds({ "information", "layer" }));
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_LAYER_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    // The inspector's close button drops the canvas selection and leaves the inspector.
    Q_EMIT column->layerInspectorViewController()->didClose();
    EXPECT_FALSE(layers->selectedLayer());
    EXPECT_EQ(kindsOf(*column), Kinds({ "information" }));

    layers->setSelectedLayer(layerOf(*screens[0], "b"));
    // Moving to the next screen with a layer selected still leaves only the information, now for
    // "Profile".
    window->showNext();
    EXPECT_EQ(kindsOf(*column), Kinds({ "information" }));
    EXPECT_EQ(column->informationViewController()->screen(), screens[1]);
    Testing::drainEvents();
}

// Whichever page the column shows, it keeps one width: the canvas beside it does not jump.
TEST_F(ScreenInspectorColumnTest, TheColumnKeepsOneWidthAcrossItsPages)
{
    ScreenSplitViewController::Services services;
    services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project);
    auto window = std::make_unique<ScreenSplitViewController>(project, screens,
        Quendle::Identifier("one"), std::make_shared<ScreenStack>(), std::move(services));
    window->view()->resize(1300, 800);
    window->view()->show();
    Testing::drainEvents();
    auto* column = static_cast<ScreenInspectorColumn*>(window->inspectorColumn());
    // Runs pending events first so the splitter has settled, then reads the column's width and
    // that of the pane at index 1.
    const auto widths = [&] {
        Testing::drainEvents();
        return std::pair { window->splitter()->sizes().value(2), window->splitter()->sizes().value(1) };
    };
    const auto information = widths();
    // The information page sets the width every other page must keep, at least 260 points.
    EXPECT_GE(information.first, 260);

    auto* layers = window->screenViewController()->canvas()->layersView();
    layers->setSelectedLayer(layerOf(*screens[0], "a"));
    ASSERT_EQ(kindsOf(*column), Kinds({ "information", "layer" }));
    EXPECT_EQ(widths(), information) << "with the layer inspector";

    layers->setSelectedLayer(nullptr);
    QTest::mouseClick(column->informationViewController()->assetsView(), Qt::LeftButton);
    ASSERT_EQ(kindsOf(*column), Kinds({ "information", "assets" }));
    EXPECT_EQ(widths(), information) << "on the assets tab";
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_ASSETS_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    Q_EMIT column->assetsViewController()->backRequested();
    layers->setSelectedLayer(layerOf(*screens[0], "b"));
    // Returning from assets and selecting another layer must still give the same pair of widths.
    EXPECT_EQ(widths(), information) << "back with a layer";
}

} // namespace

