// Speed of the screen canvas: a hover frame against a full repaint, hit-testing against a bare
// loop over the same rectangles, the screen's component map against one walk of the parent
// chains, and zooming a very large single image.

#include <Moxary/Screen/Canvas/LayerHitTester.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotImageLayer.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Canvas/SnapshotTileSource.h>
#include <Moxary/Screen/ScreenComponents.h>
#include <Quendle/Component.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Layer.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace {

using namespace Moxary;

constexpr QSize viewportSize(1600, 1000);
// With 40 columns of 100-point instances the snapshot is 4,000 wide, and 2,000 / 40 = 50 rows of
// 240 points make it 12,000 high.
constexpr int instanceCount = 2000;
constexpr int leavesPerInstance = 5;
constexpr int columns = 40;

// The QApplication is created once, on the first call, and every benchmark shares it. QApplication
// keeps references to argc and argv, so they are static and outlive it. The offscreen platform is
// chosen only when QT_QPA_PLATFORM is unset, and it must be set before the application is built.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_screen_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A 4000 × 12000 snapshot: 2,000 component instances of 100 × 240 points in 40 columns, each
// holding five shapes: 10,000 flattened layers.
std::string snapshotJson()
{
    std::string json = R"({"_id":"big","width":4000,"height":12000,"layers":[)";
    for (int instance = 0; instance < instanceCount; ++instance) {
        // For example, instance 41 is in column 41 % 40 = 1 and row 41 / 40 = 1, so it sits at x
        // 100, y 240.
        const int x = (instance % columns) * 100;
        const int y = (instance / columns) * 240;
        const std::string id = std::to_string(instance);
        if (instance)
            json += ",";
        json += R"({"_id":"g)" + id + R"(","name":"Instance )" + id + R"(","sourceId":"sg)" + id
            + R"(","type":"group","componentName":"Component )" + id + R"(","rect":{"x":)"
            + std::to_string(x) + R"(,"y":)" + std::to_string(y)
            + R"(,"width":100,"height":240},"opacity":1,"layers":[)";
        for (int leaf = 0; leaf < leavesPerInstance; ++leaf) {
            const std::string leafId = id + "-" + std::to_string(leaf);
            if (leaf)
                json += ",";
            // The leaves start at y 10, 55, 100, 145 and 190 inside their instance. Each is 40
            // high, so the last ends at 230, inside the 240-point instance, with 5 points between
            // neighbours.
            json += R"({"_id":"l)" + leafId + R"(","name":"Leaf","sourceId":"sl)" + leafId
                + R"(","type":"shape","rect":{"x":10,"y":)" + std::to_string(10 + leaf * 45)
                + R"(,"width":80,"height":40},"opacity":1})";
        }
        json += "]}";
    }
    return json + "]}";
}

// Members are initialised in declaration order. The project lambda reads `screen` through `this`,
// so `screen` must stay declared above it.
struct Fixture
{
    std::shared_ptr<Quendle::Snapshot> snapshot
        = Quendle::decodeJson<std::shared_ptr<Quendle::Snapshot>>(snapshotJson());
    std::shared_ptr<Quendle::Version> version
        = Quendle::Version::make(Quendle::Identifier("v"), snapshot, {});
    std::shared_ptr<Quendle::Screen> screen
        = Quendle::Screen::make(Quendle::Identifier("s"), "Big", "", version, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    std::shared_ptr<Quendle::Project> project = [this] {
        auto made = std::make_shared<Quendle::Project>();
        made->setScreensByIdentifier(
            std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
                { screen->identifier(), screen } });
        return made;
    }();
    ComponentCandidates candidates = [] {
        ComponentCandidates made;
        for (int index = 0; index < instanceCount; ++index) {
            made.push_back(
                Quendle::Component::create(Quendle::Identifier("c" + std::to_string(index)),
                    "Component " + std::to_string(index), "", nullptr, std::nullopt, std::nullopt,
                    std::nullopt, nullptr, std::nullopt));
        }
        return made;
    }();
};

// The static fixture is built on the first call and shared by every benchmark, so decoding the
// large JSON is never inside a timed loop.
Fixture& fixture()
{
    static Fixture made;
    return made;
}

// Every tile lookup returns the same 2,000 × 2,000 image. A fetch completes at once, reporting
// false, so nothing waits on a network.
class SharedTileSource : public SnapshotTileSource
{
public:
    std::optional<QImage> cachedTile(const QString&) const override { return tile; }
    void fetchTile(const QString&, QObject*, std::function<void(bool)> completion) override
    {
        completion(false);
    }
    QImage tile = [] {
        QImage image(2000, 2000, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 250));
        return image;
    }();
};

