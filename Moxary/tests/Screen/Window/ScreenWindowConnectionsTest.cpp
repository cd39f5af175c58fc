// What the screen window's inspector column hands on: the user's hints to the layer inspector, a
// component's asset, finished downloads to the survey, and the components list to and from the
// canvas.

#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Assets/InspectorAssetsView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenComponentsListViewController.h>
#include <Moxary/Screen/Inspector/LayerInspectorHintView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Window/ScreenInspectorColumn.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/SettingsScreenHints.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Asset.h>
#include <Quendle/AssetContent.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// "b" is an instance of a component the design file alone knows; "plain" is no instance.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"b","name":"Button","sourceId":"s-b","type":"group","componentId":"virtual-button","componentName":"Button",
  "rect":{"x":40,"y":180,"width":120,"height":40},"opacity":1,"layers":[
   {"_id":"label","name":"Label","sourceId":"s-l","type":"shape","rect":{"x":0,"y":0,"width":60,"height":20},"opacity":1}]},
 {"_id":"plain","name":"Plain","sourceId":"s-p","type":"shape","rect":{"x":200,"y":20,"width":60,"height":60},"opacity":1}]})";

// Builds a one-content asset, a PNG at density scale 1, passing the identifier as each of the
// first three arguments. A nullopt layerIdentifier gives an asset tied to no layer.
std::shared_ptr<Quendle::Asset> asset(const std::string& identifier, std::optional<std::string> layerIdentifier)
{
    // Stays nullopt unless a layer string is given, so "nameless" in the asset cases has no layer
    // at all.
    std::optional<Quendle::Identifier> layer;
    if (layerIdentifier)
        layer = Quendle::Identifier(*layerIdentifier);
    auto content = std::make_shared<Quendle::AssetContent>();
    content->format = Quendle::AssetContent::Format::png;
    content->densityScale = 1;
    return Quendle::Asset::make(Quendle::Identifier(identifier), identifier, identifier, layer, true, { content }, false);
}

// A component whose own design has these assets.
std::shared_ptr<Quendle::Component> componentWithAssets(
    std::optional<std::vector<std::shared_ptr<Quendle::Asset>>> assets)
{
    // An empty 120 by 40 snapshot serves as the component's design. Its assets are set afterwards,
    // so a nullopt argument leaves them unset, which is the "assets not loaded" case.
    auto snapshot = decodeSnapshot(R"({"_id":"component-snap","width":120,"height":40,"layers":[]})");
    snapshot->setAssets(std::move(assets));
    auto version = Quendle::Version::make(Quendle::Identifier("component-version"), snapshot, {});
    return Quendle::Component::create(Quendle::Identifier("cmp"), "Button", "", version, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt);
}

// Keeps the components the column hands to the list and counts clearComponentSelection calls, so
// tests can see what the column sends the list and when.
class RecordingComponentsList : public ScreenComponentsListViewController
{
public:
    void setScreenComponents(std::vector<ScreenComponent> given, std::shared_ptr<Quendle::Barrel>) override
    {
        components = std::move(given);
    }
    void clearComponentSelection() override { ++clears; }

    std::vector<ScreenComponent> components;
    int clears = 0;

protected:
    // A bare widget is enough for the column to push this list as a page.
    QWidget* loadView() override { return new QWidget; }
};

