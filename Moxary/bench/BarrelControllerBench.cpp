// Renaming loaded barrels must cost the same however many barrels are loaded: the lookup behind
// every notifying update goes through the controller's identifier index. Merging a refreshed
// project list must stay small next to decoding the reply, and matching connected components
// close to matching expressions compiled beforehand.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelResponses.h>
#include <Moxary/Controllers/Barrels/ConnectedComponentMatching.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Component.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Project.h>

#include <QByteArray>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <string>

using namespace Moxary;

namespace {

// Projects are spread over the sources by i % 20, so with 10,000 barrels each organization source
// holds 500 projects and with 100 it holds 5.
constexpr int sourceCount = 20;
// Renames per benchmark iteration; the items-processed count is built from this, so the reported
// rate is per rename.
constexpr int updatesPerRound = 1000;

// Run with 100 and with 10,000 barrels; both report a time per rename, so the two results can be
// compared directly.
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
        // The source identifiers cycle from w0 to w19, so several projects share each source list.
        const auto source = BarrelSource::organization(
            Quendle::Identifier("w" + std::to_string(i % sourceCount)));
        lists[source].push_back(project);
        all.push_back(project);
    }
    // The project lists are moved in, so the controller owns the lists while `all` keeps its own
    // shared pointers to the same projects for the renames.
    controller.setProjectsBySource(std::move(lists));
    controller.barrel(all.front()->identifier); // builds the index outside the measurement

    for (auto _ : state) {
        // The index i * 7919 % size jumps through the barrels instead of walking them in order.
        // With 100 barrels, i = 1 gives 19 and i = 2 gives 38. With 10,000 barrels they give 7919
        // and 5838. Each round renames the same sequence.
        for (int i = 0; i < updatesPerRound; ++i)
            controller.updateName(*all[static_cast<std::size_t>(i * 7919) % all.size()], "Renamed");
    }
    state.SetItemsProcessed(state.iterations() * updatesPerRound);
}

} // namespace

BENCHMARK(renameLoadedBarrels)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The merge keeps the loaded objects and only rebuilds the list around them.

namespace {

// 5,000 projects per reply, used both for the reply's size and for the items-processed count of
// decoding and merging.
constexpr int replyProjectCount = 5000;

// A workspace's project list as the service sends it, every project with its members and
// sections.
QByteArray projectsReply()
{
    QByteArray json = "{\"projects\": [";
    for (int i = 0; i < replyProjectCount; ++i) {
        // A comma goes before every project except the first, so the array stays valid JSON.
        if (i > 0)
            json += ',';
        // Each project gets a distinct 24-character hexadecimal id, padded with zeros on the left.
        // The section id and the thumbnail name are derived from it.
        const QByteArray id = QByteArray::number(0x5f1a0000000 + i, 16).rightJustified(24, '0');
        // Every project carries the same fields, members and section. Only the id and the "Project
        // i" name differ, so the decoding cost is the same for each project.
        json += R"({"_id": ")" + id + R"(", "name": "Project )" + QByteArray::number(i)
            + R"(", "description": "A project of the benchmark.", "type": "ios", "densityScale": 2,
               "status": "active", "created": "2023-02-01T10:00:00.000Z", "updated": "2024-02-20T16:20:00.000Z",
               "thumbnail": "https://cdn.example.test/thumbnails/)" + id + R"(.png",
               "organization": "5f1a00000000000000000b01", "kind": "normal",
               "users": [{"user": {"_id": "5f1a00000000000000000a01", "email": "ada@example.test",
                          "username": "ada", "fullName": "Ada Lindqvist"}, "role": "owner"},
                         {"user": {"_id": "5f1a00000000000000000a02", "email": "ben@example.test",
                          "username": "ben", "fullName": "Ben Okafor"}, "role": "user"}],
               "sections": [{"_id": ")" + id + R"(-s1", "name": "Onboarding", "screens": []}]})";
    }
    json += "]}";
    return json;
}

// Each call decodes the whole reply afresh, so the two calls in the merge benchmark yield two
// separate sets of objects.
std::shared_ptr<ProjectsResponse> decodeProjects(const QByteArray& reply)
{
    return modelResponseDecoder<ProjectsResponse>(QStringLiteral("ProjectsResponse")).decode(reply);
}

// Gives the cost of decoding alone, the yardstick the merge's cost is set against.
void decodeProjectsReply(benchmark::State& state)
{
    const QByteArray reply = projectsReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeProjects(reply));
    state.SetItemsProcessed(state.iterations() * replyProjectCount);
}

