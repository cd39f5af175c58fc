// Deleting screens must grow with the project, not with its square: 500 of 5,000 screens in 20
// sections with 40 flow boards of 250 nodes, against four times each count. Only the local half
// of a deletion is measured; the request is one call whatever the size.

#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowGroup.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Each board gets 249 connectors from these nodes (one per node after the first) and a group of
// the first ten.
constexpr int nodesPerBoard = 250;

struct Fixture
{
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::vector<std::shared_ptr<Quendle::Screen>> deleted;
};

// `scale` 1: 5,000 screens, 20 sections, 40 boards; every tenth screen is deleted. Each board
// shows screens spread over the project, chained by connectors, with a group of ten nodes.
Fixture makeFixture(int scale)
{
    Fixture fixture;
    // Scale 1 gives 5,000 screens of which every tenth, 500, is deleted. Scale 4 gives 20,000
    // screens with 2,000 deleted.
    const int screenCount = 5'000 * scale;
    const int sectionCount = 20 * scale;
    const int boardCount = 40 * scale;
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    Quendle::Project::Map<Quendle::Screen> map;
    // The map is made engaged but empty so entries can be added through `->`. The section map
    // below is set up the same way.
    map.emplace();
    for (int i = 0; i < screenCount; ++i) {
        auto screen = Quendle::Screen::make(Identifier("s" + std::to_string(i)), "Screen", "",
            nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
            std::nullopt);
        map->emplace(screen->identifier(), screen);
        screens.push_back(screen);
        if (i % 10 == 0)
            fixture.deleted.push_back(screen);
    }
    fixture.project->setScreensByIdentifier(std::move(map));

    Quendle::Project::Map<Quendle::Section> sections;
    sections.emplace();
    std::vector<Identifier> roots;
    for (int s = 0; s < sectionCount; ++s) {
        std::vector<Identifier> listed;
        // Section s lists screens s, s + 20, s + 40, and so on, at scale 1. That is 250 screens
        // per section, and every section holds deleted screens.
        for (int i = s; i < screenCount; i += sectionCount)
            listed.push_back(screens[static_cast<std::size_t>(i)]->identifier());
        auto section = std::make_shared<Quendle::Section>(Identifier("sec" + std::to_string(s)),
            "Section", std::nullopt, listed, std::nullopt, std::nullopt);
        roots.push_back(section->identifier);
        sections->emplace(section->identifier, section);
    }
    fixture.project->setSectionsByIdentifier(std::move(sections));
    fixture.project->rootSectionIdentifiers = roots;

    std::vector<std::shared_ptr<Quendle::Flow>> flows;
    for (int b = 0; b < boardCount; ++b) {
        Quendle::Flow::Nodes nodes;
        Quendle::Flow::Connectors connectors;
        std::vector<Identifier> grouped;
        for (int n = 0; n < nodesPerBoard; ++n) {
            // Within one board n × 13 runs from 0 to 3,237, so at scale 1 a board's 250 screens
            // are distinct. The b × 97 shift moves each board elsewhere. Indices that are
            // multiples of ten land on deleted screens.
            const auto& screen = screens[static_cast<std::size_t>((b * 97 + n * 13) % screenCount)];
            const Identifier node("b" + std::to_string(b) + "n" + std::to_string(n));
            nodes.push_back(std::make_shared<Quendle::Flow::ScreenNode>(node, std::nullopt,
                std::make_shared<Quendle::Flow::Screen>(
                    screen->identifier(), std::nullopt, nullptr, std::nullopt)));
            if (n > 0) {
                // The connector joins the previous node to this one, chaining the board's nodes in
                // order.
                connectors.push_back(std::make_shared<Quendle::Flow::Connector>(
                    Identifier(node.rawValue + "c"), std::nullopt, nullptr,
                    std::make_shared<Quendle::Flow::Connector::Point>(
                        nodes[static_cast<std::size_t>(n - 1)]->identifier(), nullptr, std::nullopt,
                        std::nullopt),
                    std::make_shared<Quendle::Flow::Connector::Point>(
                        node, nullptr, std::nullopt, std::nullopt),
                    nullptr, std::nullopt));
            }
            if (n < 10)
                grouped.push_back(node);
        }
        Quendle::Flow::Groups groups { std::make_shared<Quendle::Flow::Group>(
            Identifier("b" + std::to_string(b) + "g"), "Group", nullptr, grouped) };
        flows.push_back(Quendle::Flow::create(Identifier("f" + std::to_string(b)), "Board",
            std::move(nodes), std::move(connectors), std::move(groups), std::nullopt));
    }
    fixture.project->setFlows(std::move(flows));
    return fixture;
}

void deleteTenthOfScreens(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    NotificationCenter center;
    Fixture fixture = makeFixture(scale);
    std::shared_ptr<ScreenDeletion> deletion;
    for (auto _ : state) {
        // Only takeScreensForDeletion is timed; it is the local half of a deletion.
        deletion = takeScreensForDeletion(*fixture.project, fixture.deleted, center);
        benchmark::DoNotOptimize(deletion.get());
        // Dropping the deletion and rebuilding the project is untimed. This lets each iteration
        // delete from an untouched project of the same size.
        state.PauseTiming();
        deletion.reset();
        fixture = makeFixture(scale);
        state.ResumeTiming();
    }
    // Items per iteration are the deleted screens, 500 at scale 1 and 2,000 at scale 4. Per-item
    // rates at the two scales show whether the cost grows with the project or faster.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fixture.deleted.size()));
}

} // namespace

BENCHMARK(deleteTenthOfScreens)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
