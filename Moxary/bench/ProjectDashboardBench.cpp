// Speed of the project dashboard on a project of 5,000 screens in 300 sections on three levels
// with 400 variant groups: the grid layout beside the plain grid layout of the same sizes, the
// query for one viewport beside a full layout, the content rebuild beside one collator sort of the
// screens' names, scrolling the grid (pixel ratio 2, thumbnails in the memory cache) beside a
// QListView in icon mode showing the same pixmaps, the live item widgets for 5,000 screens against
// 500, the reload after a rename against a rebuild, and the elevator's share of a scroll step.

#include <Moxary/Controllers/Images/DimensionScaledCropImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Dashboard/DashboardCollectionViewGridLayout.h>
#include <Moxary/Project/Dashboard/DashboardCollectionViewGridLayoutDelegate.h>
#include <Moxary/Project/Dashboard/DashboardContentBuilder.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Controls/ImageView.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QCollator>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <unordered_set>

using namespace Moxary;
using Quendle::Identifier;

namespace {

constexpr int screenCount = 5000;
constexpr int sectionCount = 300;
constexpr int variantGroupCount = 400;
constexpr QSize viewportSize(1400, 900);
constexpr int scrollStep = 120;
// The screens share a dozen snapshots of different heights, as the pixmaps of a list view would.
constexpr int snapshotCount = 12;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_project_dashboard_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The grid is measured at pixel ratio 2, as on the displays it is mostly used on.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    // The image caches keep their files in a folder of their own, never the user's.
    static QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    static auto* app = new QApplication(argc, argv);
    return *app;
}

QUrl snapshotURL(int index)
{
    return QUrl(QStringLiteral("https://images.moxary.test/snapshots/%1.png").arg(index));
}

QSize snapshotPixelSize(int index)
{
    return QSize(1440, 900 + index * 150);
}

// The thumbnails as the grid asks for them (240 points wide at pixel ratio 2), put into the
// memory cache before anything is shown, so that no step decodes or scales an image.
const std::vector<QImage>& cachedThumbnails()
{
    static const std::vector<QImage> thumbnails = [] {
        std::vector<QImage> made;
        for (int index = 0; index < snapshotCount; ++index) {
            const QSize size = snapshotPixelSize(index);
            const qreal height = ScreenCollectionViewItem::thumbnailHeight(
                std::pair<double, double>(size.width(), size.height()), false);
            QImage image(QSize(int(ScreenCollectionViewItem::thumbnailWidth * 2), int(std::round(height * 2))),
                QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv(index * 360 / snapshotCount, 120, 235));
            QPainter painter(&image);
            painter.fillRect(QRect(24, 24, image.width() - 48, 60), Qt::white);
            painter.end();
            const DimensionScaledCropImageProcessor processor(
                QSizeF(ScreenCollectionViewItem::thumbnailWidth * 2, height * 2));
            ImageCache::thumbnail().storeInMemory(ImageCache::cacheKey(snapshotURL(index)), processor.identifier(), image);
            made.push_back(image);
        }
        return made;
    }();
    return thumbnails;
}

Identifier id(const char* prefix, int index)
{
    return Identifier(std::string(prefix) + std::to_string(index));
}

