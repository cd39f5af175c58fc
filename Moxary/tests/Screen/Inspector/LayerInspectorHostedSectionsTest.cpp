/*
 * Checks the sections the layer inspector hosts for a Figma snapshot. The component section's
 * requests are answered by the inspector itself, which re-emits them as its own signals. The asset
 * section serves a layer that exports through its parent, covering optimising, renames kept per
 * barrel and downloads. The fixture hooks replace outside effects: the export folder picker
 * answers at once with a temporary folder, the finish sound and asset processing are counted, and
 * the component section maker records its request target. Images go through an
 * AssetImageController whose cache the tests fill with store.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/InspectorAssetsView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Screen/Assets/AssetModelFixture.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/Asset.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Component.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Format = Quendle::AssetContent::Format;

namespace {

// A button instance, and a badge whose plain dot exports through its parent's asset.
const char* snapshotJson = R"({"_id":"snap","width":375,"height":812,"source":"figma",
  "assets":[{"_id":"asset-badge","displayName":"Badge","layerName":"Badge","layerId":"s-badge",
             "contents":[{"url":"http://127.0.0.1:1/a/badge.png","densityScale":1,"format":"png"},
                         {"url":"http://127.0.0.1:1/a/badge@2x.png","densityScale":2,"format":"png"}]}],
  "layers":[
  {"_id":"button","name":"Button","sourceId":"s-button","type":"group","opacity":1,
   "rect":{"x":0,"y":0,"width":100,"height":40},"componentId":"cmp-button","componentName":"Button","layers":[]},
  {"_id":"badge","name":"Badge","sourceId":"s-badge","type":"group","opacity":1,"exportable":true,
   "rect":{"x":300,"y":300,"width":20,"height":20},
   "layers":[{"_id":"dot","name":"Dot","sourceId":"s-dot","type":"shape","opacity":1,
              "rect":{"x":304,"y":304,"width":4,"height":4}}]}]})";

class LayerInspectorHostedSectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared on both sides, since barrel preferences such as asset renames are kept in
        // settings.
        Testing::clearSettings();
        shown = showOnScreen(decodeSnapshot(snapshotJson));
        // Its own barrel: the preferences of a barrel outlive a test.
        project->identifier = Quendle::Identifier("hosted-sections");
        // An iOS project with ada as a member; the signed-in user below carries the same
        // identifier.
        project->kind = Quendle::Barrel::Kind::iOS;
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Quendle::BarrelMember::Role::user,
            std::nullopt, std::nullopt) });
        shown.screen->setBarrel(project);
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    }
    void TearDown() override
    {
        UserController::shared().setUser(nullptr);
        Testing::clearSettings();
    }

    // Builds an inspector for the named layer against project with the fixture's hooks; it is
    // resized but not shown.
    std::unique_ptr<LayerInspectorViewController> inspect(const std::string& layer)
    {
        LayerInspectorViewController::Options options;
        options.screen = shown.screen;
        options.assetImages = &images;
        // Calls back at once with the temporary destination, so an export writes there without a
        // dialog.
        options.pickExportDestination = [this](QWidget*, QObject*, std::function<void(const QString&)> picked) {
            picked(destination.path());
        };
        options.downloadFinishedSound = [this] { ++sounds; };
        options.processAssetContents = [this](const auto& contents, const auto& asset, const auto& version) {
            processed.push_back({ contents.size(), asset, version });
        };
        // Keeps the requests target the inspector hands the component section, and returns a bare
        // widget in its place.
        options.makeComponentInspector = [this](const ComponentInspectorRequest& request) {
            requests = request.requests;
            return new QWidget;
        };
        auto inspector = std::make_unique<LayerInspectorViewController>(shown.layer(layer), project, options);
        inspector->view()->resize(300, 800);
        return inspector;
    }

    // Writes placeholder bytes where the image controller looks for the original of url in the
    // "hosted-sections" barrel, so the file is found in the cache. value() throws if no local path
    // comes back.
    void store(const std::string& url)
    {
        Testing::AssetFixture::writeFile(
            images.localPath({ AssetImageController::Source::Kind::original, QUrl(QString::fromStdString(url)), "hosted-sections" })
                .value(),
            "png bytes");
    }

    // First InspectorAssetsView among the inspector's sections, or null when there is none.
    static InspectorAssetsView* assetsSection(const LayerInspectorViewController& inspector)
    {
        for (auto* view : inspector.sectionViews()) {
            if (auto* assets = qobject_cast<InspectorAssetsView*>(view))
                return assets;
        }
        return nullptr;
    }

    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        // API base on port 1 of the loopback address, with a fake session.
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Declaration order matters: members initialise in this order, and images takes the client's
    // address and the cache path, so both must already exist.
    QTemporaryDir cache;
    QTemporaryDir destination;
    NetworkClient client { clientConfiguration() };
    AssetImageController images { { &client, [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() } };
    // Set by makeComponentInspector; it is the inspector itself, so it is valid only while that
    // inspector lives.
    ComponentSectionRequests* requests = nullptr;
    int sounds = 0;
    struct Processed
    {
        // Number of contents in one processAssetContents call, with the asset and version passed
        // along.
        size_t count;
        std::shared_ptr<Quendle::Asset> asset;
        std::shared_ptr<Quendle::Version> version;
    };
    std::vector<Processed> processed;
};

} // namespace

TEST_F(LayerInspectorHostedSectionsTest, theComponentSectionsRequestsReachTheOwner)
{
    const auto inspector = inspect("button");
    ASSERT_NE(requests, nullptr);
    // The inspector itself serves the component section's requests.
    EXPECT_EQ(requests, inspector.get());

    QStringList log;
    auto* i = inspector.get();
    using L = LayerInspectorViewController;
    // Each signal appends one line to log so the order of re-emits can be compared at the end.
    QObject::connect(i, &L::didRequestToShowComponent, [&](const auto& component, const auto& barrel) {
        log << "show " + QString::fromStdString(component->identifier().rawValue) + " in "
                + QString::fromStdString(barrel->identifier.rawValue);
    });
    QObject::connect(i, &L::didClickVariantButton, [&](const auto&) { log << "variant"; });
    QObject::connect(i, &L::didRequestLocalConfigurationReload, [&] { log << "reload configuration"; });
    QObject::connect(i, &L::didRequestComponentsOnboarding, [&](const auto&, const auto&) { log << "onboarding"; });
    QObject::connect(i, &L::didRequestLocalConfigurationArticle, [&] { log << "article"; });
    QObject::connect(i, &L::didRequestToAddStorybookIntegration, [&](const auto& barrel) {
        log << "add storybook " + QString::fromStdString(barrel->identifier.rawValue);
    });
    QObject::connect(i, &L::didRequestToManageStorybookConnections, [&](const StorybookConnectionsRequest& request) {
        log << "manage storybook " + request.stories.join(",") + " " + request.storybookURL.toString() + " "
                + request.selectedStoryName.value_or("-");
    });
    QObject::connect(i, &L::didRequestToOpenUsedInScreens, [&](const auto&, const auto&) { log << "used in"; });
    QObject::connect(i, &L::didFocusPropertySourceIdentifiers, [&](const std::optional<QStringList>& identifiers) {
        log << "focus " + (identifiers ? identifiers->join(",") : QString("none"));
    });
    QObject::connect(i, &L::didRequestFocus, [&] { log << "focus back"; });

    const auto component = Quendle::Component::create(Quendle::Identifier("cmp-button"), "Button", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    requests->componentSectionNavigateToComponent(component);
    // A null component emits nothing, so the log holds a single "show" entry.
    requests->componentSectionNavigateToComponent(nullptr);
    requests->componentSectionVariantButtonClicked(component);
    requests->componentSectionReloadLocalConfiguration();
    // Connecting to code asks for the components onboarding.
    requests->componentSectionConnectToCode(component, project);
    requests->componentSectionOpenLocalConfigurationDocumentation();
    requests->componentSectionAddStorybookIntegration(project);
    // Fields are barrel, story names, Storybook URL and two names; the last, "Primary", comes out
    // as selectedStoryName.
    requests->componentSectionManageStorybookConnections(
        { project, { "Button", "Card" }, QUrl("https://storybook.example"), "Button", "Primary" });
    requests->componentSectionOpenUsedInScreens(LayerComponentKind(component), project);
    requests->componentSectionFocusPropertySourceIdentifiers(QStringList { "s-a", "s-b" });
    requests->componentSectionFocusPropertySourceIdentifiers(std::nullopt);
    // A layout request emits none of the watched signals.
    requests->componentSectionNeedsLayout();
    // The used-in-screens back button is reported as a focus request.
    inspector->usedInScreensBackButtonClicked();

    EXPECT_EQ(log,
        (QStringList { "show cmp-button in hosted-sections", "variant", "reload configuration", "onboarding", "article",
            "add storybook hosted-sections", "manage storybook Button,Card https://storybook.example Primary", "used in",
            "focus s-a,s-b", "focus none", "focus back" }));
}

TEST_F(LayerInspectorHostedSectionsTest, theAssetSectionSelectsItsLayerAndKeepsRenamesPerBarrel)
{
    // dot has no asset of its own; the badge asset covers it, with a note naming the parent.
    const auto inspector = inspect("dot");
    auto* assets = assetsSection(*inspector);
    ASSERT_NE(assets, nullptr) << "without a maker the inspector shows its own asset section";
    ASSERT_NE(assets->parentLayerNote(), nullptr);
    EXPECT_EQ(assets->parentLayerNote()->text(), "From parent layer “Badge”");
    // One export panel for png.
    EXPECT_EQ(assets->assetsExportViews().count(Format::png), 1u);

    std::shared_ptr<Quendle::Layer> selected;
    QObject::connect(inspector.get(), &LayerInspectorViewController::didSelectLayer,
        [&](const std::shared_ptr<Quendle::Layer>& layer) { selected = layer; });
    // Clicking the note selects the parent layer the asset belongs to.
    Q_EMIT assets->parentLayerNote()->clicked();
    EXPECT_EQ(selected, shown.layer("badge"));

    // A format panel's optimise request goes with the asset and the layer's version.
    auto* pngPanel = assets->assetsExportViews().at(Format::png);
    // Empty contents leave processed untouched.
    assets->inspectorAssetsExportViewProcess(*pngPanel, {});
    EXPECT_TRUE(processed.empty()) << "nothing to optimise";
    const auto asset = (*shown.snapshot->assets())[0];
    assets->inspectorAssetsExportViewProcess(*pngPanel, asset->contents());
    ASSERT_EQ(processed.size(), 1u);
    // Both the 1x and 2x contents pass, with the asset and the shown snapshot's version.
    EXPECT_EQ(processed[0].count, 2u);
    EXPECT_EQ(processed[0].asset, asset);
    EXPECT_EQ(processed[0].version, shown.version);

    BarrelPreferencesController& preferences = BarrelPreferencesController::shared();
    // Renames are kept in BarrelPreferencesController for this project's preferences barrel, as a
    // map from "Badge" to the new name.
    const auto stored = preferencesBarrel(*project);
    assets->nameTextField()->setText("badgeIcon");
    assets->commitNameEdit();
    EXPECT_EQ(preferences.value("AssetNamesByIdentifier", stored).toMap(), (QVariantMap { { "Badge", "badgeIcon" } }));
    EXPECT_TRUE(assets->hasLocalRename());
    // A rebuilt inspector shows the name kept for the barrel.
    inspector->reloadSections();
    EXPECT_EQ(assetsSection(*inspector)->nameTextField()->text(), "badgeIcon");

    assets = assetsSection(*inspector);
    // An empty name removes the entry, and the field falls back to "Badge".
    assets->nameTextField()->setText("");
    assets->commitNameEdit();
    EXPECT_TRUE(preferences.value("AssetNamesByIdentifier", stored).toMap().isEmpty());
    EXPECT_EQ(assets->nameTextField()->text(), "Badge");
}

TEST_F(LayerInspectorHostedSectionsTest, aDownloadReportsSuccessOnlyWhenEveryFileWasWritten)
{
    // Records the alerts shown during this test.
    Testing::RecordingDialogs dialogs;
    const auto inspector = inspect("badge");
    const auto asset = (*shown.snapshot->assets())[0];
    int exported = 0;
    // Fires only when an export succeeds, with the asset and its format.
    QObject::connect(inspector.get(), &LayerInspectorViewController::didExportAsset,
        [&](const auto& which, std::optional<Format> format) {
            EXPECT_EQ(which, asset);
            EXPECT_EQ(format, Format::png);
            ++exported;
        });

    // One of the two files never arrived: an alert, no success, no sound.
    store("http://127.0.0.1:1/a/badge.png");
    inspector->exportAsset(asset, Format::png);
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, "Exporting assets failed");
    EXPECT_EQ(exported, 0);
    EXPECT_EQ(sounds, 0);

    // With both files cached the export completes: one signal, one sound, no new alert, and both
    // files in the destination.
    store("http://127.0.0.1:1/a/badge@2x.png");
    inspector->exportAsset(asset, Format::png);
    ASSERT_TRUE(Testing::waitUntil([&] { return exported == 1; }));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(QDir(destination.path()).entryList(QDir::Files).size(), 2);
}
