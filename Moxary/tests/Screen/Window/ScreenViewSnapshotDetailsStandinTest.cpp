// What the screen view loads beside the detailed snapshot, against the stand-in's demo
// "Checkout Summary": the virtual components, the assets by their address, and the usage
// statistics of a selected instance.

#include <Moxary/Controllers/Components/Project+ComponentStatisticsActions.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Asset.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VirtualComponent.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Identifiers of the seeded project, screen and version, under which the server's records are
// looked up.
const QString checkoutProject = QStringLiteral("5f1a00000000000000000c02");
const QString checkoutScreen = QStringLiteral("5f1a00000000000000000d41");
const QString detailedVersion = QStringLiteral("5f1a00000000000000000e42");
// What the demo's pay buttons are instances of: a component only the design file knows.
const std::string payButtonComponent = "5f1a00000000000000000f41";

class ScreenViewSnapshotDetailsStandinTest : public Testing::Notes::ActionStandinTest
{
protected:
    // Registers the pay-button virtual component on the project and waits for the reply. It then
    // clears the request log, so every count in the cases starts from zero.
    void SetUp() override
    {
        ActionStandinTest::SetUp();
        // The project is told of the virtual component, as an import would.
        bool told = false;
        NetworkClient::RequestDescription put { .method = "PUT",
            .path = QStringLiteral("projects/") + checkoutProject + QStringLiteral("/virtualComponents"),
            .parameters = NetworkClient::Parameters { { QStringLiteral("virtualComponents"),
                QVariantList { QVariantMap { { QStringLiteral("sourceId"), QString::fromStdString(payButtonComponent) },
                    { QStringLiteral("name"), QStringLiteral("Button/Primary") } } } } } };
        // told becomes true only when the PUT comes back without an error.
        client->send(put, nullptr, [&told](std::optional<Error> error) { told = !error; });
        // Waits on the event loop; setup fails if the server never answers.
        ASSERT_TRUE(waitUntil([&] { return told; }));
        server.clearRequestLog();
    }

    // Decodes the server's JSON record for the detailed version, the same form a version list
    // would give.
    std::shared_ptr<Quendle::Version> seededVersion() const
    {
        const QByteArray json = server.record(QStringLiteral("version"), detailedVersion);
        return Quendle::decodeJson<std::shared_ptr<Quendle::Version>>(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    }

    // Builds the screen around a freshly decoded version and puts it in the project's screens. The
    // view can then reach the project for virtual components and statistics. The activity
    // callbacks count begun and ended, so a case can wait for begun == ended as the sign that all
    // loading work has stopped. developer decides the answer to hasDeveloperAccess.
    std::unique_ptr<ScreenViewController> show(bool developer)
    {
        version = seededVersion();
        screen = Quendle::Screen::make(Quendle::Identifier(checkoutScreen.toStdString()), "Checkout Summary", "",
            version, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        project->identifier = Quendle::Identifier(checkoutProject.toStdString());
        screen->setBarrel(project);
        project->setScreensByIdentifier(
            std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> { { screen->identifier(), screen } });
        ScreenViewController::Services services;
        services.context.client = client.get();
        services.context.center = &center;
        services.activity = { [this] { ++begun; }, [this] { ++ended; } };
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.componentCandidates = [] { return ComponentCandidates {}; };
        services.hasDeveloperAccess = [developer] { return developer; };
        auto controller = std::make_unique<ScreenViewController>(screen, version, std::move(services));
        controller->view()->resize(900, 700);
        return controller;
    }

    // Counts logged requests whose method matches and whose path ends with pathEnd; e.g. ("GET",
    // "/versions/<id>/assets") counts the asset-address requests.
    int countOf(const QString& method, const QString& pathEnd) const
    {
        const auto log = server.requestLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& request) {
            return QString::fromLatin1(request.method) == method && request.path.endsWith(pathEnd);
        }));
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    std::shared_ptr<Quendle::Version> version;
    Testing::RecordingDialogs dialogs;
    // The activity counters raised by the start and end callbacks set in show.
    int begun = 0;
    int ended = 0;
};

