// Exporting 2,000 asset files: the whole export, and the longest time it holds the GUI thread at
// once (the counter), which must stay under a frame of 16 ms.

#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ExportController.h>
#include <Quendle/Asset.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Moxary;
using Format = Quendle::AssetContent::Format;

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_asset_export_bench";
    static char* argv[] = { name, nullptr };
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// 1,000 assets with a 1x and a 2x PNG each, all in the store.
struct ExportFixture
{
    QTemporaryDir cache;
    AssetImageController images { { nullptr, [] { return QUrl("http://127.0.0.1:1/"); },
        cache.path() } };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    std::vector<std::shared_ptr<Quendle::Asset>> assets;

    ExportFixture()
    {
        project->identifier = Quendle::Identifier("p1");
        project->kind = Quendle::Barrel::Kind::iOS;
        for (int i = 0; i < 1000; ++i) {
            const std::string base = "http://127.0.0.1:1/a/" + std::to_string(i);
            assets.push_back(Quendle::Asset::make(Quendle::Identifier("a" + std::to_string(i)),
                "asset " + std::to_string(i), "layer", std::nullopt, false,
                { std::make_shared<Quendle::AssetContent>(base + ".png", 1, Format::png),
                    std::make_shared<Quendle::AssetContent>(base + "@2x.png", 2, Format::png) },
                false));
        }
        auto snapshot = Quendle::Snapshot::make(Quendle::Identifier("snap"), {}, std::nullopt,
            std::nullopt, std::nullopt, {}, {}, nullptr, nullptr, assets, std::nullopt,
            std::nullopt, nullptr, nullptr, std::nullopt);
        auto version
            = Quendle::Version::make(Quendle::Identifier("v1"), snapshot, Quendle::Date {});
        screen = Quendle::Screen::make(Quendle::Identifier("s1"), "Home", "", version, std::nullopt,
            std::nullopt, std::vector { version }, std::nullopt, std::nullopt, nullptr,
            std::nullopt);
        version->setCollection(screen);
        screen->setBarrel(project);
        for (const auto& asset : assets) {
            for (const auto& content : asset->contents()) {
                const QString path = images
                                         .localPath({ AssetImageController::Source::Kind::original,
                                             QUrl(QString::fromStdString(*content->url)), "p1" })
                                         .value();
                QDir().mkpath(QFileInfo(path).absolutePath());
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray(2048, 'x'));
            }
        }
    }
};

void exportTwoThousandFiles(benchmark::State& state)
{
    application();
    ExportFixture fixture;
    const auto work
        = ExportController::workList({ { Format::png, fixture.assets } }, *fixture.project);
    double longestGuiMs = 0;
    for (auto _ : state) {
        QTemporaryDir destination;
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        ExportController::exportAssetsToFolder(work, destination.path(), fixture.project,
            fixture.images, nullptr, [&](ExportController::Result result) {
                done = true;
                benchmark::DoNotOptimize(result.writtenCount);
            });
        // The longest time the GUI thread is held at once: the call, then each event-loop turn.
        double longestTurnMs = timer.nsecsElapsed() / 1e6;
        while (!done) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            const double turnMs = turn.nsecsElapsed() / 1e6;
            longestTurnMs = std::max(longestTurnMs, turnMs);
        }
        longestGuiMs = std::max(longestGuiMs, longestTurnMs);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["longestGuiThreadMs"] = longestGuiMs;
}

} // namespace

BENCHMARK(exportTwoThousandFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
