// The dashboard lists' search over 3,000 accented names against a case-insensitive indexOf pass
// over the same names (at most 5×), and building the styleguide forest and the list's sections of
// 2,000 styleguides twelve levels deep against one sort of their identifiers (at most 3×).

#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace Moxary;

namespace {

// Ten of the sixteen words carry accents or other marks, so most names need folding before an
// unaccented query can find them.
const QStringList syllables { "Café", "Résumé", "Ångström", "Naïve", "Crème", "Brûlée", "Façade", "Über", "Señor",
    "Déjà", "Mobile", "Banking", "Design", "System", "Web", "Store" };

std::vector<std::shared_ptr<Quendle::Project>> accentedProjects()
{
    // The fixed seed gives the same 3,000 names and kinds on every run, so the two searches and
    // repeated runs compare like with like.
    std::mt19937 random(7);
    std::vector<std::shared_ptr<Quendle::Project>> projects;
    for (int i = 0; i < 3000; ++i) {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("p" + std::to_string(i));
        QString name;
        for (int word = 0; word < 3; ++word)
            name += syllables[random() % syllables.size()] + QLatin1Char(' ');
        project->name = QString(name + QString::number(i)).toStdString();
        // The kind is one of the values 0 to 4, chosen at random.
        project->kind = Quendle::Barrel::Kind(random() % 5);
        projects.push_back(project);
    }
    return projects;
}

void searchMatchOverAccentedNames(benchmark::State& state)
{
    const auto projects = accentedProjects();
    for (auto _ : state) {
        // A new table set is made in every iteration, so nothing built by one pass carries over to
        // the next.
        BarrelSearchTables tables;
        int matches = 0;
        for (const auto& project : projects)
            matches += searchMatch(*project, QStringLiteral("creme brul"), true, tables);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(searchMatchOverAccentedNames)->Unit(benchmark::kMicrosecond);

void caseInsensitiveIndexOfBaseline(benchmark::State& state)
{
    const auto projects = accentedProjects();
    for (auto _ : state) {
        int matches = 0;
        for (const auto& project : projects)
            matches += QString::fromStdString(project->name).indexOf(QStringLiteral("crème brûl"), 0, Qt::CaseInsensitive) >= 0;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(caseInsensitiveIndexOfBaseline)->Unit(benchmark::kMicrosecond);

std::vector<std::shared_ptr<Quendle::Styleguide>> deepStyleguides()
{
    // Roots with chains twelve deep, listed in a shuffled order.
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides;
    // Every twelfth styleguide is a root, and each other one points at the one before it. So
    // s0…s11 form one chain, and the last chain, s1992…s1999, has only eight, since 2000 = 166·12
    // + 8.
    for (int i = 0; i < 2000; ++i) {
        auto styleguide = std::make_shared<Quendle::Styleguide>();
        styleguide->identifier = Quendle::Identifier("s" + std::to_string(i));
        styleguide->status = Quendle::Barrel::Status::active;
        if (i % 12 != 0)
            styleguide->parentIdentifier = Quendle::Identifier("s" + std::to_string(i - 1));
        styleguides.push_back(styleguide);
    }
    // After the shuffle, children often come before their parents in the list. A builder cannot
    // assume a parent has been seen already. The fixed seed keeps the order the same from run to
    // run.
    std::shuffle(styleguides.begin(), styleguides.end(), std::mt19937(11));
    return styleguides;
}

void styleguideHierarchy(benchmark::State& state)
{
    const auto styleguides = deepStyleguides();
    for (auto _ : state)
        benchmark::DoNotOptimize(makeStyleguideHierarchy(styleguides));
}
BENCHMARK(styleguideHierarchy)->Unit(benchmark::kMicrosecond);

void styleguideListSections(benchmark::State& state)
{
    const auto styleguides = deepStyleguides();
    for (auto _ : state)
        benchmark::DoNotOptimize(styleguideSections(styleguides, false));
}
BENCHMARK(styleguideListSections)->Unit(benchmark::kMicrosecond);

void identifierSortBaseline(benchmark::State& state)
{
    const auto styleguides = deepStyleguides();
    for (auto _ : state) {
        // The identifiers are copied again in every iteration, so the baseline pays for gathering
        // them as well as for the sort.
        std::vector<Quendle::Identifier> identifiers;
        identifiers.reserve(styleguides.size());
        for (const auto& styleguide : styleguides)
            identifiers.push_back(styleguide->identifier);
        std::sort(identifiers.begin(), identifiers.end());
        benchmark::DoNotOptimize(identifiers);
    }
}
BENCHMARK(identifierSortBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