TEST_F(ScreenViewSnapshotDetailsStandinTest, LoadsTheVirtualComponentsAndTheAssetsOnceForADeveloper)
{
    const QString assetsFile = QStringLiteral("/files/assets-") + detailedVersion + QStringLiteral(".json");
    int assetsAnnounced = 0;
    // Counts only the announcements about this version's assets.
    center.addObserver(AssetNotification::versionAssetsDidChange, nullptr, nullptr,
        [&](const Notification& notification) { assetsAnnounced += notification.object == version.get(); });
    auto controller = show(true);
    // Waits for both the assets and the end of all activity, so the counts below are final.
    ASSERT_TRUE(waitUntil([&] { return version->areOptimizedAssetsFetched && begun == ended; }));
    // The assets went into the detailed snapshot, the one on the canvas.
    const auto snapshot = version->snapshot();
    ASSERT_TRUE(snapshot && snapshot->layers() && snapshot->assets());
    // The assets were stored in the same snapshot object the canvas draws.
    EXPECT_EQ(snapshot, controller->canvas()->snapshot());
    ASSERT_EQ(snapshot->assets()->size(), 1u);
    EXPECT_EQ(snapshot->assets()->front()->displayName(), "icon-back");
    // The version's assets are announced exactly once.
    EXPECT_EQ(assetsAnnounced, 1);
    // Virtual components arrive apart from the assets and may come later.
    ASSERT_TRUE(waitUntil([&] { return !project->virtualComponentsBySourceIdentifiers.empty(); }));
    const auto found = project->virtualComponentsBySourceIdentifiers.find(Quendle::Identifier(payButtonComponent));
    ASSERT_NE(found, project->virtualComponentsBySourceIdentifiers.end());
    EXPECT_EQ(found->second->name(), "Button/Primary");
    // Each of the three requests was made exactly once: virtual components, asset address and
    // assets file.
    EXPECT_EQ(countOf("GET", QStringLiteral("/versions/") + detailedVersion + QStringLiteral("/virtualComponents")), 1);
    EXPECT_EQ(countOf("GET", QStringLiteral("/versions/") + detailedVersion + QStringLiteral("/assets")), 1);
    EXPECT_EQ(countOf("GET", assetsFile), 1);
    // Loading was reported as activity at least once.
    EXPECT_GT(begun, 0);

    // Showing the same version again asks for neither the address nor the assets.
    controller->setScreen(screen, version);
    // Waits until the reload settles before comparing counts.
    ASSERT_TRUE(waitUntil([&] { return !controller->isLoadingSnapshot() && begun == ended; }));
    Testing::drainEvents();
    // Neither the asset address nor the assets file is asked for again, and the snapshot keeps its
    // one asset.
    EXPECT_EQ(countOf("GET", QStringLiteral("/versions/") + detailedVersion + QStringLiteral("/assets")), 1);
    EXPECT_EQ(countOf("GET", assetsFile), 1);
    ASSERT_TRUE(version->snapshot()->assets());
    EXPECT_EQ(version->snapshot()->assets()->size(), 1u);
}

TEST_F(ScreenViewSnapshotDetailsStandinTest, AMemberWithoutDeveloperAccessAsksForNoAssets)
{
    auto controller = show(false);
    // Virtual components still load without developer access; only the assets are skipped.
    ASSERT_TRUE(waitUntil([&] {
        return !controller->isLoadingSnapshot() && !project->virtualComponentsBySourceIdentifiers.empty()
            && begun == ended;
    }));
    Testing::drainEvents();
    EXPECT_EQ(countOf("GET", QStringLiteral("/versions/") + detailedVersion + QStringLiteral("/assets")), 0);
    EXPECT_FALSE(version->areOptimizedAssetsFetched);
    // The snapshot has no assets at all, not an empty list.
    EXPECT_FALSE(version->snapshot()->assets());
}

TEST_F(ScreenViewSnapshotDetailsStandinTest, SelectingAnInstanceAsksForItsComponentsStatisticsOnce)
{
    std::vector<int> statuses;
    // Records the status of each statistics change, in order.
    center.addObserver(ComponentStatisticsActions::didChangeNotification, nullptr, nullptr,
        [&](const Notification& notification) {
            statuses.push_back(notification.userInfo.value(QLatin1String(ComponentStatisticsActions::statusKey)).toInt());
        });
    auto controller = show(true);
    // Layers must be flattened before instances can be found by their source identifier.
    ASSERT_TRUE(waitUntil([&] {
        const auto snapshot = controller->canvas()->snapshot();
        return !controller->isLoadingSnapshot() && snapshot && snapshot->flattenedLayers();
    }));
    std::shared_ptr<Quendle::Layer> payButton, payLabel, title;
    for (const auto& layer : *controller->canvas()->snapshot()->flattenedLayers()) {
        if (layer->sourceIdentifier.rawValue == "checkout-l8")
            payButton = layer;
        if (layer->sourceIdentifier.rawValue == "checkout-l9b")
            payLabel = layer;
        if (layer->sourceIdentifier.rawValue == "checkout-l3")
            title = layer;
    }
    ASSERT_TRUE(payButton && payLabel && title);
    auto* layers = controller->canvas()->layersView();

    // A layer that is no instance asks for nothing.
    layers->setSelectedLayer(title);
    Testing::drainEvents();
    EXPECT_EQ(countOf("POST", QStringLiteral("/virtualComponents/stats")), 0);

    layers->setSelectedLayer(payButton);
    // Selecting the instance fills the project's statistics for its component.
    ASSERT_TRUE(waitUntil([&] {
        return project->virtualComponentUsageStatisticsBySourceIdentifiers.contains(
            Quendle::Identifier(payButtonComponent));
    }));
    ASSERT_FALSE(statuses.empty());
    // The last status reports statistics that came from the server.
    EXPECT_EQ(statuses.back(), int(ComponentStatisticsActions::Status::finishedWithRemote));
    EXPECT_EQ(countOf("POST", QStringLiteral("/virtualComponents/stats")), 1);

    // A layer inside another instance of the same component finds the statistics known.
    layers->setSelectedLayer(payLabel);
    Testing::drainEvents();
    EXPECT_EQ(countOf("POST", QStringLiteral("/virtualComponents/stats")), 1);
    EXPECT_EQ(statuses.back(), int(ComponentStatisticsActions::Status::finishedWithRemote));
}

} // namespace
