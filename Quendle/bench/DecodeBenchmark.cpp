// Decodes generated project documents of 1, 10 and 100 MB into the model graph and, beside it,
// parses the same bytes with simdjson alone. Both report bytes per second; the decode also reports
// the peak resident memory growth over the document's size.

#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstddef>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>

namespace {

// A project of realistic shape: members, tag groups and tags, sections, screens with two versions
// each, snapshots with layer trees (groups, texts with ranged styles, shapes with fills), and
// variant groups that refer to screens by identifier, so that the project-level lookups run.
class ProjectGenerator
{
public:
    std::string generate(std::size_t targetBytes)
    {
        m_json.clear();
        m_json.reserve(targetBytes + targetBytes / 8);
        m_json
            += R"({"_id":"project-1","name":"Checkout","created":"2023-04-05T06:07:08.009Z",)"
               R"("updated":"2023-05-05T06:07:08.009Z","type":"ios","densityScale":2,)"
               R"("users":[{"user":{"_id":"u1","email":"ada@example.test","username":"ada"},"role":"owner"}],)";
        // Screens first: their count decides the size.
        std::string screens;
        std::size_t screenCount = 0;
        const std::size_t reserveForGroups = targetBytes / 50;
        m_json += R"("screens":[)";
        while (m_json.size() + reserveForGroups < targetBytes) {
            if (screenCount > 0)
                m_json += ',';
            appendScreen(screenCount++);
        }
        m_json += "],";
        m_json += R"("tagGroups":[)";
        for (std::size_t group = 0; group < 20; ++group) {
            if (group > 0)
                m_json += ',';
            m_json += R"({"_id":"tg)" + std::to_string(group)
                + R"(","name":"Group","order":"a","tags":[)";
            for (std::size_t tag = 0; tag < 10; ++tag) {
                m_json += tag ? ",\"t" : "\"t";
                m_json += std::to_string(group * 10 + tag);
                m_json += '"';
            }
            m_json += "]}";
        }
        m_json += R"(],"tags":[)";
        for (std::size_t tag = 0; tag < 200; ++tag) {
            m_json += tag ? R"(,{"_id":"t)" : R"({"_id":"t)";
            m_json += std::to_string(tag);
            m_json += R"(","name":"Tag"})";
        }
        // One variant group for every four screens.
        m_json += R"(],"variantGroups":[)";
        for (std::size_t group = 0; group * 4 < screenCount; ++group) {
            if (group > 0)
                m_json += ',';
            m_json += R"({"_id":"vg)" + std::to_string(group) + R"(","name":"Theme","screens":[)";
            for (std::size_t member = 0; member < 4 && group * 4 + member < screenCount; ++member) {
                m_json += member ? R"(,{"id":"screen-)" : R"({"id":"screen-)";
                m_json += std::to_string(group * 4 + member);
                m_json += R"(","variantName":"Dark"})";
            }
            m_json += "]}";
        }
        m_json += "]}";
        return std::move(m_json);
    }

private:
    void appendScreen(std::size_t index)
    {
        const std::string id = "screen-" + std::to_string(index);
        m_json += R"({"_id":")" + id + R"(","name":"Screen )" + std::to_string(index)
            + R"(","description":"","created":"2023-04-05T06:07:08.009Z","tags":["t1","t2"],"latestVersion":)";
        appendVersion(id + "-v2");
        m_json += R"(,"versions":[)";
        appendVersion(id + "-v2");
        m_json += ',';
        appendVersion(id + "-v1");
        m_json += "]}";
    }

    void appendVersion(const std::string& id)
    {
        m_json += R"({"_id":")" + id
            + R"(","created":"2023-04-05T06:07:08.009Z",)"
              R"("commit":{"message":"Update","color":{"r":10,"g":20,"b":30,"a":1}},"snapshot":{"_id":")"
            + id + R"(-s","width":375,"height":812,"url":"https://cdn.example.test/)" + id
            + R"(.png","layers":[)";
        m_layerCount = 0;
        appendLayers(id, 0);
        m_json += "]}}";
    }

    // Groups nest four deep with three children each; the leaves alternate texts and shapes.
    void appendLayers(const std::string& prefix, int depth)
    {
        for (int child = 0; child < 3; ++child) {
            if (child > 0)
                m_json += ',';
            const std::string id = prefix + "-l" + std::to_string(m_layerCount++);
            m_json += R"({"_id":")" + id + R"(","name":"Layer","sourceId":")" + id
                + R"(","rect":{"x":12.5,"y":40,"width":120,"height":48},"opacity":1,)";
            if (depth < 3) {
                m_json += R"("type":"group","layers":[)";
                appendLayers(prefix, depth + 1);
                m_json += "]}";
            } else if (child % 2 == 0) {
                m_json
                    += R"("type":"text","content":"Continue to payment","textStyles":[{"range":{"location":0,"length":8},)"
                       R"("style":{"fontFace":"Inter-Regular","fontSize":16,"lineHeight":24,"color":{"r":0,"g":0,"b":0,"a":1}}}]})";
            } else {
                m_json
                    += R"("type":"shape","borderRadius":8,"fills":[{"fillType":"color","color":{"r":255,"g":255,"b":255,"a":1}}]})";
            }
        }
    }

    std::string m_json;
    std::size_t m_layerCount = 0;
};

const std::string& document(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> documents;
    auto& text = documents[megabytes];
    if (text.empty())
        text = ProjectGenerator().generate(megabytes * 1000 * 1000);
    return text;
}

// Bytes the allocator has handed out and not taken back (glibc).
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

long peakResidentKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void simdjsonParse(benchmark::State& state)
{
    const std::string& json = document(static_cast<std::size_t>(state.range(0)));
    const long before = peakResidentKilobytes();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json).get(root) != simdjson::SUCCESS)
            state.SkipWithError("the generated document is not valid JSON");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    // Only meaningful when the parse runs alone (--benchmark_filter=simdjsonParse/100): the
    // parser's share of the decode's peak.
    state.counters["peakGrowthOverSize"] = static_cast<double>(peakResidentKilobytes() - before)
        * 1024.0 / static_cast<double>(json.size());
}

void decodeProject(benchmark::State& state)
{
    const std::string& json = document(static_cast<std::size_t>(state.range(0)));
    const long before = peakResidentKilobytes();
    for (auto _ : state) {
        auto project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(json);
        benchmark::DoNotOptimize(project);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    // Growth of the peak over what the process held before: parser buffers plus the graph.
    state.counters["peakGrowthOverSize"] = static_cast<double>(peakResidentKilobytes() - before)
        * 1024.0 / static_cast<double>(json.size());
    // The model graph alone: heap held while a decoded project lives (the parser is gone, or
    // kept as the thread's spare, so it is counted in both readings).
    const double heapBefore = heapInUse();
    auto project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(json);
    state.counters["graphOverSize"] = (heapInUse() - heapBefore) / static_cast<double>(json.size());
}

// The same decode with releasing the graph left out of the timing: how much of the whole is the
// model's own freeing.
void decodeProjectWithoutRelease(benchmark::State& state)
{
    const std::string& json = document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(json);
        benchmark::DoNotOptimize(project);
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

} // namespace

// The decode runs first so that its peak-memory reading is not masked by the parse runs.
BENCHMARK(decodeProject)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeProjectWithoutRelease)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(simdjsonParse)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