std::shared_ptr<Quendle::Version> latestVersion(int index)
{
    const int image = index % snapshotCount;
    const QSize size = snapshotPixelSize(image);
    auto snapshot = Quendle::Snapshot::make(id("snapshot", index), { double(size.width()), double(size.height()) },
        snapshotURL(image).toString().toStdString(), 2.0, std::nullopt, {}, {}, nullptr, nullptr, std::nullopt,
        std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
    return Quendle::Version::make(id("version", index), snapshot, Quendle::Date {} + std::chrono::hours(index % 9000));
}

// Sections in groups of ten: one top-level section, three children, two grandchildren each.
// Without versions the screens have no thumbnails (enough for the layout and the rebuild).
std::shared_ptr<Quendle::Project> makeProject(
    int screenTotal = screenCount, int sectionTotal = sectionCount, int groupTotal = variantGroupCount,
    bool withVersions = false)
{
    auto project = std::make_shared<Quendle::Project>();
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
    for (int index = 0; index < screenTotal; ++index) {
        auto screen = Quendle::Screen::make(id("screen", index), "Screen " + std::to_string((index * 7919) % screenTotal),
            "", withVersions ? latestVersion(index) : nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, nullptr, std::nullopt);
        screen->setBarrel(project);
        screens.emplace(screen->identifier(), screen);
    }
    project->setScreensByIdentifier(std::move(screens));
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
    std::vector<Identifier> roots;
    std::optional<Identifier> top;
    std::optional<Identifier> middle;
    for (int index = 0; index < sectionTotal; ++index) {
        const int place = index % 10;
        std::optional<Identifier> parent = place == 0 ? std::nullopt : (place % 3 == 1 ? top : middle);
        std::vector<Identifier> members;
        for (int screen = index * screenTotal / sectionTotal; screen < (index + 1) * screenTotal / sectionTotal; ++screen)
            members.push_back(id("screen", screen));
        auto section = std::make_shared<Quendle::Section>(
            id("section", index), "Section " + std::to_string(index), std::nullopt, members, std::nullopt, parent);
        if (!parent) {
            roots.push_back(section->identifier);
            top = section->identifier;
        } else {
            auto& children = sections.at(*parent)->sectionIdentifiers;
            if (!children)
                children.emplace();
            children->push_back(section->identifier);
        }
        if (place % 3 == 1)
            middle = section->identifier;
        sections.emplace(section->identifier, section);
    }
    project->setSectionsByIdentifier(std::move(sections));
    project->rootSectionIdentifiers = roots;
    std::vector<std::shared_ptr<Quendle::VariantGroup>> groups;
    for (int index = 0; index < groupTotal; ++index) {
        using Member = Quendle::VariantGroup::Screen;
        auto group = std::make_shared<Quendle::VariantGroup>(id("group", index), "Group",
            std::vector { std::make_shared<Member>(id("screen", index * 2), "A"),
                std::make_shared<Member>(id("screen", index * 2 + 1), "B") });
        for (int member = 0; member < 2; ++member)
            project->screensByIdentifier()->at(id("screen", index * 2 + member))->setVariantGroup(group);
        groups.push_back(group);
    }
    project->setVariantGroups(groups);
    return project;
}

const std::shared_ptr<Quendle::Project>& project()
{
    static const auto made = makeProject();
    return made;
}

const DashboardSections& sections()
{
    static const auto built = DashboardContentBuilder(*project(), {}).build();
    return built;
}

class Levels : public DashboardCollectionViewGridLayoutDelegate
{
public:
    std::vector<int> visibleSectionLevels() const override
    {
        std::vector<int> levels;
        for (const auto& section : sections())
            levels.push_back(section->level());
        return levels;
    }
    bool keepsCustomOrder() const override { return true; }
    bool canDropOnItem(const IndexPath&) const override { return false; }
};

class Counts : public CollectionViewDataSource
{
public:
    int numberOfSections(const CollectionViewBase&) const override { return int(sections().size()); }
    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        return int(sections()[section]->screens.size());
    }
    CollectionViewCell* cellForItem(CollectionViewBase&, const IndexPath&) override { return nullptr; }
};

// Thumbnail heights vary as snapshots do.
QSizeF itemSize(const IndexPath& path)
{
    return QSizeF(264, 120 + (path.item * 37 + path.section * 11) % 400 + 59);
}

struct Grid
{
    explicit Grid(bool dashboard)
    {
        view.resize(1400, 900);
        view.setDataSource(&counts);
        std::unique_ptr<CollectionViewGridLayout> made;
        if (dashboard)
            made = std::make_unique<DashboardCollectionViewGridLayout>(&levels);
        else
            made = std::make_unique<CollectionViewGridLayout>(QSizeF(264, 0),
                CollectionViewGridLayout::Configuration { .insets = QMarginsF(40, 0, 44, 0), .decorationKinds = {} });
        made->setHeaderHeightProvider([](int section) { return section == 0 ? 0.0 : 77.0; });
        made->setFooterHeightProvider([](int) { return 18.0; });
        made->setItemSizeProvider(itemSize);
        layout = made.get();
        view.setCollectionLayout(std::move(made));
        view.reloadData();
    }

    // The application comes before the first widget.
    QApplication& app = application();
    Levels levels;
    Counts counts;
    CollectionViewBase view;
    CollectionViewGridLayout* layout = nullptr;
};

void BM_DashboardGridLayout(benchmark::State& state)
{
    Grid grid(true);
    for (auto _ : state) {
        grid.layout->prepare();
        benchmark::DoNotOptimize(grid.layout->contentSize());
    }
}
BENCHMARK(BM_DashboardGridLayout)->Unit(benchmark::kMillisecond);

void BM_PlainGridLayout(benchmark::State& state)
{
    Grid grid(false);
    for (auto _ : state) {
        grid.layout->prepare();
        benchmark::DoNotOptimize(grid.layout->contentSize());
    }
}
BENCHMARK(BM_PlainGridLayout)->Unit(benchmark::kMillisecond);

// One viewport's elements, with the indicators, bars and placeholders the dashboard adds.
void BM_DashboardViewportQuery(benchmark::State& state)
{
    Grid grid(true);
    grid.layout->prepare();
    const qreal height = grid.layout->contentSize().height();
    qreal top = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.layout->attributesInRect(QRectF(0, top, 1400, 900)));
        top = std::fmod(top + 7919, std::max<qreal>(1, height - 900));
    }
}
BENCHMARK(BM_DashboardViewportQuery)->Unit(benchmark::kMicrosecond);