// The canvas with everything the fixture asks for: tiles, 2,000 highlighted instances, and a
// selection with measurements to the hovered layer.
struct Canvas
{
    Canvas()
    {
        auto& f = fixture();
        view.resize(viewportSize);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* layers = view.layersView();
        layers->setDeveloperAccess([](const Quendle::Barrel&) { return true; });
        // The lambda captures its own copy of the candidates and returns it for any layer.
        const auto candidates = f.candidates;
        layers->setComponentCandidates([candidates](const Quendle::Layer&) { return candidates; });
        view.setSnapshot(f.snapshot, f.project);
        std::vector<QString> urls;
        // Twelve tiles of 2,000 × 2,000 cover the snapshot: 4,000 / 2,000 = 2 columns by 12,000 /
        // 2,000 = 6 rows.
        for (int index = 0; index < 12; ++index)
            urls.push_back(QStringLiteral("https://tiles.example/%1").arg(index));
        view.imageLayer()->setTiles(urls, QSizeF(2000, 2000), QSizeF(4000, 12000), &tiles);
        std::vector<Quendle::Identifier> highlighted;
        // The first leaf of each instance is highlighted, which gives 2,000 identifiers of the
        // form l<instance>-0.
        for (int index = 0; index < instanceCount; ++index)
            highlighted.emplace_back("l" + std::to_string(index) + "-0");
        layers->highlightComponentLayers(highlighted);
        view.show();
        // Painting starts once the window is exposed.
        QElapsedTimer exposing;
        exposing.start();
        // The loop waits at most five seconds, turning the event loop in 10 ms slices.
        while (
            !(view.windowHandle() && view.windowHandle()->isExposed()) && exposing.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        layers->setSelectedLayer(f.snapshot->flattenedLayers()->at(1));
        // This synchronous repaint puts the first full paint outside every measurement.
        view.viewport()->repaint();
    }

    void hover(const QPointF& documentPoint)
    {
        // The document point is mapped to viewport coordinates. It is then sent as a synchronous
        // button-less move, so the hover is handled before the call returns.
        const QPointF point = view.mapFromDocument(documentPoint);
        QMouseEvent move(QEvent::MouseMove, point, view.viewport()->mapToGlobal(point),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }

    // The application comes before any widget.
    QApplication& app = application();
    // `view` keeps a pointer to `tiles`. Members are destroyed in reverse order, so declaring
    // `tiles` before `view` means the view is gone before the tile source.
    SharedTileSource tiles;
    ScreenCanvasView view;
};

// Counts the viewport's paints and the pixels they cover.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QWidget* viewport) { viewport->installEventFilter(this); }

    // The filter returns false so the paint still reaches the viewport; it only counts the paint.
    // The pixel total is the summed area of the region's rectangles.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(rect.width()) * rect.height();
        }
        return false;
    }

    // The run is marked failed when fewer paints arrived than iterations ran. `painted_px` is the
    // average area per paint.
    void report(benchmark::State& state, std::int64_t expectedPaints) const
    {
        if (paints < expectedPaints)
            state.SkipWithError("a frame was not painted");
        state.counters["painted_px"] = paints ? pixels / static_cast<double>(paints) : 0;
    }

    std::int64_t paints = 0;
    double pixels = 0;
};

void BM_FullRepaint(benchmark::State& state)
{
    // The probe is installed after the canvas is built, so the constructor's paint is not counted.
    Canvas canvas;
    PaintProbe probe(canvas.view.viewport());
    for (auto _ : state) {
        canvas.view.invalidateStaticLayers();
        canvas.view.viewport()->repaint();
    }
    probe.report(state, state.iterations());
}

