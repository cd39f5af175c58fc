// Speed of a dump and of the archive reader, each beside a baseline:
//   Dump/N: the real Quillet binary dumping an N MB document that the fake XD peer serves (three
//     connections, decoding, conversion, writing); counters give the peak memory of the process
//     (measured in one further dump, through a small launcher) against the reply's size.
//   SimdjsonParse/N: simdjson's DOM parse of the same reply, nothing else.
//   ReadMember: opening a 50 MB bzip2 member of an archive and reading it whole, UTF-8 checked.
//   UnzipMember: `unzip -p` of the same member into /dev/null.
#include <Quillet/src/xdfile/XDArchive.h>

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <support/FakeXDPeer.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using QuilletTest::FakeXDPeer;

namespace {

// Artboards of a few hundred nodes each (groups, rectangles and texts), repeated until the
// reply reaches the size asked for.
std::string documentReply(std::size_t targetBytes)
{
    std::string json = R"({"document":{"version":"1","artboards":[)";
    for (int artboard = 0; json.size() < targetBytes; ++artboard) {
        if (artboard > 0)
            json += ',';
        const std::string a = std::to_string(artboard);
        json += R"({"id":"artboard-)" + a + R"(","name":"Screen )" + a
            + R"(","bounds":{"x":0,"y":0,"w":375,"h":2000},)"
              R"("styles":{"fill":{"type":"solid","color":4294967295}},)"
              R"("layoutGrid":{"type":"square","visible":true,"spacing":8},"children":[)";
        for (int group = 0; group < 40; ++group) {
            const std::string g = a + "-" + std::to_string(group);
            if (group > 0)
                json += ',';
            json += R"({"type":"container","subType":"group","id":"group-)" + g
                + R"(","name":"Row )" + g + R"(","selected":)" + (group == 0 ? "true" : "false")
                + R"(,"bounds":{"x":0,"y":)" + std::to_string(group * 48)
                + R"(,"w":375,"h":48},"children":[)";
            for (int leaf = 0; leaf < 8; ++leaf) {
                const std::string l = g + "-" + std::to_string(leaf);
                const std::string x = std::to_string(leaf * 46);
                const std::string y = std::to_string(group * 48 + 4);
                if (leaf > 0)
                    json += ',';
                if (leaf % 2 == 0) {
                    json += R"({"type":"shape","subType":"rect","id":"rect-)" + l
                        + R"(","name":"Background","markedForExport":)"
                        + (leaf == 0 ? "true" : "false") + R"(,"bounds":{"x":)" + x + R"(,"y":)" + y
                        + R"(,"w":40,"h":40},"visualBounds":{"x":)" + x + R"(,"y":)" + y
                        + R"(,"w":40,"h":40},"cornerRadius":{"tl":4,"tr":4,"bl":4,"br":4},)"
                          R"("styles":{"fill":{"type":"solid","color":4278255360}}})";
                } else {
                    json += R"({"type":"shape","subType":"text","id":"text-)" + l
                        + R"(","name":"Label","text":"Item )" + l + R"(","bounds":{"x":)" + x
                        + R"(,"y":)" + y
                        + R"(,"w":40,"h":16},)"
                          R"("styles":{"fill":{"type":"solid","color":4278190080}},)"
                          R"("styleRanges":[{"range":[0,4],"textStyles":{"fontFamily":"Inter",)"
                          R"("fontStyle":"Regular","fontSize":14,"charSpacing":0}}]})";
                }
            }
            json += "]}";
        }
        json += "]}";
    }
    json += R"(],"pasteboard":[]}})";
    return json;
}

struct ChildRun
{
    int status = -1;
    double cpuSeconds = 0;
};

// Runs a program with standard output and error sent to /dev/null.
ChildRun runChild(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& text : arguments)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
        run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return run;
}

const std::string& cachedReply(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> replies;
    auto& reply = replies[megabytes];
    if (reply.empty())
        reply = documentReply(megabytes << 20);
    return reply;
}

// The peak memory of one dump of `reply`, in kilobytes, read by a small launcher: the peak that
// this process sees for its own children includes its own memory (0 when it fails).
long dumpPeakKilobytes(const std::string& reply, const std::string& interactions)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(R"({"activeDocument":"https://bench.example/d",)"
                                           R"("documents":[]})"),
                        FakeXDPeer::exchange(reply), FakeXDPeer::exchange(interactions) },
        std::chrono::seconds(60));
    const auto resultPath
        = (std::filesystem::temp_directory_path() / "quillet-bench-peak.txt").string();
    const auto run
        = runChild({ QUILLET_PEAK_MEMORY, resultPath, QUILLET_BINARY, peer.portText(), "dump" });
    peer.finish();
    long kilobytes = 0;
    if (std::FILE* result = std::fopen(resultPath.c_str(), "r")) {
        if (run.status != 0 || std::fscanf(result, "%ld", &kilobytes) != 1)
            kilobytes = 0;
        std::fclose(result);
    }
    std::filesystem::remove(resultPath);
    return kilobytes;
}

