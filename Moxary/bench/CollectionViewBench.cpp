// Speed of the collection view: scrolling a grid of 5,000 items beside a QListView in icon mode
// showing the same pixmaps, loading 500 against 5,000 items (only the visible cells are live), and
// preparing a layout of 5,000 items beside a bare loop computing the same frames.

#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Moxary;

namespace {

// Cells are 120 × 110. The 800-wide viewport therefore holds 6 columns in the bare loops, since
// 800 / 120 = 6.
constexpr int columnWidth = 120;
constexpr int rowHeight = 110;
constexpr QSize viewportSize(800, 600);
constexpr QSize pixmapSize(96, 64);
// Each scroll step moves 120 pixels, and an iteration takes 100 steps.
constexpr int scrollStep = 120;
constexpr int stepsPerIteration = 100;
// Twelve distinct pixmaps are reused in turn by item % 12.
constexpr int pixmapCount = 12;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_views_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

const std::vector<QPixmap>& pixmaps()
{
    // The pixmaps are built once, on the first call, and kept for the whole process. Callers
    // construct the application first, since a QPixmap needs it.
    static const std::vector<QPixmap> all = [] {
        std::vector<QPixmap> result;
        for (int index = 0; index < pixmapCount; ++index) {
            QPixmap pixmap(pixmapSize);
            // The hues are 30 degrees apart. Index 3, for example, gets hue 90.
            pixmap.fill(QColor::fromHsv(index * 360 / pixmapCount, 140, 230));
            QPainter painter(&pixmap);
            painter.setPen(Qt::white);
            painter.drawRect(8, 8, pixmapSize.width() - 17, pixmapSize.height() - 17);
            result.push_back(pixmap);
        }
        return result;
    }();
    return all;
}

QString title(int item)
{
    // Titles count from one, so item 0 is "Screen 1".
    return QStringLiteral("Screen %1").arg(item + 1);
}

// Paints of the cells, to show that the scrolling benchmark really paints what comes into view.
long long cellPaints = 0;

// A cell as plain as a list view's item: a pixmap and a title below it.
class PixmapCell : public CollectionViewCell
{
public:
    // The cell keeps a pointer to the pixmap, not a copy. The pointers come from the static
    // vector, which outlives every cell. The update call asks for a repaint with the new content.
    void configure(const QPixmap* pixmap, QString text)
    {
        m_pixmap = pixmap;
        m_text = std::move(text);
        update();
    }

protected:
    // The pixmap is centred across the cell: 12 pixels from the left in a 120-wide cell. The title
    // sits in a 20-high band starting 8 pixels below the pixmap.
    void paintEvent(QPaintEvent*) override
    {
        ++cellPaints;
        QPainter painter(this);
        painter.drawPixmap((width() - m_pixmap->width()) / 2, 4, *m_pixmap);
        painter.drawText(QRect(0, pixmapSize.height() + 8, width(), 20), Qt::AlignCenter, m_text);
    }

private:
    // Set by configure before cellForItem hands the cell to the view.
    const QPixmap* m_pixmap = nullptr;
    QString m_text;
};

class Source : public CollectionViewDataSource
{
public:
    explicit Source(int count)
        : m_count(count)
    { }

    // Returns the same count for whatever section is asked.
    int numberOfItems(const CollectionViewBase&, int) const override { return m_count; }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        // The cell is dequeued under the "pixmap" identifier registered in makeCollectionView.
        // That factory creates PixmapCell, which is what the cast assumes.
        auto* cell = static_cast<PixmapCell*>(view.dequeueCell(QStringLiteral("pixmap"), path));
        cell->configure(&pixmaps()[size_t(path.item) % pixmaps().size()], title(path.item));
        return cell;
    }

private:
    int m_count;
};

// The view keeps a raw pointer to the source, so the source must outlive it. With the scroll bar
// hidden, the viewport keeps its full width.
std::unique_ptr<CollectionViewBase> makeCollectionView(Source& source)
{
    auto view = std::make_unique<CollectionViewBase>();
    view->registerCell(QStringLiteral("pixmap"), [] { return new PixmapCell; });
    auto layout = std::make_unique<CollectionFlowLayout>();
    layout->setItemSize(QSizeF(columnWidth, rowHeight));
    view->setCollectionLayout(std::move(layout));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(viewportSize);
    view->setDataSource(&source);
    return view;
}

std::unique_ptr<QListView> makeListView(QStandardItemModel& model, int count)
{
    // The model is filled before it is attached to the view. The model belongs to the caller and
    // must outlive the view.
    for (int item = 0; item < count; ++item) {
        auto* row = new QStandardItem(title(item));
        row->setData(pixmaps()[size_t(item) % pixmaps().size()], Qt::DecorationRole);
        row->setEditable(false);
        model.appendRow(row);
    }
    auto view = std::make_unique<QListView>();
    view->setViewMode(QListView::IconMode);
    view->setMovement(QListView::Static);
    // Uniform sizes and a grid the size of a cell give the list view the same 120 × 110 pitch as
    // the collection view.
    view->setUniformItemSizes(true);
    view->setIconSize(pixmapSize);
    view->setGridSize(QSize(columnWidth, rowHeight));
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(viewportSize);
    view->setModel(&model);
    return view;
}

