// Speed of the workspace's projects list: rebuilding the list of 3,000 projects in 40 sections
// beside one collator sort of their names, scrolling 3,000 cards in 120-point steps beside a
// QListView in icon mode showing card-sized pixmaps, and one card shown on its own.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Dashboard/Projects/ProjectsListBuilder.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QCollator>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace Moxary;

namespace {

// Project index p is placed in section p % sectionCount by makeWorkspace, so 3,000 projects give
// 40 sections of 75 projects each.
constexpr int sectionCount = 40;
// Points the vertical scroll bar moves per step; scrollSteps makes stepsPerIteration (50) such
// steps in each timed iteration, 6,000 points in all unless it wraps.
constexpr int scrollStep = 120;
constexpr int stepsPerIteration = 50;
// Both scrolling benchmarks resize their view to this size, so the custom list and the QListView
// are timed over the same visible area.
constexpr QSize viewportSize(1000, 800);

// Makes the single QApplication on the first call and returns it on every later call; it is not
// deleted, so it lasts until the process exits. argc and argv are static because QApplication
// needs them to stay valid for its whole life.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_projects_list_bench";
    static char* argv[] = { name, nullptr };
    // This must run before the QApplication is constructed to take effect. A platform already set
    // in the environment is left as it is; otherwise the offscreen platform lets the benchmark run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The signed-in user: makeProjects makes it owner of every third project, and both the list inputs
// and each card configuration pass it as signedInUser.
const Quendle::Identifier me("me");

// Builds a name from one of the 8 words (index % 8) and the number index * 7919 % 3001. For
// example, index 1 gives "Wallet 1917" and index 8 gives "Banking 331", so the names do not come
// out in index order.
QString projectName(int index)
{
    static const char* const words[] = { "Banking", "Wallet", "Café", "Atlas", "Orbit", "Ångström", "Zephyr", "Harbor" };
    // The accented words and the numeric suffixes give the collator non-ASCII letters and digit
    // runs to compare, not only plain ASCII.
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(words[index % 8])).arg(index * 7919 % 3001);
}

// Every project is active. Its kind cycles through index % 5, and its create and update dates are
// the default Date plus index * 37 % 20000 hours (index 3 gives 111 hours). Only indices 0, 3, 6,
// … get the shared user as owner; the rest are given no members.
std::vector<std::shared_ptr<Quendle::Project>> makeProjects(int count)
{
    auto user = std::make_shared<Quendle::User>(me);
    std::vector<std::shared_ptr<Quendle::Project>> projects;
    for (int index = 0; index < count; ++index) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("p" + std::to_string(index));
        project->name = projectName(index).toStdString();
        project->status = Quendle::Barrel::Status::active;
        project->kind = Quendle::Barrel::Kind(index % 5);
        project->createDate = Quendle::Date {} + std::chrono::hours(index * 37 % 20000);
        project->updateDate = project->createDate;
        if (index % 3 == 0)
            project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        projects.push_back(std::move(project));
    }
    return projects;
}

// Section s (identifier "s0" to "s39") lists projects s, s + 40, s + 80 and so on, so every
// project is in exactly one section. With fewer than 40 projects, the later sections are empty.
// The workspace identifier "w1" is the one BM_ProjectsListScroll uses for its source.
std::shared_ptr<Quendle::Organization> makeWorkspace(const std::vector<std::shared_ptr<Quendle::Project>>& projects)
{
    auto workspace = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Bench");
    workspace->status = Quendle::Organization::Status::active;
    std::vector<std::shared_ptr<Quendle::Organization::Section>> sections;
    for (int s = 0; s < sectionCount; ++s) {
        std::vector<Quendle::Identifier> members;
        for (std::size_t p = std::size_t(s); p < projects.size(); p += sectionCount)
            members.push_back(projects[p]->identifier);
        sections.push_back(std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("s" + std::to_string(s)),
            "Section " + std::to_string(s), std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>>(),
            std::move(members)));
    }
    workspace->setSections(std::move(sections));
    return workspace;
}

// range(0) is the project count and range(1) the stored sorting type, run with 3, 1 and 2. The
// inputs are built once outside the loop, so each iteration times only buildList; taking the
// section count as its result keeps that result in use.
void BM_ProjectsListRebuild(benchmark::State& state)
{
    const auto projects = makeProjects(int(state.range(0)));
    ProjectsListContent::ListInputs inputs;
    inputs.isPersonal = false;
    inputs.organization = makeWorkspace(projects);
    inputs.projects.assign(projects.begin(), projects.end());
    inputs.storedSortingType = state.range(1);
    inputs.signedInUser = me;
    // Dates are grouped by their "yyyy-MM" text, so any two dates in the same month get equal
    // section keys.
    inputs.dateSectionKind = [](const QDateTime& date) { return DateSectionKind(date.toString(QStringLiteral("yyyy-MM")), date); };
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectsListContent::buildList(inputs).sections.size());
}

