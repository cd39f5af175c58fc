// Pushed reorders and merges naming a third of a styleguide's sections, and a delete naming a
// third as many components, in a styleguide of S sections four levels deep and in one of 4 S.
// Each event finds its sections through one map of paths, so the time grows with S, not S².

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Styleguide.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Moxary;

namespace {

constexpr int branching = 3;
constexpr int depth = 4;
constexpr int componentsPerSection = 4;

struct Built
{
    std::vector<std::shared_ptr<Quendle::ComponentSection>> top;
    // Every section with its path and its parent's path (empty at the top), depth first.
    std::vector<std::pair<std::string, std::string>> paths;
    // Every section with the lists it was made with, to put back between runs without making
    // the tree anew (which would measure the allocator's state rather than the events).
    struct Original
    {
        std::shared_ptr<Quendle::ComponentSection> section;
        Quendle::ComponentSection::Sections sections;
        Quendle::ComponentSection::Components components;
    };
    std::vector<Original> originals;
};

std::shared_ptr<Quendle::ComponentSection> makeSection(
    const std::string& identifier, const std::string& parentPath, int level, Built& built)
{
    const std::string path = parentPath.empty() ? identifier : parentPath + "/" + identifier;
    built.paths.push_back({ path, parentPath });
    std::vector<std::shared_ptr<Quendle::Component>> components;
    for (int c = 0; c < componentsPerSection; ++c)
        components.push_back(Quendle::Component::create(Quendle::Identifier(identifier + "-c" + std::to_string(c)),
            "Component", "", nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
    std::vector<std::shared_ptr<Quendle::ComponentSection>> children;
    if (level + 1 < depth) {
        for (int b = 0; b < branching; ++b)
            children.push_back(makeSection(identifier + "." + std::to_string(b), path, level + 1, built));
    }
    auto section = Quendle::ComponentSection::create(Quendle::Identifier(identifier), "Section", std::nullopt,
        children, components, nullptr, std::nullopt);
    built.originals.push_back({ section, std::move(children), std::move(components) });
    return section;
}

// 40 sections per top-level tree (1 + 3 + 9 + 27).
Built build(int sectionCount)
{
    Built built;
    for (int t = 0; t < sectionCount / 40; ++t)
        built.top.push_back(makeSection("s" + std::to_string(t), {}, 0, built));
    return built;
}

class Harness
{
public:
    explicit Harness(int sectionCount)
        : m_sectionCount(sectionCount)
    {
        reload();
    }

    void reload()
    {
        built = build(m_sectionCount);
        m_styleguide = std::make_shared<Quendle::Styleguide>();
        m_styleguide->identifier = Quendle::Identifier("sg");
        m_styleguide->setComponentSections(built.top);
        barrels.setStyleguidesBySource({ { BarrelSource::personal(), { m_styleguide } } });
    }

    // Every section gets its own sections and components back, and the barrel its top level.
    void restore()
    {
        for (const auto& original : built.originals) {
            original.section->setSections(original.sections);
            original.section->setComponents(original.components);
        }
        m_styleguide->setComponentSections(built.top);
    }

    void push(const std::string& name, const std::string& body)
    {
        dispatchPusherEvent({ name, "private-styleguide@sg", R"({"params":{"stid":"sg"},"body":)" + body + "}" },
            false, nullptr, environment);
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    PushEnvironment environment { barrels, organizations, center };
    Built built;

private:
    int m_sectionCount;
    std::shared_ptr<Quendle::Styleguide> m_styleguide;
};

// Each third section goes to the head of its own list: the paths stay as they were.
void reorderSections(benchmark::State& state)
{
    Harness harness(static_cast<int>(state.range(0)));
    std::string body = R"({"componentSections":[)";
    for (std::size_t i = 0; i < harness.built.paths.size(); i += 3) {
        const auto& [path, parent] = harness.built.paths[i];
        body += (i ? "," : "") + std::string(R"({"csid":")") + path + "\""
            + (parent.empty() ? std::string() : R"(,"tcsid":")" + parent + "\"") + R"(,"to":0})";
    }
    body += "]}";
    for (auto _ : state)
        harness.push("UpdateStyleguideComponentSectionsOrder", body);
    state.counters["sections"] = double(harness.built.paths.size());
}

// Each third leaf section is merged into its parent.
void mergeSections(benchmark::State& state)
{
    Harness harness(static_cast<int>(state.range(0)));
    std::string body = R"({"componentSections":[)";
    int named = 0;
    for (const auto& [path, parent] : harness.built.paths) {
        if (named >= int(harness.built.paths.size()) / 3)
            break;
        if (std::count(path.begin(), path.end(), '/') != depth - 1)
            continue;
        body += (named++ ? "," : "") + std::string(R"({"csid":")") + path + R"(","tcsid":")" + parent
            + R"(","flatten":true})";
    }
    body += "]}";
    for (auto _ : state) {
        harness.push("MergeStyleguideComponentSections", body);
        state.PauseTiming();
        harness.restore();
        state.ResumeTiming();
    }
    state.counters["sections"] = double(harness.built.paths.size());
}

// One component of every third section.
void deleteComponents(benchmark::State& state)
{
    Harness harness(static_cast<int>(state.range(0)));
    std::string body = R"({"components":[)";
    for (std::size_t i = 0; i < harness.built.paths.size(); i += 3) {
        const auto& path = harness.built.paths[i].first;
        const std::string identifier = path.substr(path.rfind('/') + 1);
        body += (i ? "," : "") + std::string(R"({"csid":")") + path + R"(","coids":[")" + identifier + R"(-c1"]})";
    }
    body += "]}";
    for (auto _ : state) {
        harness.push("DeleteStyleguideComponents", body);
        state.PauseTiming();
        harness.restore();
        state.ResumeTiming();
    }
    state.counters["sections"] = double(harness.built.paths.size());
}

} // namespace

BENCHMARK(reorderSections)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);
BENCHMARK(mergeSections)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteComponents)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
