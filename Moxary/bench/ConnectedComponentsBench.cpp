// Matching components against the connected components' name patterns must cost about what
// matching against expressions compiled beforehand costs: each pattern is compiled once.

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Quendle/Component.h>
#include <Quendle/ConnectedComponent.h>

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Moxary;

namespace {

// Each benchmark checks 2,000 names against 300 patterns, so one iteration makes 600,000 name
// checks.
constexpr int componentCount = 2'000;
constexpr int patternCount = 300;

// Component i is named "Group g / Item i" with g = i % 97. For example, component 150 is "Group 53
// / Item 150", since 150 = 97 + 53.
std::vector<std::shared_ptr<Quendle::Component>> components()
{
    std::vector<std::shared_ptr<Quendle::Component>> list;
    for (int i = 0; i < componentCount; ++i) {
        list.push_back(Quendle::Component::create(Quendle::Identifier("c" + std::to_string(i)),
            "Group " + std::to_string(i % 97) + " / Item " + std::to_string(i), "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, nullptr, std::nullopt));
    }
    return list;
}

// Pattern i is the name of component i followed by "*". A pattern can match more than one name:
// "Group 15 / Item 15*" fits component 15 and also component 1567, because 1567 = 16·97 + 15.
std::vector<std::string> patterns()
{
    std::vector<std::string> list;
    for (int i = 0; i < patternCount; ++i)
        list.push_back("Group " + std::to_string(i % 97) + " / Item " + std::to_string(i) + "*");
    return list;
}

void matchThroughConnectedComponents(benchmark::State& state)
{
    const auto all = components();
    std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connected;
    // Each connected component carries only its pattern; every other argument is empty or nullopt.
    for (const auto& pattern : patterns()) {
        connected.push_back(Quendle::ConnectedComponent::create(
            std::nullopt, std::nullopt, pattern, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}));
    }
    for (auto _ : state) {
        std::size_t matches = 0;
        // Adding the sizes of the returned lists counts a component once per matching pattern, the
        // same count the baseline's per-expression sum gives.
        for (const auto& component : all)
            matches += connectedComponents(connected, *component).size();
        benchmark::DoNotOptimize(matches);
    }
}

// The baseline builds one anchored expression per pattern before timing starts, so the timed loop
// does only matching.
void matchPrecompiledExpressions(benchmark::State& state)
{
    const auto all = components();
    std::vector<QRegularExpression> expressions;
    for (const auto& pattern : patterns()) {
        QString text = QString::fromStdString(pattern);
        // With "*" turned into ".*" and the anchors added, "Group 5 / Item 5*" becomes "^Group 5 /
        // Item 5.*$". That expression must match the whole name, not just a part of it.
        text.replace(QLatin1Char('*'), QStringLiteral(".*"));
        expressions.emplace_back(QLatin1Char('^') + text + QLatin1Char('$'));
        // optimize() compiles the expression now, so none of the compile cost falls inside the
        // timed loop.
        expressions.back().optimize();
    }
    for (auto _ : state) {
        std::size_t matches = 0;
        for (const auto& component : all) {
            // The name is converted once per component, not once per expression, so each of the
            // 600,000 checks pays only for the match.
            const QString name = QString::fromStdString(component->name());
            for (const auto& expression : expressions)
                matches += expression.match(name).hasMatch() ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
}

} // namespace

BENCHMARK(matchThroughConnectedComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(matchPrecompiledExpressions)->Unit(benchmark::kMillisecond);
