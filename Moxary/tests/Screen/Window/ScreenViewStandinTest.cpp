// The screen view against the stand-in's demo workspace: the detailed and the tiled snapshot of
// the "Checkout Flow" project, and the short links.

#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLinksLayer.h>
#include <Moxary/Screen/Canvas/SnapshotTileSource.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Grid.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Identifiers of the seeded records this file reads from the server.
const QString checkoutProject = QStringLiteral("5f1a00000000000000000c02");
const QString checkoutScreen = QStringLiteral("5f1a00000000000000000d41");
const QString detailedVersion = QStringLiteral("5f1a00000000000000000e42");
const QString tiledVersion = QStringLiteral("5f1a00000000000000000e43");

// Notes the tiles asked for; none is ever there.
class RecordingTiles : public SnapshotTileSource
{
public:
    // No tile is ever cached, so the canvas must fetch every tile it draws.
    std::optional<QImage> cachedTile(const QString&) const override { return std::nullopt; }
    // Records the address and never calls back, so no tile arrives and the list holds every tile
    // asked for.
    void fetchTile(const QString& url, QObject*, std::function<void(bool)>) override { asked.push_back(url); }
    std::vector<QString> asked;
};

class ScreenViewStandinTest : public Testing::Notes::ActionStandinTest
{
protected:
    // Decodes the server's JSON record for a version into the list-entry form a screen starts
    // with.
    std::shared_ptr<Quendle::Version> seededVersion(const QString& identifier) const
    {
        const QByteArray json = server.record(QStringLiteral("version"), identifier);
        return Quendle::decodeJson<std::shared_ptr<Quendle::Version>>(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    }

    // The version on a screen of a project that also has the "Cart" screen its link leads to.
    std::unique_ptr<ScreenViewController> show(std::shared_ptr<Quendle::Version> version)
    {
        // The shown screen holds the given version and has no version list.
        screen = Quendle::Screen::make(Quendle::Identifier(checkoutScreen.toStdString()),
            "Checkout Summary", "", version, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, nullptr, std::nullopt);
        // "Cart" has no version; it is only there so a link leading to it can be resolved within
        // the project.
        auto cart = Quendle::Screen::make(Quendle::Identifier("5f1a00000000000000000d03"), "Cart", "",
            nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            nullptr, std::nullopt);
        project->identifier = Quendle::Identifier(checkoutProject.toStdString());
        project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
            { screen->identifier(), screen }, { cart->identifier(), cart } });
        ScreenViewController::Services services;
        services.context.client = client.get();
        services.context.center = &center;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.componentCandidates = [] { return ComponentCandidates {}; };
        services.hasDeveloperAccess = [] { return true; };
        // The canvas takes its tiles from the recording source.
        services.tileSource = tiles;
        auto controller = std::make_unique<ScreenViewController>(screen, version, std::move(services));
        controller->view()->resize(900, 700);
        return controller;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    std::shared_ptr<RecordingTiles> tiles = std::make_shared<RecordingTiles>();
};

TEST_F(ScreenViewStandinTest, LoadsTheDetailedSnapshotWithItsComponentsGridAndLinks)
{
    auto version = seededVersion(detailedVersion);
    ASSERT_TRUE(version);
    // The version's list entry carries no layers; the whole document comes by its address.
    ASSERT_TRUE(version->snapshot());
    // The list entry either has no layers or an empty list, so any layers seen later came from the
    // full document.
    EXPECT_FALSE(version->snapshot()->layers() && !version->snapshot()->layers()->empty());
    auto controller = show(version);
    // Waits until the full snapshot is on the canvas with at least one flattened layer.
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = controller->canvas()->snapshot();
        return !controller->isLoadingSnapshot() && snapshot && snapshot->flattenedLayers()
            && !snapshot->flattenedLayers()->empty();
    }));
    const auto snapshot = controller->canvas()->snapshot();
    EXPECT_TRUE(snapshot->grid());

    std::shared_ptr<Quendle::Layer> total, payButton, payLabel;
    for (const auto& layer : *snapshot->flattenedLayers()) {
        if (layer->name == "Total")
            total = layer;
        if (layer->sourceIdentifier.rawValue == "checkout-l9")
            payButton = layer;
        if (layer->sourceIdentifier.rawValue == "checkout-l9b")
            payLabel = layer;
    }
    ASSERT_TRUE(total && total->text());
    // The "Total" text keeps both of its ranged styles, so they survived decoding.
    EXPECT_EQ(total->text()->rangedTextStyles.size(), 2u);
    ASSERT_TRUE(payButton);
    EXPECT_TRUE(payButton->layout());
    EXPECT_TRUE(payButton->constraints());

    // Both pay-button instances are components on the canvas; their label layers belong to them.
    const auto& components = controller->components().componentLayersByLayerIdentifier;
    ASSERT_TRUE(payLabel);
    // find returns a pointer, null when the layer is in no component.
    const auto* instance = components.find(payLabel->identifier);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->layer, payButton);
    // A layer outside every instance is not in the map.
    EXPECT_FALSE(components.contains(total->identifier));

    // "previous" and the link to "Cart" can be followed; both get a button.
    ASSERT_EQ(controller->linksLayer()->links().size(), 2u);
    EXPECT_EQ(controller->linksLayer()->buttons().size(), 2u);
}