void Dump(benchmark::State& state)
{
    const auto& reply = cachedReply(std::size_t(state.range(0)));
    const std::string interactions = R"({"interactions":{"triggers":[]}})";
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A document stored online, so that no archive is looked for.
        FakeXDPeer peer({ FakeXDPeer::exchange(R"({"activeDocument":"https://bench.example/d",)"
                                               R"("documents":[]})"),
                            FakeXDPeer::exchange(reply), FakeXDPeer::exchange(interactions) },
            std::chrono::seconds(60));
        state.ResumeTiming();
        const auto run = runChild({ QUILLET_BINARY, peer.portText(), "dump" });
        state.PauseTiming();
        peer.finish();
        if (run.status != 0) {
            state.SkipWithError("the dump failed");
            break;
        }
        cpuSeconds += run.cpuSeconds;
        state.ResumeTiming();
    }
    const long peak = dumpPeakKilobytes(reply, interactions);
    if (peak == 0)
        state.SkipWithError("the measured dump failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply.size()));
    // The dump's own processor time, without the peer's share of the machine.
    state.counters["dumpCpuMs"]
        = 1000.0 * cpuSeconds / double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["replyMB"] = double(reply.size()) / double(1 << 20);
    state.counters["peakMB"] = double(peak) / 1024.0;
    state.counters["peakPerReply"] = double(peak) * 1024.0 / double(reply.size());
}

void SimdjsonParse(benchmark::State& state)
{
    const simdjson::padded_string reply(cachedReply(std::size_t(state.range(0))));
    simdjson::dom::parser parser;
    // The parser's buffers are allocated on its first parse and reused after it.
    if (parser.parse(reply).error()) {
        state.SkipWithError("simdjson refused the reply");
        return;
    }
    for (auto _ : state) {
        auto element = parser.parse(reply);
        if (element.error()) {
            state.SkipWithError("simdjson refused the reply");
            break;
        }
        benchmark::DoNotOptimize(element.value_unsafe());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(reply.size()));
}

const char* const memberName = "artwork/artboard-big/graphics/graphicContent.agc";

// A 50 MB graphic-content member compressed with bzip2, written once per run.
const std::string& bzip2Archive()
{
    static std::string path;
    if (!path.empty())
        return path;
    const auto candidate
        = (std::filesystem::temp_directory_path() / "quillet-bench-bzip2.xd").string();
    static const std::string member = documentReply(std::size_t(50) << 20);
    int error = 0;
    zip_t* archive = zip_open(candidate.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return path;
    zip_source_t* source = zip_source_buffer(archive, member.data(), member.size(), 0);
    const auto index = zip_file_add(archive, memberName, source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || zip_set_file_compression(archive, std::uint64_t(index), ZIP_CM_BZIP2, 0) != 0
        || zip_close(archive) != 0) {
        zip_discard(archive);
        return path;
    }
    path = candidate;
    return path;
}

void ReadMember(benchmark::State& state)
{
    const auto& path = bzip2Archive();
    if (path.empty()) {
        state.SkipWithError("could not write the archive");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto archive = Quillet::xdfile::XDArchive::open(path, std::uint64_t { 1 } << 30);
        if (!archive) {
            state.SkipWithError("could not open the archive");
            break;
        }
        auto member = archive->openMember(0);
        if (!member) {
            state.SkipWithError("could not open the member");
            break;
        }
        auto text = member->readText();
        if (!text) {
            state.SkipWithError("could not read the member");
            break;
        }
        bytes = text->size();
        benchmark::DoNotOptimize(text->data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void UnzipMember(benchmark::State& state)
{
    const auto& path = bzip2Archive();
    if (path.empty()) {
        state.SkipWithError("could not write the archive");
        return;
    }
    for (auto _ : state) {
        if (runChild({ QUILLET_UNZIP_PROGRAM, "-p", path, memberName }).status != 0) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
}

BENCHMARK(Dump)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SimdjsonParse)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMember)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnzipMember)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
