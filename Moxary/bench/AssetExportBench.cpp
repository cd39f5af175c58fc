// Exporting 2,000 asset files: the whole export, and the longest time it holds the GUI thread at
// once (the counter), which must stay under a frame of 16 ms. Once through the folder writer
// alone, once from the assets tab's "Download all assets" row, with a row per asset listening to
// the image store.

#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ExportController.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Quendle/Asset.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace Moxary;
using Format = Quendle::AssetContent::Format;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_asset_export_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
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
    std::shared_ptr<Quendle::Version> version;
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
        version = Quendle::Version::make(Quendle::Identifier("v1"), snapshot, Quendle::Date {});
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

// The GUI thread's time in one call or one event-loop turn, by the clock and by the thread's own
// processor time. The clock also counts the moments the system gives the processor to other work
// (another build on the same machine); the processor time counts only this thread's own work.
struct GuiTurns
{
    double longestMs = 0;
    double longestCpuMs = 0;

    template <typename Work> void measure(Work&& work)
    {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        work();
        longestCpuMs = std::max(longestCpuMs, threadCpuMs() - cpuBefore);
        longestMs = std::max(longestMs, clock.nsecsElapsed() / 1e6);
    }

    // Turns of the event loop until `done`; between turns the thread rests a moment, as an idle
    // event loop does, instead of spinning against the copying worker.
    template <typename Done> bool runUntil(Done&& done)
    {
        QElapsedTimer limit;
        limit.start();
        while (!done()) {
            if (limit.elapsed() > 60000)
                return false;
            measure([] { QCoreApplication::processEvents(); });
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    void report(benchmark::State& state) const
    {
        state.counters["longestGuiThreadMs"] = longestMs;
        state.counters["longestGuiThreadCpuMs"] = longestCpuMs;
    }

    static double threadCpuMs()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
};

void exportTwoThousandFiles(benchmark::State& state)
{
    application();
    ExportFixture fixture;
    const auto work
        = ExportController::workList({ { Format::png, fixture.assets } }, *fixture.project);
    GuiTurns turns;
    for (auto _ : state) {
        QTemporaryDir destination;
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        turns.measure([&] {
            ExportController::exportAssetsToFolder(work, destination.path(), fixture.project,
                fixture.images, nullptr, [&](ExportController::Result result) {
                    done = true;
                    benchmark::DoNotOptimize(result.writtenCount);
                });
        });
        if (!turns.runUntil([&] { return done; })) {
            state.SkipWithError("the export did not finish");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    turns.report(state);
}

void exportTwoThousandFilesFromTheAssetsTab(benchmark::State& state)
{
    application();
    ExportFixture fixture;
    ScreenAssetsViewController tab(fixture.version);
    tab.setImageController(fixture.images);
    tab.view()->resize(320, 800);
    tab.view()->show();
    tab.reloadAssets();
    QCoreApplication::processEvents();
    // The folder dialog answers on a later turn of the event loop, as a dialog does.
    tab.setDestinationPicker([](QWidget*, QObject* context, auto picked) {
        QTimer::singleShot(0, context, [picked] {
            static QTemporaryDir destination;
            picked(destination.path());
        });
    });
    int exported = 0;
    QObject::connect(&tab, &ScreenAssetsViewController::assetsExported, [&] { ++exported; });
    GuiTurns turns;
    for (auto _ : state) {
        const int before = exported;
        QElapsedTimer timer;
        timer.start();
        // The click on the "Download all assets" row of png.
        turns.measure([&] { tab.downloadAllAssets(Format::png); });
        if (!turns.runUntil([&] { return exported > before; })) {
            state.SkipWithError("the export did not finish");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    turns.report(state);
}

} // namespace

BENCHMARK(exportTwoThousandFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(exportTwoThousandFilesFromTheAssetsTab)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
