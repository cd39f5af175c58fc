/*
 * Tests how the inspector column inside a screen window answers requests. A one-screen project
 * whose only member is its owner gets the screen inspector, with its invite hint, as the bottom
 * page. Selecting a layer pushes the layer inspector above it. The layer inspector's signals are
 * routed to the canvas selection, to LinkPolicy's external opener and to the window's own signals.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenInspectorViewController.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"b","name":"Button","sourceId":"s-b","type":"group","rect":{"x":40,"y":180,"width":120,"height":40},"opacity":1,"layers":[
   {"_id":"label","name":"Label","sourceId":"s-l","type":"shape","rect":{"x":0,"y":0,"width":60,"height":20},"opacity":1}]}]})";

// Looks a layer up by identifier in the flattened layers first and then the group layers, since
// the snapshot keeps them in two lists; null when neither holds it.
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

class ScreenInspectorColumnRequestsTest : public ::testing::Test
{
protected:
    // The signed-in user "ada" is the project's only member and its owner, which is the state in
    // which the invite hint shows.
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        auto version = Quendle::Version::make(Quendle::Identifier("v-one"), decodeSnapshot(snapshotJson), {});
        screen = Quendle::Screen::make(Quendle::Identifier("one"), "Home", "", version, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Quendle::BarrelMember::Role::owner,
            std::nullopt, std::nullopt) });
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("ada")), std::nullopt));
        // Links are captured instead of opened, so the tests can check which URLs left the app.
        LinkPolicy::setExternalOpener([this](const QUrl& url) { opened.push_back(url); });

        ScreenInspectorColumn::Options options;
        // A configured article URL, so its route through the column can be told apart from other
        // article links.
        options.localConfigurationArticle = QUrl(QStringLiteral("https://help.example/local"));
        ScreenSplitViewController::Services services;
        services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project, options);
        window = std::make_unique<ScreenSplitViewController>(project, ScreenList { screen }, screen->identifier(),
            std::make_shared<ScreenStack>(), std::move(services));
        window->view()->resize(1300, 800);
        window->view()->show();
        // Pending events are run so the window has laid out and built its pages before the tests
        // look at them.
        Testing::drainEvents();
        // The window was given a ScreenInspectorColumn through its services, so the downcast
        // holds.
        column = static_cast<ScreenInspectorColumn*>(window->inspectorColumn());
        layers = window->screenViewController()->canvas()->layersView();
    }
    // The window goes first and its queued events are run before the opener and the user it uses
    // are reset.
    void TearDown() override
    {
        window.reset();
        Testing::drainEvents();
        LinkPolicy::setExternalOpener(nullptr);
        UserController::shared().setUser(nullptr);
    }

    Testing::RecordingDialogs dialogs;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    std::vector<QUrl> opened;
    std::unique_ptr<ScreenSplitViewController> window;
    ScreenInspectorColumn* column = nullptr;
    SnapshotLayersView* layers = nullptr;
};

TEST_F(ScreenInspectorColumnRequestsTest, TheScreenInspectorWithItsInviteHintIsTheBottomPage)
{
    auto* inspector = column->screenInspectorViewController();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(column->topPage(), inspector);
    EXPECT_EQ(column->informationViewController(), inspector->informationViewController());
    // A project nobody else has joined yet asks its owner to share it.
    ASSERT_TRUE(inspector->inviteHintView());
    EXPECT_TRUE(inspector->inviteHintView()->isVisible());
    EXPECT_TRUE(inspector->informationViewController()->view()->isVisible());
    // An environment variable, when set, names a file for a screenshot of the window; tests pass
    // either way.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_INSPECTOR_COLUMN_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    // A layer pushes the layer inspector above it; a cleared selection returns to it.
    layers->setSelectedLayer(layerOf(*screen, "label"));
    // Selecting on the canvas alone must change the column's top page.
    EXPECT_TRUE(qobject_cast<LayerInspectorViewController*>(column->topPage()));
    layers->setSelectedLayer(nullptr);
    EXPECT_EQ(column->topPage(), inspector);
}

TEST_F(ScreenInspectorColumnRequestsTest, TheLayerInspectorsRequestsReachTheCanvasTheWindowAndTheLinkPolicy)
{
    layers->setSelectedLayer(layerOf(*screen, "label"));
    auto* inspector = column->layerInspectorViewController();
    ASSERT_TRUE(inspector);

    // An asset's parent layer is selected on the canvas, and inspected in turn.
    Q_EMIT inspector->didSelectLayer(layerOf(*screen, "b"));
    EXPECT_EQ(layers->selectedLayer(), layerOf(*screen, "b"));
    ASSERT_TRUE(column->layerInspectorViewController());
    EXPECT_EQ(column->layerInspectorViewController()->layer(), layerOf(*screen, "b"));
    inspector = column->layerInspectorViewController();

    // Help articles leave through the link policy.
    Q_EMIT inspector->didRequestLocalConfigurationArticle();
    Q_EMIT inspector->didRequestHighlightComponentsArticle();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://help.example/local")));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("https"));

    // What other areas answer becomes the window's signals.
    QSignalSpy variants(window.get(), &ScreenSplitViewController::componentVariantPanelRequested);
    QSignalSpy usedIn(window.get(), &ScreenSplitViewController::usedInScreensRequested);
    QSignalSpy storybook(window.get(), &ScreenSplitViewController::storybookIntegrationRequested);
    const auto button = component("button", "Button");
    Q_EMIT inspector->didClickVariantButton(button);
    Q_EMIT inspector->didRequestToOpenUsedInScreens(LayerComponentKind(button), project);
    Q_EMIT inspector->didRequestToAddStorybookIntegration(project);
    ASSERT_EQ(variants.count(), 1);
    // The variant panel request carries "Layer Detail" as its second argument, where the request
    // came from.
    EXPECT_EQ(variants.at(0).at(1).toString(), QStringLiteral("Layer Detail"));
    EXPECT_EQ(usedIn.count(), 1);
    EXPECT_EQ(storybook.count(), 1);

    // "Show All Components" drops the selection for the highlight of every component.
    Q_EMIT inspector->didRequestToShowAllComponents();
    EXPECT_FALSE(layers->selectedLayer());
    EXPECT_EQ(layers->componentHighlightMode(), ComponentHighlightMode::highlightAllComponents);
    EXPECT_EQ(column->topPage(), column->screenInspectorViewController());
}

} // namespace
