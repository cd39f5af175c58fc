// Pushed board edits must grow with the board, not with its square: positions for all N nodes of
// a board with N connectors, and deleting N/2 nodes with their connectors, at N = 250 and 1,000.
// Beside them, 1,000 mixed screen, dot and board events on the demo-sized project of the tests,
// against decoding the same payloads alone.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Controllers/Push/PusherEventDecoding.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Flow.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>

#include <QFile>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Moxary;

namespace {

// Builds the JSON of project p1 with one board f1. The board holds `nodes` text-label nodes, n0 up
// to n(nodes-1), all at the origin, and as many solid connectors. Connector ci runs from the right
// side of ni to the left side of n((i+1)%nodes), so the connectors close a ring: for nodes = 4, c3
// runs from n3 back to n0. Group g1 holds only n0.
std::string projectWithBoard(int nodes)
{
    std::string json = R"({"_id":"p1","name":"Big","created":"2024-01-02T03:04:05.006Z","users":[],
        "flows":[{"_id":"f1","name":"Board","nodes":[)";
    for (int i = 0; i < nodes; ++i) {
        // A comma goes before every entry except the first, so each array stays valid JSON for any
        // count.
        json += (i ? "," : "") + std::string(R"({"_id":"n)") + std::to_string(i)
            + R"(","type":"TextLabelNode","text":"x","position":{"x":0,"y":0}})";
    }
    json += R"(],"connectors":[)";
    for (int i = 0; i < nodes; ++i) {
        json += (i ? "," : "") + std::string(R"({"_id":"c)") + std::to_string(i)
            + R"(","type":"solid-line","start":{"node":"n)" + std::to_string(i)
            + R"(","nodePosition":{"x":1,"y":0.5,"side":"right","dotIndex":0}},"end":{"node":"n)"
            + std::to_string((i + 1) % nodes)
            + R"(","nodePosition":{"x":0,"y":0.5,"side":"left","dotIndex":0}}})";
    }
    json
        += R"(],"groups":[{"_id":"g1","name":"All","color":{"r":0,"g":0,"b":0,"a":1},"nodes":["n0"]}]}]})";
    return json;
}

// Parses the text into a JSON document and decodes its root as a shared project.
std::shared_ptr<Quendle::Project> decodeProject(std::string_view json)
{
    const Quendle::JsonDocument document(json);
    return document.root().decode<std::shared_ptr<Quendle::Project>>();
}

// Holds a notification center, the barrel and organization controllers built on it, and the push
// environment made from all three. Each member is initialized from the ones declared above it, so
// the declaration order must stay. The environment's desktop delivery, channel check and signed-in
// user are left empty.
struct Loaded
{
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    PushEnvironment environment { .barrels = barrels,
        .organizations = organizations,
        .center = center,
        .deliverDesktopNotification = {},
        .isChannelSubscribed = {},
        .signedInUser = {} };

    // Gives the barrels a map in which the personal source holds just this project.
    // BM_DeleteHalfTheNodes calls this again before each push, so every push starts from the full
    // board.
    void load(const std::shared_ptr<Quendle::Project>& project)
    {
        barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    }
    void push(const PusherEvent& event) { dispatchPusherEvent(event, false, nullptr, environment); }
};

// Wraps a body in the shape of a board event on channel private-project@p1. For body {} the data
// reads {"params":{"pid":"p1","flid":"f1"},"body":{}}.
PusherEvent boardEvent(std::string name, const std::string& body)
{
    return { std::move(name), "private-project@p1",
        R"({"params":{"pid":"p1","flid":"f1"},"body":)" + body + "}" };
}

