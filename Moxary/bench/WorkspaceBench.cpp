// The workspace dashboard: 500 list change notifications in one turn of the event loop against
// one rebuild of the list (at most 2×), and the shown workspace becoming usable among 30
// workspaces against the same when it is the only one (at most 1.2×).

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceBarrelListStandIn.h>
#include <Moxary/Dashboard/Workspace/WorkspaceLoading.h>
#include <Moxary/Dashboard/Workspace/WorkspaceViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Quendle/Organization.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace Moxary;

namespace {

// Creates on the first call the one QApplication that all these benchmarks share, and returns it
// on later calls. argc and argv are static because QApplication needs them to stay valid for its
// lifetime. QT_QPA_PLATFORM is set to offscreen when it is unset or empty, so the benchmarks run
// without a display.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_workspace_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Gives the 500 names "Project 0" to "Project 499" that the list reports for any source.
QStringList names()
{
    QStringList result;
    for (int index = 0; index < 500; ++index)
        result << QStringLiteral("Project %1").arg(index);
    return result;
}

// A notification name used only here. The list in listChangeNotificationsInOneTurn subscribes to
// it.
const QString changed = QStringLiteral("WorkspaceBenchListDidChange");

// Posts 500 change notifications and then runs one turn of the event loop. The rebuilds counter is
// averaged per iteration, so a list that merges the 500 into one rebuild shows 1. The time is
// compared with oneListRebuildBaseline.
void listChangeNotificationsInOneTurn(benchmark::State& state)
{
    application();
    const QStringList all = names();
    WorkspaceBarrelListStandIn list(
        QStringLiteral("projects"), [&all](const BarrelSource&) { return all; }, { changed });
    list.view()->resize(800, 600);
    list.setStatus(WorkspaceLoadStatus::succeeded);
    // Rebuilds made while setting the status are left out of the count.
    const int before = list.rebuildCount();
    for (auto _ : state) {
        for (int index = 0; index < 500; ++index)
            NotificationCenter::defaultCenter().post(changed);
        QCoreApplication::processEvents();
    }
    state.counters["rebuilds"] = benchmark::Counter(
        double(list.rebuildCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(listChangeNotificationsInOneTurn)->Unit(benchmark::kMicrosecond);

// This list subscribes to no notifications, and each iteration calls rebuild once directly.
void oneListRebuildBaseline(benchmark::State& state)
{
    application();
    const QStringList all = names();
    WorkspaceBarrelListStandIn list(
        QStringLiteral("projects"), [&all](const BarrelSource&) { return all; }, {});
    list.view()->resize(800, 600);
    list.setStatus(WorkspaceLoadStatus::succeeded);
    for (auto _ : state)
        list.rebuild();
}
BENCHMARK(oneListRebuildBaseline)->Unit(benchmark::kMicrosecond);

// Every load answers at the next turn of the event loop.
class InstantLoading final : public WorkspaceLoading
{
public:
    // Makes organizations w0 to w(n-1), named "Workspace i". The listed organizations stay empty
    // until the first fetch answers.
    explicit InstantLoading(int organizations)
    {
        for (int index = 0; index < organizations; ++index) {
            m_served.push_back(std::make_shared<Quendle::Organization>(
                Quendle::Identifier("w" + std::to_string(index)),
                "Workspace " + std::to_string(index)));
        }
    }
    // Empty until a fetchOrganizations timer has fired.
    std::optional<Organizations> organizations() const override { return m_listed; }
    void fetchOrganizations(QObject* context, OrganizationsDone done) override
    {
        // The zero-delay single shot runs on a later turn of the event loop, and Qt drops it if
        // `context` is destroyed first. This is how every load here answers one turn late instead
        // of at once.
        QTimer::singleShot(0, context, [this, done] {
            m_listed = m_served;
            done(m_served, std::nullopt);
        });
    }
    void loadUsableOrganization(QObject* context, const std::shared_ptr<Quendle::Organization>&,
        const std::optional<QString>&, Done done) override
    {
        QTimer::singleShot(0, context, [done] { done(std::nullopt); });
    }
    void loadOrganizationContent(
        QObject* context, const std::shared_ptr<Quendle::Organization>&, Done done) override
    {
        QTimer::singleShot(0, context, [done] { done(std::nullopt); });
    }
    void loadPersonal(QObject* context, Done done) override
    {
        QTimer::singleShot(0, context, [done] { done(std::nullopt); });
    }
    std::optional<BarrelSource> sourceOfBarrel(const QString&) const override
    {
        return std::nullopt;
    }
    void flushPushSubscriptions() override { }

private:
    Organizations m_served;
    std::optional<Organizations> m_listed;
};

// Each iteration builds a fresh controller over n instant workspaces, with w0 as the last one
// shown. It shows the view and spins the event loop until w0 reports succeeded and no loading view
// remains; only that time is measured. Then, with timing paused, it waits for every source to
// succeed, so that no timers are still pending when the controller is destroyed.
void shownWorkspaceUsable(benchmark::State& state)
{
    application();
    const int workspaces = int(state.range(0));
    for (auto _ : state) {
        WorkspaceViewController::Services services;
        services.loading = std::make_shared<InstantLoading>(workspaces);
        services.lastWorkspaceIdentifier
            = [] { return std::optional<QString>(QStringLiteral("w0")); };
        WorkspaceViewController workspace(std::move(services));
        workspace.view()->resize(1000, 700);
        workspace.view()->show();
        const auto shown = BarrelSource::organization(Quendle::Identifier("w0"));
        while (workspace.status(shown) != WorkspaceLoadStatus::succeeded || workspace.loadingView())
            QCoreApplication::processEvents();
        state.PauseTiming();
        // The others go on loading behind; they are not part of the measure.
        const auto allLoaded = [&workspace, workspaces] {
            // The map needs one more source than there are workspaces before all of them can count
            // as loaded: 31 entries for 30 workspaces.
            if (workspace.statusBySource().size() < std::size_t(workspaces) + 1)
                return false;
            for (const auto& entry : workspace.statusBySource()) {
                if (entry.second != WorkspaceLoadStatus::succeeded)
                    return false;
            }
            return true;
        };
        while (!allLoaded())
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
// Comparing 30 workspaces with 1 shows what the other workspaces add to the time the shown one
// needs to become usable.
BENCHMARK(shownWorkspaceUsable)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