// Scrolls by whole steps, starting again at the top after the end, and lets every step paint.
void scrollSteps(QAbstractScrollArea& view, int& position)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (int step = 0; step < stepsPerIteration; ++step) {
        // When the next step would pass the maximum, the position returns to 0. With a maximum of
        // 1,000, for example, the steps run 120 … 960 and then go back to 0. The position is kept
        // across iterations by reference.
        position = position + scrollStep > bar->maximum() ? 0 : position + scrollStep;
        bar->setValue(position);
        // Processing events after each step delivers the paints of the newly exposed cells before
        // the next step.
        QCoreApplication::processEvents();
    }
}

void BM_CollectionViewGridScroll(benchmark::State& state)
{
    application();
    Source source(int(state.range(0)));
    auto view = makeCollectionView(source);
    view->show();
    QCoreApplication::processEvents();
    int position = 0;
    // The counter is reset after the first show, so it counts only the paints made while
    // scrolling.
    cellPaints = 0;
    for (auto _ : state)
        scrollSteps(*view, position);
    // A rate counter divides by the elapsed time, which gives scroll steps per second.
    state.counters["steps_per_second"] = benchmark::Counter(
        double(state.iterations()) * stepsPerIteration, benchmark::Counter::kIsRate);
    state.counters["live_cells"] = view->liveElementCount();
    state.counters["cell_paints_per_step"]
        = double(cellPaints) / (double(state.iterations()) * stepsPerIteration);
}

void BM_QListViewIconModeScroll(benchmark::State& state)
{
    application();
    QStandardItemModel model;
    auto view = makeListView(model, int(state.range(0)));
    view->show();
    QCoreApplication::processEvents();
    int position = 0;
    for (auto _ : state)
        scrollSteps(*view, position);
    state.counters["steps_per_second"] = benchmark::Counter(
        double(state.iterations()) * stepsPerIteration, benchmark::Counter::kIsRate);
}

// Loading a view of N items: counts, layout, the live cells and their first paint.
void BM_CollectionViewLoad(benchmark::State& state)
{
    application();
    Source source(int(state.range(0)));
    auto view = makeCollectionView(source);
    view->show();
    QCoreApplication::processEvents();
    // Each iteration reloads, lays out and repaints at once, so the whole load is timed.
    for (auto _ : state) {
        view->reloadData();
        view->layoutIfNeeded();
        view->viewport()->repaint();
    }
    state.counters["live_cells"] = view->liveElementCount();
    // A made-cell count next to the live count shows whether a reload creates new cells or reuses
    // existing ones.
    state.counters["made_cells"] = view->madeCellCount();
}

void BM_CollectionFlowLayoutPrepare(benchmark::State& state)
{
    application();
    Source source(int(state.range(0)));
    auto view = makeCollectionView(source);
    view->show();
    // The layout is prepared once outside timing. The loop then re-prepares the same layout with
    // unchanged content.
    view->layoutIfNeeded();
    CollectionViewLayout* layout = view->collectionLayout();
    for (auto _ : state) {
        layout->prepare();
        benchmark::DoNotOptimize(layout->contentSize());
    }
}

// The same frames from a bare loop into a fresh vector, as the layout computes them.
void BM_BareFrameLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The max keeps the column count at least 1. With 6 columns, item 13 lands in column 1, row 2,
    // at (120, 220).
    const int columns = std::max(1, viewportSize.width() / columnWidth);
    for (auto _ : state) {
        // A new vector is allocated every iteration. In the reused variant, the resize allocates
        // only on the first run.
        std::vector<QRectF> frames(static_cast<size_t>(count));
        for (int item = 0; item < count; ++item)
            frames[size_t(item)] = QRectF((item % columns) * qreal(columnWidth),
                (item / columns) * qreal(rowHeight), columnWidth, rowHeight);
        // These calls keep the stored frames from being optimized away.
        benchmark::DoNotOptimize(frames.data());
        benchmark::ClobberMemory();
    }
}

// The same loop into storage kept between runs, as the layout keeps its sections'.
void BM_BareFrameLoopReused(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int columns = std::max(1, viewportSize.width() / columnWidth);
    std::vector<QRectF> frames;
    for (auto _ : state) {
        frames.resize(static_cast<size_t>(count));
        for (int item = 0; item < count; ++item)
            frames[size_t(item)] = QRectF((item % columns) * qreal(columnWidth),
                (item / columns) * qreal(rowHeight), columnWidth, rowHeight);
        benchmark::DoNotOptimize(frames.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

// Wall-clock time is used for the benchmarks that show and paint, since their work passes through
// the event loop.
BENCHMARK(BM_CollectionViewGridScroll)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QListViewIconModeScroll)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CollectionViewLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CollectionFlowLayoutPrepare)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrameLoop)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrameLoopReused)->Arg(5000)->Unit(benchmark::kMicrosecond);