// Times one UpdateFlowNodesPositions push that moves every node and gives every connector a
// one-point trajectory; node ni goes to x = i, y = 1. The event is built once before the loop, so
// the timed part is the dispatch alone. Repeated pushes set the same positions, so every iteration
// does the same work.
void BM_AllNodePositions(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    Loaded loaded;
    loaded.load(decodeProject(projectWithBoard(nodes)));
    std::string body = R"({"nodes":[)";
    for (int i = 0; i < nodes; ++i)
        body += (i ? "," : "") + std::string(R"({"_id":"n)") + std::to_string(i)
            + R"(","position":{"x":)" + std::to_string(i) + R"(,"y":1}})";
    body += R"(],"connectors":[)";
    for (int i = 0; i < nodes; ++i)
        body += (i ? "," : "") + std::string(R"({"_id":"c)") + std::to_string(i)
            + R"(","lineTrajectory":[{"x":1,"y":2}]})";
    body += "]}";
    const auto event = boardEvent("UpdateFlowNodesPositions", body);
    for (auto _ : state)
        loaded.push(event);
}
// With 250 and 1,000 nodes, four times the nodes should cost about four times as much, not
// sixteen.
BENCHMARK(BM_AllNodePositions)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Deletes the even-numbered nodes together with, for each one, its outgoing connector ci and its
// incoming connector c((i+nodes-1)%nodes). For nodes = 4 the ids are n0 and n2, and c0, c3, c2 and
// c1, so every connector goes. The push changes the project, so each iteration reloads it with
// timing paused and only the push is measured.
void BM_DeleteHalfTheNodes(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    // The text is built once. Decoding it again in each iteration gives a fresh project, untouched
    // by the previous deletion.
    const std::string json = projectWithBoard(nodes);
    std::string nodeIds;
    std::string connectorIds;
    for (int i = 0; i < nodes; i += 2) {
        nodeIds += (i ? "," : "") + std::string("\"n") + std::to_string(i) + "\"";
        // The connectors leaving and reaching the node.
        connectorIds += (i ? "," : "") + std::string("\"c") + std::to_string(i) + "\",\"c"
            + std::to_string((i + nodes - 1) % nodes) + "\"";
    }
    const auto event = boardEvent("DeleteFlowNodes",
        R"({"nodeIds":[)" + nodeIds + R"(],"connectorIds":[)" + connectorIds + "]}");
    Loaded loaded;
    for (auto _ : state) {
        state.PauseTiming();
        loaded.load(decodeProject(json));
        state.ResumeTiming();
        loaded.push(event);
    }
}
BENCHMARK(BM_DeleteHalfTheNodes)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A round of events that leaves the project as it found it, so that every round does the same
// work.
std::vector<PusherEvent> mixedEvents()
{
    // Builds events like boardEvent, but the params differ for each kind of event: screen, dot,
    // comment, version or board.
    const auto event = [](const char* name, const std::string& params, const std::string& body) {
        return PusherEvent { name, "private-project@p1",
            R"({"params":)" + params + R"(,"body":)" + body + "}" };
    };
    const std::string comment
        = R"({"_id":"cm9","note":"Hi @grace","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})";
    const std::vector<PusherEvent> round {
        event("UpdateScreen", R"({"pid":"p1","sid":"s1"})", R"({"name":"Start"})"),
        event("UpdateScreen", R"({"pid":"p1","sid":"s1"})", R"({"name":"Home"})"),
        event("UpdateDot", R"({"pid":"p1","sid":"s1","did":"d1"})", R"({"x":3,"y":4})"),
        event("CreateDotCommentV2", R"({"pid":"p1","sid":"s1","did":"d1","uid":"u2"})", comment),
        event("DeleteDotComment", R"({"pid":"p1","sid":"s1","did":"d1","cmid":"cm9"})", "null"),
        event("UpdateScreenVersionCommitMessage", R"({"pid":"p1","sid":"s1","vid":"v1"})",
            R"({"message":"Note"})"),
        event("UpdateFlowNodesPositions", R"({"pid":"p1","flid":"f1"})",
            R"({"nodes":[{"_id":"n1","position":{"x":1,"y":2}},{"_id":"n2","position":{"x":3,"y":4}}]})"),
        event("UpdateFlowGroupName", R"({"pid":"p1","flid":"f1","fgid":"g1"})",
            R"({"name":"Screens"})"),
        event("UpdateFlowConnectorLabel", R"({"pid":"p1","flid":"f1","conid":"c1"})",
            R"({"text":"Go","position":{"percentage":0.5}})"),
        event("UpdateFlowDot", R"({"pid":"p1","flid":"f1","did":"fd1"})", R"({"x":5,"y":6})"),
    };
    std::vector<PusherEvent> events;
    // A round has ten events, so the loop stops after 100 rounds at exactly 1,000 events.
    while (events.size() < 1'000)
        events.insert(events.end(), round.begin(), round.end());
    return events;
}

// Reads the fixture from the directory given by MOXARY_FIXTURES_DIR. It returns null when the file
// cannot be opened, so that BM_MixedEvents can skip with an error instead of failing.
std::shared_ptr<Quendle::Project> testProject()
{
    QFile file(QStringLiteral(MOXARY_FIXTURES_DIR "/push-project-screens-boards-and-dots.json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // The view refers to the bytes of `bytes`, which stay alive until decodeProject returns.
    return decodeProject(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Times all 1,000 mixed events per iteration on the fixture project. It reports items processed so
// the rate can be set beside BM_MixedEventsDecodedOnly, which reads the same payloads without
// dispatching them.
void BM_MixedEvents(benchmark::State& state)
{
    Loaded loaded;
    const auto project = testProject();
    if (!project) {
        state.SkipWithError("The project fixture did not load.");
        return;
    }
    loaded.load(project);
    const auto events = mixedEvents();
    for (auto _ : state) {
        for (const auto& event : events)
            loaded.push(event);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(BM_MixedEvents)->Unit(benchmark::kMillisecond);

// What decoding alone costs: each payload read once as the data of its event.
void BM_MixedEventsDecodedOnly(benchmark::State& state)
{
    const auto events = mixedEvents();
    for (auto _ : state) {
        for (const auto& event : events) {
            const Quendle::JsonDocument document(event.data);
            // Each payload is decoded with an empty body type, so only the params and the envelope
            // are read. DoNotOptimize keeps the unused result from being optimized away.
            benchmark::DoNotOptimize(document.root().decode<PusherEventData<EmptyDataBody>>());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(BM_MixedEventsDecodedOnly)->Unit(benchmark::kMillisecond);

} // namespace