class ScreenWindowConnectionsTest : public ::testing::Test
{
protected:
    // The hints file lives in a fresh temporary folder, so every test starts with no hint
    // dismissed. The project gets one screen whose version decodes snapshotJson, and "ada" is both
    // its owner member and the signed-in user.
    void SetUp() override
    {
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("hints.ini")), QSettings::IniFormat);
        project->identifier = Quendle::Identifier("project");
        version = Quendle::Version::make(Quendle::Identifier("v-one"), decodeSnapshot(snapshotJson), {});
        screen = Quendle::Screen::make(Quendle::Identifier("one"), "Home", "", version, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Screen> map;
        // emplace() engages the empty map before the arrow inserts into it; inserting through an
        // unengaged map would be invalid.
        map.emplace();
        map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Quendle::BarrelMember::Role::owner,
            std::nullopt, std::nullopt) });
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    }

    // The window as the application makes it: the hints reach the column through the window.
    void open(std::optional<double> magnification = std::nullopt)
    {
        // downloadFinishedSound only counts calls, so a test can check that the assets page was
        // given this callback and that calling it reaches the fixture.
        ScreenInspectorColumn::Options options;
        options.downloadFinishedSound = [this] { ++sounds; };
        // The column calls this factory to make its components list. The made list is given the
        // same components and barrel, and is kept in the QPointer list, which turns null if the
        // column deletes the page.
        options.information.makeComponentsList
            = [this](std::vector<ScreenComponent> components, std::shared_ptr<Quendle::Barrel> barrel) {
                  auto* made = new RecordingComponentsList;
                  made->setScreenComponents(std::move(components), std::move(barrel));
                  list = made;
                  return made;
              };
        ScreenSplitViewController::Services services;
        SettingsScreenHints::Options hintOptions;
        hintOptions.settings = settings.get();
        services.screenView.hints = std::make_shared<SettingsScreenHints>(hintOptions);
        services.screenView.hasDeveloperAccess = [] { return true; };
        // Left unset unless a magnification is passed; when set, every barrel reports the same
        // stored magnification.
        if (magnification)
            services.screenView.storedMagnification
                = [magnification](const Quendle::Barrel&) -> std::optional<double> { return magnification; };
        services.inspectorColumn = std::make_unique<ScreenInspectorColumn>(project, options);
        window = std::make_unique<ScreenSplitViewController>(
            project, ScreenList { screen }, screen->identifier(), std::make_shared<ScreenStack>(), std::move(services));
        // The view is sized and shown, then events are drained, so layout and pending connections
        // have run before the column and layers view are read.
        window->view()->resize(1300, 800);
        window->view()->show();
        Testing::drainEvents();
        // The static_cast holds because the inspector column passed in services two lines above is
        // a ScreenInspectorColumn.
        column = static_cast<ScreenInspectorColumn*>(window->inspectorColumn());
        layers = window->screenViewController()->canvas()->layersView();
    }

    // The window goes first and its deferred deletions are drained before the shared
    // UserController is cleared. Clearing it keeps the signed-in user from carrying into the next
    // test.
    void TearDown() override
    {
        window.reset();
        Testing::drainEvents();
        UserController::shared().setUser(nullptr);
    }

    // Searches the flattened layers first, then the group layers, so the group "b" is found too. A
    // missing list counts as empty, and an unknown identifier gives nullptr.
    std::shared_ptr<Quendle::Layer> layer(const std::string& identifier) const
    {
        const auto& snapshot = *version->snapshot();
        for (const auto* list : { &snapshot.flattenedLayers(), &snapshot.groupLayers() }) {
            for (const auto& each : list->value_or(std::vector<std::shared_ptr<Quendle::Layer>> {})) {
                if (each->identifier.rawValue == identifier)
                    return each;
            }
        }
        return nullptr;
    }

    // Declared before settings, so the temporary folder is destroyed after the QSettings that
    // writes into it.
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    Testing::RecordingDialogs dialogs;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> version;
    std::shared_ptr<Quendle::Screen> screen;
    std::unique_ptr<ScreenSplitViewController> window;
    ScreenInspectorColumn* column = nullptr;
    SnapshotLayersView* layers = nullptr;
    // QPointer rather than a raw pointer, because the column owns the list page and may delete it.
    QPointer<RecordingComponentsList> list;
    int sounds = 0;
};

TEST_F(ScreenWindowConnectionsTest, TheShowAllComponentsHintShowsUntilTheUserHidesIt)
{
    open();
    // "b" is a component instance, so its inspector is expected to offer the highlight-components
    // hint.
    layers->setSelectedLayer(layer("b"));
    auto* inspector = column->layerInspectorViewController();
    ASSERT_TRUE(inspector);
    LayerInspectorHintView* hint = inspector->highlightComponentsHintView();
    ASSERT_TRUE(hint);
    // When the environment variable names a file, a picture of the window with the hint is saved
    // there; otherwise nothing is written.
    if (const QByteArray path = qgetenv("MOXARY_SCREENFOLLOW_LAYER_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));

    // "Show All Components" gives the canvas every component.
    hint->actionButton()->click();
    EXPECT_EQ(window->screenViewController()->componentHighlightMode(), ComponentHighlightMode::highlightAllComponents);

    // The action button alone does not dismiss the hint: selecting "b" again still offers it.
    layers->setSelectedLayer(layer("b"));
    inspector = column->layerInspectorViewController();
    ASSERT_TRUE(inspector && inspector->highlightComponentsHintView());
    inspector->highlightComponentsHintView()->hideButton()->click();
    // Hiding removes the hint view from this inspector at once.
    EXPECT_FALSE(inspector->highlightComponentsHintView());
    // Kept in the user's hints map, so no later inspector offers it again.
    EXPECT_TRUE(settings->value(QStringLiteral("Hints")).toMap().value(QStringLiteral("ShowAllComponentsButton")).toBool());
    // Selecting "plain" and then "b" makes a new inspector (checked just below) that reads the
    // stored dismissal and offers no hint.
    layers->setSelectedLayer(layer("plain"));
    layers->setSelectedLayer(layer("b"));
    ASSERT_TRUE(column->layerInspectorViewController());
    EXPECT_NE(column->layerInspectorViewController(), inspector);
    EXPECT_FALSE(column->layerInspectorViewController()->highlightComponentsHintView());
}

TEST_F(ScreenWindowConnectionsTest, TheLayerInspectorsHintsAreDueUntilDismissedWhileCountedOnesAreNot)
{
    // due is what shouldShowHint answers before any hideHint. Every case, due or not, must answer
    // false once hidden.
    struct Case
    {
        const char* hint;
        bool due;
    };
    const std::vector<Case> cases {
        { "ShowAllComponentsButton", true },
        { "FlowLinks", true },
        { "LayerConnectedComponent", false },
        { "UnseenVersions", false },
    };
    SettingsScreenHints::Options options;
    options.settings = settings.get();
    SettingsScreenHints hints(options);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.hint);
        EXPECT_EQ(hints.shouldShowHint(each.hint), each.due);
        hints.hideHint(each.hint);
        EXPECT_FALSE(hints.shouldShowHint(each.hint));
    }
}

