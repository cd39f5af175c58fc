// Creating colours one by one while the barrel has suggestions: each creation reconciles the
// suggestions with the colour it added, so doubling the colours may at most triple the time (the
// goal is linear; the slack absorbs cache effects of the longer list).

#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Moxary;

namespace {

constexpr int suggestionCount = 300;

bool sameChannels(const Quendle::ColorRepresenting& lhs, const Quendle::ColorRepresenting& rhs)
{
    return lhs.red() == rhs.red() && lhs.green() == rhs.green() && lhs.blue() == rhs.blue()
        && lhs.alpha() == rhs.alpha();
}

// What the barrel's style reconciliation does with a changed colour: the suggestions it now
// stands for go.
std::vector<std::shared_ptr<Quendle::Color>> dropSuggestionsOfChangedColors(const Quendle::Barrel&,
    const std::vector<std::shared_ptr<Quendle::Color>>& candidates,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& changed)
{
    std::vector<std::shared_ptr<Quendle::Color>> kept;
    kept.reserve(candidates.size());
    std::copy_if(
        candidates.begin(), candidates.end(), std::back_inserter(kept), [&](const auto& candidate) {
            return std::none_of(changed.begin(), changed.end(),
                [&](const auto& color) { return sameChannels(*candidate, *color); });
        });
    return kept;
}

void createColorsOneByOne(benchmark::State& state)
{
    const auto colorCount = static_cast<int>(state.range(0));
    BarrelColors::setCandidateColorReconciler(dropSuggestionsOfChangedColors);
    NotificationCenter center;
    std::vector<std::shared_ptr<Quendle::BarrelColor>> created;
    for (int i = 0; i < colorCount; ++i)
        created.push_back(std::make_shared<Quendle::BarrelColor>(Quendle::Identifier::local(),
            std::nullopt, "Colour " + std::to_string(i), i % 256, (i / 256) % 256, 7, 1));

    for (auto _ : state) {
        state.PauseTiming();
        Quendle::Styleguide styleguide;
        styleguide.colors.emplace();
        std::vector<std::shared_ptr<Quendle::Color>> suggestions;
        for (int i = 0; i < suggestionCount; ++i)
            suggestions.push_back(std::make_shared<Quendle::Color>(
                Quendle::Identifier::local(), std::nullopt, std::nullopt, i % 256, 250, 250, 1));
        styleguide.candidateColors = std::move(suggestions);
        state.ResumeTiming();

        for (const auto& color : created)
            BarrelColors::insertColors(styleguide, { color }, styleguide.colors->size(), center);
        benchmark::DoNotOptimize(styleguide.colors->size());
    }
    BarrelColors::setCandidateColorReconciler(nullptr);
    state.SetItemsProcessed(state.iterations() * colorCount);
}

BENCHMARK(createColorsOneByOne)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
