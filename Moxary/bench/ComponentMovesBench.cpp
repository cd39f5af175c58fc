// Moving a selection of components in a styleguide must grow with the styleguide no faster than
// its size: every section is asked once to let the moved components go.

#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Styleguide.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Moxary;

namespace {

constexpr int componentsPerSection = 20;
constexpr int moved = 100;

void moveComponents(benchmark::State& state)
{
    const int sectionCount = static_cast<int>(state.range(0));
    NotificationCenter center;
    auto barrel = std::make_shared<Quendle::Styleguide>();
    std::vector<std::shared_ptr<Quendle::ComponentSection>> sections;
    std::vector<std::shared_ptr<Quendle::Component>> all;
    for (int s = 0; s < sectionCount; ++s) {
        std::vector<std::shared_ptr<Quendle::Component>> components;
        for (int c = 0; c < componentsPerSection; ++c) {
            components.push_back(Quendle::Component::create(
                Quendle::Identifier("c" + std::to_string(s) + "-" + std::to_string(c)), "Component", "",
                nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
            all.push_back(components.back());
        }
        sections.push_back(Quendle::ComponentSection::create(Quendle::Identifier("s" + std::to_string(s)),
            "Section", std::nullopt, std::vector<std::shared_ptr<Quendle::ComponentSection>> {},
            std::move(components), nullptr, std::nullopt));
    }
    barrel->setComponentSections(sections);
    // A selection spread over the whole styleguide, moved back and forth between two sections.
    std::vector<BarrelComponentSections::PlacedComponent> selection;
    for (int i = 0; i < moved; ++i)
        selection.push_back({ all[static_cast<std::size_t>(i) * all.size() / moved], std::size_t(i) });
    bool toFirst = true;
    for (auto _ : state) {
        BarrelComponentSections::moveComponents(
            *barrel, selection, toFirst ? *sections.front() : *sections.back(), center);
        toFirst = !toFirst;
    }
    state.counters["components"] = double(all.size());
}

} // namespace

BENCHMARK(moveComponents)->Arg(300)->Arg(1200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