// The baseline: one sort of the same names, in the list's own collation (numeric, case ignored).
void BM_SortProjectNames(benchmark::State& state)
{
    QStringList names;
    for (int index = 0; index < state.range(0); ++index)
        names.append(projectName(index));
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        // The copy is made inside the timed loop, so every sort starts from the same unsorted
        // order, and the cost of copying is counted with the sort.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

// Advances position by scrollStep and wraps it to 0 when the next step would pass the scroll bar's
// maximum; with a maximum of 1000 the positions run 120, 240, …, 960, then 0. position is passed
// by reference, so this cycle carries on across iterations. processEvents after each setValue
// makes every step include the layout and painting the event loop does for it.
void scrollSteps(QAbstractScrollArea& view, int& position)
{
    QScrollBar* bar = view.verticalScrollBar();
    for (int step = 0; step < stepsPerIteration; ++step) {
        position = position + scrollStep > bar->maximum() ? 0 : position + scrollStep;
        bar->setValue(position);
        QCoreApplication::processEvents();
    }
}

// Both controllers share one NotificationCenter. The organization controller gets the workspace
// "w1" and the barrel controller gets its projects under the matching source. All of this setup,
// including the first processEvents layout, comes before the timed loop. Real time is used because
// the work happens in the event loop. steps_per_second is a rate over iterations × 50 steps, and
// live_elements is read once after the run.
void BM_ProjectsListScroll(benchmark::State& state)
{
    application();
    NotificationCenter center;
    BarrelController barrels(&center);
    OrganizationController organizations(&center);
    WorkspacePreferencesController preferences;
    const auto projects = makeProjects(int(state.range(0)));
    const BarrelSource source = BarrelSource::organization(Quendle::Identifier("w1"));
    organizations.setOrganizations(OrganizationController::Organizations { makeWorkspace(projects) });
    barrels.setProjectsBySource({ { source, projects } });
    ProjectsViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.preferences = &preferences;
    // The list's user callback returns the bench user, and analytics calls are dropped.
    services.signedInUser = [] { return std::optional(me); };
    services.track = [](const QString&, const QVariantMap&) { };
    ProjectsViewController list(services);
    list.view()->resize(viewportSize);
    list.view()->show();
    // The source is set and the status marked succeeded before sourceDidChange, which then runs
    // with both already in place.
    list.setSource(source);
    list.setStatus(ProjectsViewController::Status::succeeded);
    list.sourceDidChange();
    QCoreApplication::processEvents();
    int position = 0;
    for (auto _ : state)
        scrollSteps(*list.collectionView(), position);
    state.counters["steps_per_second"]
        = benchmark::Counter(double(state.iterations()) * stepsPerIteration, benchmark::Counter::kIsRate);
    state.counters["live_elements"] = list.collectionView()->liveElementCount();
}

// A baseline with the same item count, where each item holds the same 270×212 pixmap as its
// decoration. The 294×236 grid leaves 24 points beyond the icon in each direction. In the
// 1000-point-wide viewport, 3 cells fit across (3 × 294 = 882).
void BM_QListViewCardsScroll(benchmark::State& state)
{
    application();
    QPixmap card(270, 212);
    card.fill(QColor(236, 238, 242));
    {
        // The painter ends at the closing brace, before the pixmap is copied into the items.
        QPainter painter(&card);
        painter.fillRect(QRect(0, 0, 270, 150), QColor(120, 160, 220));
    }
    QStandardItemModel model;
    for (int item = 0; item < state.range(0); ++item) {
        // appendRow hands each item to the model, which deletes them with it.
        auto* row = new QStandardItem(projectName(item));
        row->setData(card, Qt::DecorationRole);
        row->setEditable(false);
        model.appendRow(row);
    }
    // The view is declared after the model, so it is destroyed first and never outlives the model
    // it shows.
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setMovement(QListView::Static);
    view.setUniformItemSizes(true);
    view.setIconSize(card.size());
    view.setGridSize(QSize(294, 236));
    view.setFrameShape(QFrame::NoFrame);
    view.resize(viewportSize);
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();
    int position = 0;
    for (auto _ : state)
        scrollSteps(view, position);
    state.counters["steps_per_second"]
        = benchmark::Counter(double(state.iterations()) * stepsPerIteration, benchmark::Counter::kIsRate);
}

// One card coming into view on its own: configured with a barrel it has not shown and painted,
// which is what a scroll step does for each new card, without the list around it.
void BM_ProjectCardShow(benchmark::State& state)
{
    // A single BarrelItem is reused. Each iteration configures it with the next project, going
    // round-robin and wrapping after projects.size(), so the card always gets a barrel other than
    // its previous one. It then renders into an image of projectSize, cleared to white first, so
    // every render starts from the same pixels.
    application();
    const auto projects = makeProjects(int(state.range(0)));
    BarrelItem card(BarrelItem::Kind::project);
    QImage target(BarrelItem::projectSize, QImage::Format_ARGB32_Premultiplied);
    std::size_t next = 0;
    for (auto _ : state) {
        BarrelItem::Configuration configuration;
        configuration.barrel = projects[next];
        configuration.signedInUser = me;
        // next is advanced after configuration has already taken projects[next].
        next = (next + 1) % projects.size();
        card.configure(std::move(configuration));
        target.fill(Qt::white);
        card.view()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

BENCHMARK(BM_ProjectCardShow)->Arg(3000)->Unit(benchmark::kMicrosecond);
// The second argument is the stored sorting type passed to buildList; each type is timed
// separately over 3,000 projects.
BENCHMARK(BM_ProjectsListRebuild)->Args({ 3000, 3 })->Args({ 3000, 1 })->Args({ 3000, 2 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortProjectNames)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectsListScroll)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QListViewCardsScroll)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