void mergeProjectsReply(benchmark::State& state)
{
    const QByteArray reply = projectsReply();
    NotificationCenter center;
    BarrelController controller(&center);
    const auto source = BarrelSource::organization(Quendle::Identifier("5f1a00000000000000000b01"));
    // The first apply loads the projects before timing, so the loop measures a refresh of an
    // already loaded list and not the first insertion.
    controller.applyFetchedProjects(source, decodeProjects(reply)->projects);
    // This is a second decode of the same reply. It gives new objects with the same identifiers,
    // which every iteration then applies again.
    const auto refreshed = decodeProjects(reply)->projects;
    for (auto _ : state)
        controller.applyFetchedProjects(source, refreshed);
    state.SetItemsProcessed(state.iterations() * replyProjectCount);
}

// Connected components: every component of a styleguide against every pattern of its connected
// components, through the shared matching and through expressions compiled beforehand.

constexpr int componentCount = 2000;
// 300 patterns against 2,000 components makes 600,000 pairs per iteration, the figure used for
// items processed.
constexpr int patternCount = 300;

struct ComponentFixture
{
    std::vector<std::shared_ptr<Quendle::Component>> components;
    std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connected;

    ComponentFixture()
    {
        // Component names take the form "family/Variant i", with the family chosen by i % 10.
        // Component 7, for example, is "Tab/Variant 7".
        const char* families[] = { "Button", "Card", "Input", "Icon", "Badge", "Avatar", "Menu", "Tab", "Toast", "Chip" };
        for (int i = 0; i < componentCount; ++i) {
            const std::string name = std::string(families[i % 10]) + "/Variant " + std::to_string(i);
            components.push_back(Quendle::Component::create(Quendle::Identifier("c" + std::to_string(i)), name, {},
                nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        }
        for (int i = 0; i < patternCount; ++i) {
            std::string pattern = i % 3 == 0 ? std::string(families[i % 10]) + "/*" + std::to_string(i)
                : i % 3 == 1                 ? std::string(families[i % 10]) + "/Variant " + std::to_string(i * 7)
                                             : "*" + std::to_string(i) + "*";
            connected.push_back(Quendle::ConnectedComponent::create(Quendle::Identifier("cc" + std::to_string(i)),
                std::nullopt, pattern, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}));
        }
    }
};

// Adds up how many connected components each component matches, going through the shared matching
// function for every pair.
void matchConnectedComponents(benchmark::State& state)
{
    const ComponentFixture fixture;
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& component : fixture.components)
            matched += connectedComponents(fixture.connected, *component).size();
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * componentCount * patternCount);
}

void matchPrecompiledExpressions(benchmark::State& state)
{
    const ComponentFixture fixture;
    std::vector<QRegularExpression> expressions;
    for (const auto& connected : fixture.connected) {
        QString text = QString::fromStdString(*connected->pattern());
        text.replace(QLatin1Char('*'), QLatin1String(".*"));
        expressions.emplace_back(QLatin1Char('^') + text + QLatin1Char('$'));
        // Compiling now keeps the cost of compiling the pattern out of the timed loop, so the loop
        // measures only the matching.
        expressions.back().optimize();
    }
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& component : fixture.components) {
            // The name is converted once per component, not once for each of the 300 patterns.
            const QString name = QString::fromStdString(component->name());
            for (const auto& expression : expressions)
                matched += expression.match(name).hasMatch();
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * componentCount * patternCount);
}

// A pattern that backtracks catastrophically costs one run up to the engine's match limit.
void matchHostilePattern(benchmark::State& state)
{
    // The pattern repeats three groups that can each take one or two a's, and the name is a run of
    // 40 a's ending in 'c'. Each iteration times a single call on this pair.
    const auto hostile = Quendle::ConnectedComponent::create(Quendle::Identifier("hostile"), std::nullopt,
        std::string("(a|aa)+(a|aa)+(a|aa)+"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    const auto component = Quendle::Component::create(Quendle::Identifier("c"), std::string(40, 'a') + "c", {},
        nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(connectedComponentMatches(*hostile, *component));
}

} // namespace

// Decoding and merging are registered next to each other so the merge can be read against the
// decode. Matching is registered beside its precompiled counterpart and the hostile case.
BENCHMARK(decodeProjectsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(mergeProjectsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(matchConnectedComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(matchPrecompiledExpressions)->Unit(benchmark::kMillisecond);
BENCHMARK(matchHostilePattern)->Unit(benchmark::kMillisecond);