// The pointer moves to another layer; the update that causes is painted and flushed as the event
// loop does it, through the window's update request, covering what the hover made dirty.
void BM_HoverFrame(benchmark::State& state)
{
    Canvas canvas;
    // Two leaves of the first instances, alternately hovered.
    const QPointF points[] = { QPointF(80 + 50, 80 + 100), QPointF(80 + 150, 80 + 100) };
    int next = 0;
    // Hovering the second point first, and flushing it before the probe exists, means the first
    // timed hover already moves to a different layer.
    canvas.hover(points[1]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    PaintProbe probe(canvas.view.viewport());
    for (auto _ : state) {
        canvas.hover(points[next]);
        // `next` alternates between 0 and 1, so every iteration changes the hovered layer.
        next = 1 - next;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    probe.report(state, state.iterations());
}

void BM_LayersAt(benchmark::State& state)
{
    application();
    auto& f = fixture();
    // The offset is 80 on each side, so the size is 4,000 + 2 × 80 by 12,000 + 2 × 80.
    SnapshotLayersGeometry geometry { 80, 80, 1, defaultMagnificationOptions, QSizeF(4160, 12160) };
    LayerHitTester tester(f.snapshot.get(), geometry);
    for (auto _ : state)
        benchmark::DoNotOptimize(tester.layersAt(QPointF(2050, 6100)));
}

// This is the baseline for BM_LayersAt: the same point and offset, tested against every flattened
// layer's rectangle. Walking back to front puts the hits in the same topmost-first order a hit
// tester would report.
void BM_BareRectLoop(benchmark::State& state)
{
    auto& f = fixture();
    const QPointF point(2050, 6100);
    for (auto _ : state) {
        std::vector<std::shared_ptr<Quendle::Layer>> hits;
        const auto& layers = *f.snapshot->flattenedLayers();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const auto frame = (*it)->absoluteFrame();
            if (QRectF(
                    frame.origin.x + 80, frame.origin.y + 80, frame.size.width, frame.size.height)
                    .contains(point))
                hits.push_back(*it);
        }
        benchmark::DoNotOptimize(hits);
    }
}

void BM_UpdateComponents(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        // The index is rebuilt inside the loop. This timing therefore includes BM_CandidateIndex's
        // work, and the difference between the two is ScreenComponents::make alone.
        const ComponentCandidateIndex index(f.candidates);
        benchmark::DoNotOptimize(ScreenComponents::make(f.snapshot, index, nullptr));
    }
}

void BM_CandidateIndex(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComponentCandidateIndex(f.candidates));
}

void BM_ParentChainWalk(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        std::size_t steps = 0;
        for (const auto& layer : *f.snapshot->flattenedLayers()) {
            // Each step locks the weak parent pointer, and the chain ends when the lock yields
            // null. `steps` is kept so the walk cannot be optimised away.
            for (auto current = layer; current; current = current->parent.lock())
                ++steps;
        }
        benchmark::DoNotOptimize(steps);
    }
}

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500,000,000 ns give 2,000 + 500 = 2,500 ms of this thread's CPU time.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest the GUI thread is held at once while a 4000 × 12000 single image is zoomed step by
// step and its copies arrive from the background: each zoom step with its paint, and each turn of
// the event loop after it (copies arriving, their repaints), in wall time and in the GUI thread's
// own CPU time (wall time includes waiting for a core on a loaded machine).
void BM_ZoomLargeImage(benchmark::State& state)
{
    Canvas canvas;
    QImage large(4000, 12000, QImage::Format_ARGB32_Premultiplied);
    large.fill(QColor(200, 220, 240));
    canvas.view.imageLayer()->setImage(large, QStringLiteral("https://images.example/large.png"));
    // The levels zoom in to 2 and then back out, revisiting 1 and 0.5 after larger levels.
    const double levels[] = { 0.25, 0.5, 0.75, 1, 1.5, 2, 1, 0.5 };
    double longestWall = 0;
    double longestCpu = 0;
    // `hold` times one piece of GUI-thread work and keeps only the largest wall and CPU times seen
    // across the whole run.
    auto hold = [&](const auto& work) {
        QElapsedTimer wall;
        const double cpu = threadCpuMilliseconds();
        wall.start();
        work();
        longestWall = std::max(longestWall, static_cast<double>(wall.nsecsElapsed()) / 1e6);
        longestCpu = std::max(longestCpu, threadCpuMilliseconds() - cpu);
    };
    for (auto _ : state) {
        // Clearing the shared cache makes every iteration start without prepared copies of the
        // image.
        SnapshotImageLayer::clearSharedCache();
        for (double level : levels) {
            hold([&] {
                canvas.view.setMagnification(level);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            });
            // Let the copy arrive; every turn of the event loop counts as one hold.
            QElapsedTimer waiting;
            waiting.start();
            // Each level gets about 400 ms of event-loop turns with 2 ms sleeps between them.
            // Eight levels therefore take at least 3.2 s per iteration.
            while (waiting.elapsed() < 400) {
                hold([] { QCoreApplication::processEvents(); });
                QThread::msleep(2);
            }
        }
    }
    state.counters["longest_gui_ms"] = longestWall;
    state.counters["longest_gui_cpu_ms"] = longestCpu;
}

} // namespace

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayersAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRectLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandidateIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParentChainWalk)->Unit(benchmark::kMillisecond);
// A single iteration already takes several seconds. The counters are maxima over all the holds, so
// more iterations would add time without changing what is reported.
BENCHMARK(BM_ZoomLargeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