TEST_F(ScreenViewStandinTest, TheSeededScreensNameTheirWholeSnapshots)
{
    // Both seeded screens must carry a snapshot address on the server's origin.
    for (const QString& identifier : { checkoutScreen, QStringLiteral("5f1a00000000000000000d42") }) {
        const QByteArray json = server.record(QStringLiteral("screen"), identifier);
        const auto seeded = Quendle::decodeJson<std::shared_ptr<Quendle::Screen>>(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
        ASSERT_TRUE(seeded && seeded->latestVersion());
        ASSERT_TRUE(seeded->latestVersion()->snapshotURL());
        EXPECT_TRUE(QString::fromStdString(*seeded->latestVersion()->snapshotURL())
                        .startsWith(server.origin() + QStringLiteral("/snapshots/")));
    }
}

TEST_F(ScreenViewStandinTest, TheTiledSnapshotIsReadyWithOneAddressPerTile)
{
    auto controller = show(seededVersion(tiledVersion));
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = controller->canvas()->snapshot();
        return !controller->isLoadingSnapshot() && snapshot && snapshot->tilingInfo;
    }));
    const auto& tiling = *controller->canvas()->snapshot()->tilingInfo;
    EXPECT_TRUE(tiling.isReady());
    ASSERT_TRUE(tiling.urls);
    // Three addresses at one tile per row give one column of three tiles.
    EXPECT_EQ(tiling.urls->size(), 3u);
    EXPECT_EQ(tiling.tilesPerRow(), 1);

    // The canvas draws the tiles it shows, asking for each by its address.
    controller->canvas()->setMagnification(0.25);
    controller->view()->grab();
    ASSERT_FALSE(tiles->asked.empty());
    // Every tile was asked for by an address under the server's screen files.
    for (const auto& url : tiles->asked)
        EXPECT_TRUE(url.startsWith(server.origin() + QStringLiteral("/files/screen-"))) << url.toStdString();
}

TEST_F(ScreenViewStandinTest, AMissingSnapshotIsReportedAndTheListEntryStays)
{
    auto version = seededVersion(detailedVersion);
    // Points the version at a snapshot address the server does not hold.
    version->setSnapshotURL(QString(server.origin() + QStringLiteral("/snapshots/5f1a000000000000000000ff")).toStdString());
    const auto entry = version->snapshot();
    auto controller = show(version);
    // The spy is attached after construction and counts only failures reported later.
    QSignalSpy failed(controller.get(), &ScreenViewController::snapshotFailed);
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // After the failure the version keeps its list-entry snapshot object, and loading has stopped.
    EXPECT_EQ(version->snapshot(), entry);
    EXPECT_FALSE(controller->isLoadingSnapshot());
}

TEST_F(ScreenViewStandinTest, ShortLinksAreMadeOnceAndReadBack)
{
    const QUrl original(server.origin() + QStringLiteral("/web/project/c02/screen/d41"));
    std::optional<QUrl> made;
    QObject context;
    // The context object bounds the callback's life and must outlive the request.
    ShortLinks::shortened(original, *client, &context, [&](std::optional<QUrl> url, std::optional<Error>) {
        made = url;
    });
    ASSERT_TRUE(waitUntil([&] { return made.has_value(); }));
    EXPECT_TRUE(made->toString().startsWith(server.origin() + QStringLiteral("/s/")));
    // The short link maps back to the long one it was made from.
    EXPECT_EQ(ShortLinks::originalURLs().value(*made), original);
    const auto log = server.requestLog();
    const auto asked = std::count_if(log.begin(), log.end(),
        [](const auto& request) { return request.path == QLatin1String("/api/urls"); });
    // Making the link took one request to the links endpoint.
    EXPECT_EQ(asked, 1);
}