// The dashboard's own grid: its sizes come from the screens and the section records.
void BM_DashboardControllerLayout(benchmark::State& state)
{
    application();
    DashboardViewController::Services services;
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
    DashboardViewController dashboard(project(), std::move(services));
    dashboard.view()->resize(1400, 900);
    dashboard.view()->show();
    dashboard.collectionView()->layoutIfNeeded();
    auto* layout = dashboard.collectionView()->collectionLayout();
    for (auto _ : state) {
        layout->prepare();
        benchmark::DoNotOptimize(layout->contentSize());
    }
    state.counters["height"] = layout->contentSize().height();
}
BENCHMARK(BM_DashboardControllerLayout)->Unit(benchmark::kMillisecond);

void BM_ContentRebuild(benchmark::State& state)
{
    const auto& built = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(DashboardContentBuilder(*built, {}).build());
}
BENCHMARK(BM_ContentRebuild)->Unit(benchmark::kMillisecond);

void BM_CollatorSortOfNames(benchmark::State& state)
{
    QStringList names;
    for (const auto& [identifier, screen] : *project()->screensByIdentifier())
        names << QString::fromStdString(screen->name());
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), collator);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_CollatorSortOfNames)->Unit(benchmark::kMillisecond);

// Projects whose screens have snapshots, one per size, made once.
const std::shared_ptr<Quendle::Project>& projectWithThumbnails(int screenTotal)
{
    static std::map<int, std::shared_ptr<Quendle::Project>> made;
    auto& project = made[screenTotal];
    if (!project)
        project = makeProject(screenTotal, screenTotal * sectionCount / screenCount,
            screenTotal * variantGroupCount / screenCount, true);
    return project;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// The thread's own processor time, beside the wall time the step took.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Times single scroll steps (one benchmark iteration each): the scroll, the layout of the cells
// coming into view and the paint, starting again at the top after the end.
struct StepClock
{
    std::vector<double> wall;
    std::vector<double> processor;

    void step(QAbstractScrollArea& view, int& position)
    {
        QScrollBar* bar = view.verticalScrollBar();
        position = position + scrollStep > bar->maximum() ? 0 : position + scrollStep;
        const auto start = std::chrono::steady_clock::now();
        const double startProcessor = threadSeconds();
        bar->setValue(position);
        QCoreApplication::processEvents();
        processor.push_back(threadSeconds() - startProcessor);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    void report(benchmark::State& state) const
    {
        state.counters["p95_ms"] = percentile(wall, 0.95) * 1e3;
        state.counters["p95_cpu_ms"] = percentile(processor, 0.95) * 1e3;
    }
};

// A dashboard of a project with thumbnails, shown at 1400 × 900.
struct ShownDashboard
{
    explicit ShownDashboard(const std::shared_ptr<Quendle::Project>& shown)
    {
        cachedThumbnails();
        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        dashboard = std::make_unique<DashboardViewController>(shown, std::move(services));
        dashboard->view()->resize(viewportSize);
        dashboard->view()->show();
        QCoreApplication::processEvents();
        dashboard->collectionView()->layoutIfNeeded();
    }

    CollectionViewBase& grid() const { return *dashboard->collectionView(); }

    QApplication& app = application();
    std::unique_ptr<DashboardViewController> dashboard;
};

// Counts the images the grid's cells receive that are not the cached thumbnails themselves, that
// is, images decoded or scaled while scrolling.
struct DecodedImages
{
    explicit DecodedImages(CollectionViewBase& grid)
    {
        std::unordered_set<qint64> cached;
        for (const QImage& image : cachedThumbnails())
            cached.insert(image.cacheKey());
        for (auto* view : grid.findChildren<ImageView*>())
            QObject::connect(view, &ImageView::loaded, view, [this, cached](const QImage& image) {
                if (!cached.contains(image.cacheKey()))
                    ++count;
            });
    }
    int count = 0;
};

void BM_DashboardGridScroll(benchmark::State& state)
{
    ShownDashboard shown(projectWithThumbnails(screenCount));
    CollectionViewBase& grid = shown.grid();
    StepClock clock;
    int position = 0;
    // Warm: the reuse pool holds every kind of cell the grid shows.
    for (int step = 0; step < 60; ++step)
        clock.step(grid, position);
    clock = {};
    DecodedImages decoded(grid);
    const int madeBefore = grid.madeCellCount();
    for (auto _ : state)
        clock.step(grid, position);
    clock.report(state);
    state.counters["live_elements"] = grid.liveElementCount();
    state.counters["cells_made_while_scrolling"] = grid.madeCellCount() - madeBefore;
    state.counters["images_not_from_cache"] = decoded.count;
    state.counters["pixel_ratio"] = shown.dashboard->view()->devicePixelRatioF();
}
BENCHMARK(BM_DashboardGridScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same steps through a list view in icon mode showing the same thumbnails as pixmaps.
void BM_QListViewThumbnailsScroll(benchmark::State& state)
{
    application();
    std::vector<QPixmap> pixmaps;
    for (const QImage& image : cachedThumbnails()) {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(2);
        pixmaps.push_back(pixmap);
    }
    QStandardItemModel model;
    for (int item = 0; item < screenCount; ++item) {
        auto* row = new QStandardItem(QStringLiteral("Screen %1").arg(item));
        row->setData(pixmaps[std::size_t(item % snapshotCount)], Qt::DecorationRole);
        row->setEditable(false);
        model.appendRow(row);
    }
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setMovement(QListView::Static);
    view.setResizeMode(QListView::Adjust);
    view.setIconSize(QSize(int(ScreenCollectionViewItem::thumbnailWidth), int(ScreenCollectionViewItem::maximumThumbnailHeight)));
    view.setSpacing(12);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(viewportSize);
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();
    StepClock clock;
    int position = 0;
    for (int step = 0; step < 60; ++step)
        clock.step(view, position);
    clock = {};
    for (auto _ : state)
        clock.step(view, position);
    clock.report(state);
}
BENCHMARK(BM_QListViewThumbnailsScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing the dashboard of 500 and of 5,000 screens: the live item widgets stay those in view.
void BM_DashboardLoad(benchmark::State& state)
{
    const auto& shownProject = projectWithThumbnails(int(state.range(0)));
    int live = 0;
    int made = 0;
    for (auto _ : state) {
        ShownDashboard shown(shownProject);
        shown.dashboard->view()->repaint();
        live = shown.grid().liveElementCount();
        made = shown.grid().madeCellCount();
    }
    state.counters["live_elements"] = live;
    state.counters["made_cells"] = made;
}
BENCHMARK(BM_DashboardLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screen renamed while the grid is sorted by sections and nothing is searched: the change and
// what the dashboard does with it on the next turn of the event loop.
void BM_DashboardRenameReload(benchmark::State& state)
{
    const auto& shownProject = projectWithThumbnails(screenCount);
    ShownDashboard shown(shownProject);
    // A screen in view, so that its item really is configured again.
    const auto* item = shown.grid().findChild<ScreenCollectionViewItem*>();
    auto screen = item && item->screen() ? item->screen() : shownProject->screensByIdentifier()->begin()->second;
    const std::string original = screen->name();
    int turn = 0;
    for (auto _ : state) {
        setName(*shownProject, *screen, original + (++turn % 2 ? " renamed" : ""), NotificationCenter::defaultCenter());
        QCoreApplication::processEvents();
    }
    setName(*shownProject, *screen, original, NotificationCenter::defaultCenter());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_DashboardRenameReload)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a rename cost before: the rebuild every other change of the grid goes through.
void BM_DashboardRebuild(benchmark::State& state)
{
    const auto& shownProject = projectWithThumbnails(screenCount);
    ShownDashboard shown(shownProject);
    for (auto _ : state) {
        shown.dashboard->updateContent();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DashboardRebuild)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The elevator's own handling of a scroll step over the dashboard's 300 sections: a scroll area
// that paints nothing, followed by the elevator, against the same area alone.
void BM_ElevatorScrollHandling(benchmark::State& state)
{
    ShownDashboard shown(projectWithThumbnails(screenCount));
    auto* layout = static_cast<CollectionViewGridLayout*>(shown.grid().collectionLayout());
    QWidget owner;
    owner.resize(viewportSize);
    QAbstractScrollArea area(&owner);
    area.resize(viewportSize);
    area.verticalScrollBar()->setRange(0, int(layout->contentSize().height()) - viewportSize.height());
    std::unique_ptr<ElevatorViewController> elevator;
    if (state.range(0)) {
        elevator = std::make_unique<ElevatorViewController>(
            &area, [layout]() -> std::optional<std::vector<SectionFrames>> {
                if (!layout->frames())
                    return std::nullopt;
                return layout->frames()->sections();
            },
            60, true);
        elevator->attach(&owner);
        std::vector<const SectionRepresenting*> rows;
        for (const auto& section : shown.dashboard->elevatorSections())
            rows.push_back(section.get());
        elevator->update(rows, HeaderViewController::SortingKind(HeaderViewController::SortingKind::Kind::sections), true);
    }
    owner.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = position + scrollStep > bar->maximum() ? 0 : position + scrollStep;
        bar->setValue(position);
    }
    state.counters["sections"] = double(shown.dashboard->elevatorSections().size());
}
BENCHMARK(BM_ElevatorScrollHandling)->Arg(0)->Arg(1)->ArgName("elevator")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