TEST_F(ScreenWindowConnectionsTest, ALayerSeenInItsComponentShowsTheComponentsAsset)
{
    struct Case
    {
        const char* name;
        std::optional<std::vector<std::shared_ptr<Quendle::Asset>>> assets;
        std::optional<std::string> expected;
    };
    // The cases trace componentAsset. An unset asset list gives none. Assets whose layer is
    // "some-layer" or absent give none. Among assets whose layer identifier is "snapshot", the
    // earlier "whole" wins over "again".
    const std::vector<Case> cases {
        { "assets not loaded", std::nullopt, std::nullopt },
        { "only layer assets", std::vector { asset("icon", "some-layer"), asset("nameless", std::nullopt) }, std::nullopt },
        { "the first of the whole design wins",
            std::vector { asset("icon", "some-layer"), asset("whole", "snapshot"), asset("again", "snapshot") }, "whole" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto found = ScreenInspectorColumn::componentAsset(componentWithAssets(each.assets));
        EXPECT_EQ(found ? std::optional(found->identifier().rawValue) : std::nullopt, each.expected);
    }
    // A null component gives no asset rather than failing.
    EXPECT_FALSE(ScreenInspectorColumn::componentAsset(nullptr));

    open();
    // "plain" chosen on the canvas has no asset, so its inspector shows no assets view.
    layers->setSelectedLayer(layer("plain"));
    ASSERT_TRUE(column->layerInspectorViewController());
    EXPECT_FALSE(column->layerInspectorViewController()->view()->findChild<InspectorAssetsView*>());

    // The variant panel picks a layer of the component: the canvas lets go of its own selection
    // and the inspector shows the component's asset for a layer without one.
    const auto component = componentWithAssets(std::vector { asset("whole", "snapshot") });
    // The same "plain" layer, picked through a component that has a whole-design asset, gets the
    // assets view.
    window->screenViewController()->selectLayerFromComponentVariant(layer("plain"), component);
    EXPECT_FALSE(layers->selectedLayer());
    auto* inspector = column->layerInspectorViewController();
    ASSERT_TRUE(inspector);
    EXPECT_EQ(column->topPage(), inspector);
    EXPECT_EQ(inspector->layer(), layer("plain"));
    EXPECT_TRUE(inspector->view()->findChild<InspectorAssetsView*>());
}

TEST_F(ScreenWindowConnectionsTest, FinishedDownloadsPlayTheSoundAndAskForTheSurvey)
{
    open();
    // The spy records each satisfactionSurveyRequested emission with its arguments: project
    // identifier first, then the kind of event.
    QSignalSpy survey(window.get(), &ScreenSplitViewController::satisfactionSurveyRequested);
    // Emitting the information page's request is what makes the column create its assets page.
    Q_EMIT column->informationViewController()->assetsListRequested();
    auto* assets = column->assetsViewController();
    ASSERT_TRUE(assets);
    ASSERT_TRUE(assets->downloadFinishedSound());
    // The assets page holds the callback given in the column's options, so calling it bumps the
    // fixture's count to 1.
    assets->downloadFinishedSound()();
    EXPECT_EQ(sounds, 1);

    // An export of 3 assets asks for one survey, tagged with the project identifier "project" and
    // "downloadedAssets".
    Q_EMIT assets->assetsExported(3);
    ASSERT_EQ(survey.count(), 1);
    EXPECT_EQ(survey.at(0).at(0).toString(), QStringLiteral("project"));
    EXPECT_EQ(survey.at(0).at(1).toString(), QStringLiteral("downloadedAssets"));

    // The layer inspector's own downloads count the same.
    layers->setSelectedLayer(layer("plain"));
    ASSERT_TRUE(column->layerInspectorViewController());
    // A single export from the layer inspector also asks for the survey, bringing the count to 2.
    Q_EMIT column->layerInspectorViewController()->didExportAsset(asset("icon", "s-p"), std::nullopt);
    EXPECT_EQ(survey.count(), 2);
}

TEST_F(ScreenWindowConnectionsTest, AnOpenAssetsTabShowsTheVersionsAssetsWhenTheyArrive)
{
    open();
    Q_EMIT column->informationViewController()->assetsListRequested();
    auto* assets = column->assetsViewController();
    ASSERT_TRUE(assets);
    // Captured before any assets exist, so a change proves the page reloaded.
    const auto before = assets->displayState();

    // Setting the assets alone changes nothing on the page until the notification below is posted.
    version->snapshot()->setAssets(std::vector { asset("icon", "s-p") });
    // Another version's assets change nothing here.
    auto other = Quendle::Version::make(Quendle::Identifier("v-other"), decodeSnapshot(snapshotJson), {});
    // The notification carries the version it concerns. Another version with the same snapshot
    // content must not refresh this page.
    NotificationCenter::defaultCenter().post(AssetNotification::versionAssetsDidChange, other.get());
    EXPECT_EQ(assets->displayState(), before);
    NotificationCenter::defaultCenter().post(AssetNotification::versionAssetsDidChange, version.get());
    EXPECT_NE(assets->displayState(), before);
    if (const QByteArray path = qgetenv("MOXARY_SCREENFOLLOW_ASSETS_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));
}

TEST_F(ScreenWindowConnectionsTest, TheComponentsListAndTheCanvasFollowEachOther)
{
    open();
    // Opening the list goes through makeComponentsList, which fills list and puts it on top of the
    // column.
    column->informationViewController()->openComponentsList();
    ASSERT_TRUE(list);
    EXPECT_EQ(column->topPage(), list.data());

    // A component picked in the list highlights its layers on the canvas.
    ScreenComponent picked;
    picked.component = component("cmp", "Button");
    picked.layerIdentifiers = { Quendle::Identifier("b") };
    // The picked component names layer "b", which is expected to become the highlighted component
    // layers on the canvas.
    Q_EMIT list->componentSelected(picked);
    ASSERT_TRUE(layers->highlightedComponentLayers());

    // The canvas dropping its selection clears the list's.
    layers->setSelectedLayer(layer("plain"));
    // Moving the selection to another layer does not clear the list; only a null selection does,
    // exactly once.
    EXPECT_EQ(list->clears, 0);
    layers->setSelectedLayer(nullptr);
    EXPECT_EQ(list->clears, 1);
    EXPECT_EQ(column->topPage(), list.data());
}

TEST_F(ScreenWindowConnectionsTest, AProjectsScreensOpenWhereItsCanvasWasLeft)
{
    // The remembered rects are a static map shared by every window and test, so the test starts
    // and ends with it empty.
    ScreenViewController::visibleRectByProjectIdentifier().clear();
    // At magnification 3.0 the 400 by 300 document is at least 900 high, taller than the 800-high
    // window, so the canvas can scroll.
    open(3.0);
    auto* canvas = window->screenViewController()->canvas();
    // Nothing kept yet: the canvas opens where it always does.
    const QPointF fresh = canvas->visibleDocumentRect().topLeft();
    canvas->scrollToDocumentPoint(QPointF(300, 240));
    const QRectF left = canvas->visibleDocumentRect();
    ASSERT_NE(left.topLeft(), fresh);
    // Hiding the view is what stores the visible rect under the project identifier "project".
    window->view()->hide();
    ASSERT_TRUE(ScreenViewController::visibleRectByProjectIdentifier().contains(QStringLiteral("project")));
    window.reset();
    Testing::drainEvents();

    open(3.0);
    Testing::drainEvents();
    const QPointF reopened = window->screenViewController()->canvas()->visibleDocumentRect().topLeft();
    // The reopened canvas must land within 1 document point of where it was left.
    EXPECT_NEAR(reopened.x(), left.x(), 1.0);
    EXPECT_NEAR(reopened.y(), left.y(), 1.0);

    // Another project's screens are not moved by it.
    window.reset();
    Testing::drainEvents();
    // With the identifier changed, the stored "project" rect no longer matches, so the canvas
    // opens at the fresh position.
    project->identifier = Quendle::Identifier("another");
    open(3.0);
    Testing::drainEvents();
    const QPointF other = window->screenViewController()->canvas()->visibleDocumentRect().topLeft();
    EXPECT_NEAR(other.x(), fresh.x(), 1.0);
    EXPECT_NEAR(other.y(), fresh.y(), 1.0);
    ScreenViewController::visibleRectByProjectIdentifier().clear();
}

} // namespace
