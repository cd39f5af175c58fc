// Renaming loaded barrels must cost the same however many barrels are loaded: the lookup behind
// every notifying update goes through the controller's identifier index.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Project.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Moxary;

namespace {

constexpr int sourceCount = 20;
constexpr int updatesPerRound = 1000;

void renameLoadedBarrels(benchmark::State& state)
{
    const int barrelCount = static_cast<int>(state.range(0));
    NotificationCenter center;
    BarrelController controller(&center);
    BarrelController::BySource<BarrelController::ProjectList> lists;
    std::vector<std::shared_ptr<Quendle::Project>> all;
    for (int i = 0; i < barrelCount; ++i) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("p" + std::to_string(i));
        const auto source = BarrelSource::organization(
            Quendle::Identifier("w" + std::to_string(i % sourceCount)));
        lists[source].push_back(project);
        all.push_back(project);
    }
    controller.setProjectsBySource(std::move(lists));
    controller.barrel(all.front()->identifier); // builds the index outside the measurement

    for (auto _ : state) {
        for (int i = 0; i < updatesPerRound; ++i)
            controller.updateName(*all[static_cast<std::size_t>(i * 7919) % all.size()], "Renamed");
    }
    state.SetItemsProcessed(state.iterations() * updatesPerRound);
}

} // namespace

BENCHMARK(renameLoadedBarrels)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