// The demo "Welcome" group: "Light" (Welcome) and "Dark" (Forecast) of the weather project.
class ScreenVariantStandinTest : public ScreenViewStandinTest
{
protected:
    void SetUp() override
    {
        ScreenViewStandinTest::SetUp();
        // Decodes the seeded variant group; the cases assume it orders Welcome first and Forecast
        // second.
        const QByteArray json = server.record(QStringLiteral("variantGroup"), groupId);
        group = Quendle::decodeJson<std::shared_ptr<Quendle::VariantGroup>>(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
        welcome = makeScreen("5f1a00000000000000000d01", "Welcome");
        forecast = makeScreen("5f1a00000000000000000d02", "Forecast");
        weather->identifier = Quendle::Identifier("5f1a00000000000000000c01");
        weather->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
            { welcome->identifier(), welcome }, { forecast->identifier(), forecast } });
        // Attaching the group to the project gives each of the two screens its variant group.
        weather->setVariantGroups(std::vector { group });
        ScreenViewController::Services services;
        services.context.client = client.get();
        services.context.center = &center;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        // The view shows Welcome, so index 1 refers to Forecast, named "Dark".
        controller = std::make_unique<ScreenViewController>(welcome, welcome->latestVersion(), std::move(services));
        // Builds the view before the log is cleared, so requests made while opening do not count.
        controller->view();
        server.clearRequestLog();
    }

    std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
    {
        // The version id is the screen id plus "-v", with no snapshot and a default date.
        auto version = Quendle::Version::make(Quendle::Identifier(identifier + "-v"), nullptr, {});
        return Quendle::Screen::make(Quendle::Identifier(identifier), name, "", version, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    }

    // One "METHOD path" line per logged request, in the order sent.
    QStringList requests() const
    {
        QStringList sent;
        for (const auto& request : server.requestLog())
            sent << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        return sent;
    }

    const QString groupId = QStringLiteral("5f1a00000000000000000v01");
    // Every variant request path in these cases starts with this prefix.
    const QString groupPath = QStringLiteral("/api/projects/5f1a00000000000000000c01/variantGroups/")
        + QStringLiteral("5f1a00000000000000000v01");
    std::shared_ptr<Quendle::Project> weather = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::VariantGroup> group;
    std::shared_ptr<Quendle::Screen> welcome;
    std::shared_ptr<Quendle::Screen> forecast;
    std::unique_ptr<ScreenViewController> controller;
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenVariantStandinTest, RenamesOnlyToANewNameAndOnlyWithinTheGroup)
{
    ASSERT_TRUE(group);
    ASSERT_EQ(welcome->variantGroup(), group);
    // None of these sends anything: the same name "Dark", index 2 and -1 outside the group, and a
    // move to position 5.
    controller->renameVariant(1, QStringLiteral("Dark"));
    controller->renameVariant(2, QStringLiteral("Dusk"));
    controller->renameVariant(-1, QStringLiteral("Dusk"));
    controller->moveVariant(0, 5);
    // Lets any queued request reach the server, so an empty log means nothing was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests().isEmpty());

    controller->renameVariant(1, QStringLiteral("Midnight"));
    // Waits for the server's answer, shown by a status other than 0.
    ASSERT_TRUE(waitUntil([&] { return !requests().isEmpty() && server.requestLog().back().status != 0; }));
    EXPECT_EQ(requests(), QStringList { QStringLiteral("PUT ") + groupPath
                              + QStringLiteral("/screens/5f1a00000000000000000d02/variantName") });
    // The group's second screen takes the new name.
    EXPECT_EQ(group->screens[1]->variantName, "Midnight");
    // A successful rename shows no dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScreenVariantStandinTest, RemovingAsksFirstAndCancelSendsNothing)
{
    controller->removeVariant(1);
    // Removal first shows an alert naming the variant, with three buttons in a fixed order.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& alert = dialogs.shown[0].alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Remove “Dark” as variant?"));
    EXPECT_EQ(alert.buttonTitles,
        (QStringList { QStringLiteral("Remove as Variant"), QStringLiteral("Cancel"), QStringLiteral("Delete Variant") }));
    // Answer 1 is "Cancel", which sends nothing.
    dialogs.answer(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests().isEmpty());

    controller->removeVariant(1);
    // Answer 0 is "Remove as Variant", which sends one DELETE for the Forecast screen.
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return !requests().isEmpty() && server.requestLog().back().status != 0; }));
    EXPECT_EQ(requests(), QStringList { QStringLiteral("DELETE ") + groupPath
                              + QStringLiteral("/screens/5f1a00000000000000000d02") });
}

TEST_F(ScreenVariantStandinTest, SwitchingVariantsAsksTheWindow)
{
    QSignalSpy requested(controller.get(), &ScreenViewController::variantRequested);
    // Index 3 is outside the group and emits nothing; index 1 emits once, with false as the second
    // argument.
    controller->showVariant(3);
    controller->showVariant(1);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(requested.at(0).at(1).toBool());
}

} // namespace
