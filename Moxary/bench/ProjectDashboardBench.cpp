// Speed of the project dashboard on a project of 5,000 screens in 300 sections on three levels
// with 400 variant groups: the grid layout beside the plain grid layout of the same sizes, the
// query for one viewport beside a full layout, and the content rebuild beside one collator sort
// of the screens' names.

#include <Moxary/Project/Dashboard/DashboardCollectionViewGridLayout.h>
#include <Moxary/Project/Dashboard/DashboardCollectionViewGridLayoutDelegate.h>
#include <Moxary/Project/Dashboard/DashboardContentBuilder.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QApplication>
#include <QCollator>

#include <benchmark/benchmark.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

constexpr int screenCount = 5000;
constexpr int sectionCount = 300;
constexpr int variantGroupCount = 400;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_project_dashboard_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

Identifier id(const char* prefix, int index)
{
    return Identifier(std::string(prefix) + std::to_string(index));
}

// Sections in groups of ten: one top-level section, three children, two grandchildren each.
std::shared_ptr<Quendle::Project> makeProject()
{
    auto project = std::make_shared<Quendle::Project>();
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
    for (int index = 0; index < screenCount; ++index) {
        auto screen = Quendle::Screen::make(id("screen", index), "Screen " + std::to_string((index * 7919) % screenCount),
            "", nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        screen->setBarrel(project);
        screens.emplace(screen->identifier(), screen);
    }
    project->setScreensByIdentifier(std::move(screens));
    std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
    std::vector<Identifier> roots;
    std::optional<Identifier> top;
    std::optional<Identifier> middle;
    for (int index = 0; index < sectionCount; ++index) {
        const int place = index % 10;
        std::optional<Identifier> parent = place == 0 ? std::nullopt : (place % 3 == 1 ? top : middle);
        std::vector<Identifier> members;
        for (int screen = index * screenCount / sectionCount; screen < (index + 1) * screenCount / sectionCount; ++screen)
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
    for (int index = 0; index < variantGroupCount; ++index) {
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

} // namespace

BENCHMARK_MAIN();
