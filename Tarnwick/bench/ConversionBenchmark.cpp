// Loading and converting a generated page of nested groups, text runs, masks and detached symbol
// instances, beside simdjson's bare parse of the same bytes. Counters: the page's size on disk, the
// number of model layers the conversion made, and the process's peak resident memory (meaningful
// when one size runs per process, e.g. --benchmark_filter='loadAndConvert/100000$').
#include <Quendle/Layer.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/SketchAdapter.h>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every generated layer shares these members, written as the editor writes them.
constexpr std::string_view commonMembers
    = R"("isVisible":true,"isLocked":false,"isFlippedHorizontal":false,"isFlippedVertical":false,)"
      R"("rotation":0,"resizingConstraint":63,"shouldBreakMaskChain":false,"booleanOperation":-1,)"
      R"("exportOptions":{"_class":"exportOptions","exportFormats":[],"layerOptions":0,"shouldTrim":false},)";

// One enabled solid fill, shared by every generated leaf so that each one carries a style with a
// color to convert.
constexpr std::string_view fill
    = R"({"_class":"fill","isEnabled":true,"fillType":0,"color":{"_class":"color","red":0.5,"green":0.2,"blue":0.1,"alpha":1}})";

// Attributes of the first text run; the bold run below differs only in its font name, so every
// text layer yields two runs with distinct styles.
constexpr std::string_view runAttributes
    = R"("attributes":{"MSAttributedStringFontAttribute":{"_class":"fontDescriptor","attributes":{"name":"Helvetica","size":12}},)"
      R"("MSAttributedStringColorAttribute":{"_class":"color","red":0,"green":0,"blue":0,"alpha":1}})";

constexpr std::string_view boldRunAttributes
    = R"("attributes":{"MSAttributedStringFontAttribute":{"_class":"fontDescriptor","attributes":{"name":"Helvetica-Bold","size":12}},)"
      R"("MSAttributedStringColorAttribute":{"_class":"color","red":0,"green":0,"blue":0,"alpha":1}})";

// Streams layer JSON straight to an output stream. openLayer leaves the layer object open after
// its common members, so each caller must append its own members and the closing brace; numbering
// is shared across all layers written through one writer.
class PageWriter
{
public:
    explicit PageWriter(std::ostream& out)
        : m_out(out)
    { }

    // Returns the new layer's identifier.
    std::string openLayer(
        std::string_view layerClass, double x, double y, double width, double height)
    {
        // Indices start at zero and never repeat within a writer, so the first layer is L0, the
        // second L1, and so on, keeping every do_objectID on the page unique.
        const int index = m_next++;
        m_out << R"({"_class":")" << layerClass << R"(","do_objectID":"L)" << index
              << R"(","name":"Layer )" << index << R"(","frame":{"_class":"rect","x":)" << x
              << R"(,"y":)" << y << R"(,"width":)" << width << R"(,"height":)" << height << "},"
              << commonMembers;
        // Matches the do_objectID just written, so callers can pass it on as an artboard to
        // choose.
        return "L" + std::to_string(index);
    }

    void leaf(int position, double x, double y)
    {
        // Positions 1, 4 and 7 become text layers; the other seven of ten are rectangles.
        const bool text = position % 3 == 1;
        openLayer(text ? "text" : "rectangle", x, y, 6, 10);
        // The first layer of every fourth group masks the rest of it.
        m_out << R"("hasClippingMask":)" << (position == 0 && m_next % 4 == 0 ? "true" : "false")
              << R"(,"style":{"_class":"style","fills":[)" << fill << "]}";
        if (text) {
            m_out << R"(,"textBehaviour":0,"attributedString":{"_class":"attributedString",)"
                  << R"("string":"Hello world","attributes":[)"
                  << R"({"_class":"stringAttribute","location":0,"length":6,)" << runAttributes
                  << R"(},{"_class":"stringAttribute","location":6,"length":5,)"
                  << boldRunAttributes << "}]}";
        } else {
            // Four corner points with a corner radius of 2 make the rectangle's path; their
            // coordinates are all the same placeholder point.
            m_out << R"(,"isClosed":true,"points":[)";
            for (int corner = 0; corner < 4; ++corner)
                m_out << (corner ? "," : "")
                      << R"({"_class":"curvePoint","cornerRadius":2,"curveMode":1,)"
                      << R"("point":"{0, 0}","curveFrom":"{0, 0}","curveTo":"{0, 0}"})";
            m_out << "]";
        }
        // Closes the object that openLayer opened.
        m_out << "}";
    }

    // A group of nine inner groups of ten leaves: 100 layers. Every fifth one is a detached
    // instance of the page's symbol master.
    void block(int number)
    {
        // Blocks tile a ten-by-ten grid of 90-point cells: block 23 sits at x 270, y 180. From
        // block 100 on, the grid repeats, so larger counts stack blocks on top of one another.
        openLayer("group", (number % 10) * 90, (number / 10 % 10) * 90, 90, 90);
        m_out << R"("hasClippingMask":false,"style":{"_class":"style","fills":[]})";
        // Blocks 0, 5, 10 and so on carry the userInfo entry that names SYM, the symbolID that
        // writePage gives its symbol master.
        if (number % 5 == 0)
            m_out
                << R"(,"userInfo":{"com.animaapp.stc-sketch-plugin":{"animaDetachedSymbolMasterID":"SYM"}})";
        m_out << R"(,"layers":[)";
        // Nine inner groups of one group layer plus ten leaves each, plus the block itself: 1 + 9
        // × 11 = 100 layers.
        for (int inner = 0; inner < 9; ++inner) {
            m_out << (inner ? "," : "");
            // Inner groups form a three-by-three grid of 30-point cells inside the block.
            openLayer("group", (inner % 3) * 30, (inner / 3) * 30, 30, 30);
            m_out << R"("hasClippingMask":false,"style":{"_class":"style","fills":[]},"layers":[)";
            // Leaves fill each 30-point group as five columns of 6 points by two rows of 10
            // points.
            for (int position = 0; position < 10; ++position) {
                m_out << (position ? "," : "");
                leaf(position, (position % 5) * 6, (position / 5) * 10);
            }
            m_out << "]}";
        }
        // Closes the block's layers array and the block object itself.
        m_out << "]}";
    }

private:
    // Held by reference, so the stream must outlive the writer.
    std::ostream& m_out;
    // Next index to hand out; leaf also reads it to decide masking.
    int m_next = 0;
};

// Ends by opening the container's layers array, so callers must write the children and then close
// with "]}".
constexpr std::string_view containerMembers
    = R"("hasClippingMask":false,"hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
      R"("horizontalRulerData":{"_class":"rulerData","base":0,"guides":[]},)"
      R"("verticalRulerData":{"_class":"rulerData","base":0,"guides":[]},)"
      R"("style":{"_class":"style","fills":[]},"layers":[)";

// A page with a small symbol master beside one artboard holding `count` layers in blocks of 100.
void writePage(std::ostream& out, int count)
{
    PageWriter writer(out);
    out << R"({"_class":"page","do_objectID":"page","name":"Page","layers":[)";
    // First layer written, so the symbol master is always L0.
    writer.openLayer("symbolMaster", 2000, 0, 90, 90);
    // SYM is the symbolID that detached instances in the blocks refer to.
    out << R"("symbolID":"SYM",)" << containerMembers;
    for (int position = 0; position < 10; ++position) {
        out << (position ? "," : "");
        writer.leaf(position, (position % 5) * 6, (position / 5) * 10);
    }
    // Closes the symbol master's layers array and object; the comma precedes the artboard.
    out << "]},";
    // After the master and its ten leaves, the artboard is always L11, the second identifier the
    // benchmarks choose.
    writer.openLayer("artboard", 0, 0, 1000, 1000);
    out << containerMembers;
    // Rounds up to whole blocks: a count of 10,000 gives blocks 0 to 99, while 150 would give two
    // blocks, 200 layers.
    for (int number = 0; number * 100 < count; ++number) {
        out << (number ? "," : "");
        writer.block(number);
    }
    // Closes the artboard's layers, the artboard, the page's layers and the page.
    out << "]}]}";
}

// A page of `count` small artboards in rows, each holding ten leaves, with a loose layer over a
// corner of each: 2 × count top-level layers, for exports that choose every artboard.
std::vector<std::string> writeArtboardPage(std::ostream& out, int count)
{
    PageWriter writer(out);
    std::vector<std::string> artboards;
    out << R"({"_class":"page","do_objectID":"page","name":"Page","layers":[)";
    for (int number = 0; number < count; ++number) {
        // Fifty artboards per row, 500 points apart, rows 1,000 apart: artboard 123 lands at x
        // 11,500, y 2,000.
        const double x = (number % 50) * 500.0;
        const double y = (number / 50) * 1000.0;
        out << (number ? "," : "");
        artboards.push_back(writer.openLayer("artboard", x, y, 375, 812));
        out << containerMembers;
        for (int position = 0; position < 10; ++position) {
            out << (position ? "," : "");
            writer.leaf(position, (position % 5) * 6, (position / 5) * 10);
        }
        // Closes the artboard; the comma separates it from the loose leaf that follows at the
        // page's top level.
        out << "]},";
        // Placed 370 points right and 5 up from the artboard's origin, so it straddles the
        // top-right corner of the 375-wide artboard. Each artboard uses twelve indices, leaving
        // m_next a multiple of four here, so every loose leaf is written as a clipping mask.
        writer.leaf(0, x + 370, y - 5);
    }
    out << "]}";
    return artboards;
}

// The layers of a real page, `copies` times side by side, each copy's objects renamed.
std::vector<std::string> writeRepeatedPage(std::ostream& out, const fs::path& source, int copies)
{
    std::ifstream in(source);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const boost::json::object page = boost::json::parse(text).as_object();
    const boost::json::array& layers = page.at("layers").as_array();
    // Starting at 1 keeps the copy spacing positive even when no layer extends past x 0.
    double width = 1;
    for (const auto& layer : layers) {
        const auto& frame = layer.at("frame").as_object();
        // Width becomes the rightmost edge of any top-level layer, used below as the spacing
        // between copies.
        width = std::max(
            width, frame.at("x").to_number<double>() + frame.at("width").to_number<double>());
    }
    // Takes itself as its first argument because a lambda cannot name itself for recursion. Each
    // do_objectID at any depth gets the prefix, while every other member and array element is
    // searched recursively.
    auto rename = [](auto& self, boost::json::value& value, const std::string& prefix) -> void {
        if (auto* object = value.if_object()) {
            for (auto& member : *object) {
                if (member.key() == "do_objectID" && member.value().is_string())
                    member.value() = prefix + std::string(member.value().as_string());
                else
                    self(self, member.value(), prefix);
            }
        } else if (auto* array = value.if_array()) {
            for (auto& element : *array)
                self(self, element, prefix);
        }
    };
    std::vector<std::string> artboards;
    boost::json::array repeated;
    for (int copy = 0; copy < copies; ++copy) {
        // Copy 3 turns L5 into R3-L5, so identifiers stay unique across copies.
        const std::string prefix = "R" + std::to_string(copy) + "-";
        for (const auto& original : layers) {
            boost::json::value layer = original;
            rename(rename, layer, prefix);
            auto& frame = layer.at("frame").as_object();
            // Copies sit in rows of twenty, each shifted by the page's width plus 100 and each row
            // 5,000 lower: with a width of 800, copy 25 moves by x 4,500 and y 5,000.
            frame["x"] = frame.at("x").to_number<double>() + (copy % 20) * (width + 100);
            frame["y"] = frame.at("y").to_number<double>() + (copy / 20) * 5000.0;
            // Only top-level artboards are collected, to be chosen for conversion.
            if (layer.at("_class") == "artboard")
                artboards.emplace_back(layer.at("do_objectID").as_string());
            repeated.push_back(std::move(layer));
        }
    }
    // Copies the page's other members and replaces only its layers.
    boost::json::object result = page;
    result["layers"] = std::move(repeated);
    out << boost::json::serialize(result);
    return artboards;
}

// The page stays on disk between runs; it is written straight to the file, so that generating it
// does not count in the peak memory.
fs::path writeDocument(int count)
{
    // The folder is named after the layer count, so each size is generated once and later runs and
    // processes reuse it.
    const fs::path folder
        = fs::temp_directory_path() / ("tarnwick-bench-v3-" + std::to_string(count));
    const fs::path page = folder / "pages" / "page.json";
    if (fs::exists(page))
        return folder;
    fs::create_directories(folder / "pages");
    std::ofstream(folder / "document.json") << R"({"_class":"document","do_objectID":"D"})";
    // Written under another name and renamed when complete, so an interrupted write never leaves a
    // page.json that the exists check above would accept.
    const fs::path partial = folder / "pages" / "page.json.partial";
    {
        // The scope closes the stream, flushing the page before the rename.
        std::ofstream out(partial);
        writePage(out, count);
    }
    fs::rename(partial, page);
    return folder;
}

double peakResidentBytes()
{
    // ru_maxrss is the highest resident set the process reached so far, so benchmarks run earlier
    // in the same process raise it too.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is counted in kilobytes on Linux, hence the scaling to bytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void reportMemory(benchmark::State& state, const fs::path& folder)
{
    // The page's size on disk, also the divisor for the memory-per-byte ratio.
    const double bytes = static_cast<double>(fs::file_size(folder / "pages" / "page.json"));
    state.counters["bytes"] = bytes;
    state.counters["peakRSS"] = peakResidentBytes();
    state.counters["peakRSS/bytes"] = peakResidentBytes() / bytes;
}

// What an export does first: read and decode the document.
Tarnwick::SketchAdapter loadDocument(const fs::path& folder)
{
    // The folder holds the document.json and pages/page.json that the writers produce; every page
    // is read.
    Tarnwick::Path path(
        Tarnwick::DocumentKind::normal(), folder / "d.sketch", folder, Tarnwick::Path::Page::all());
    return Tarnwick::SketchAdapter(
        path, {}, std::nullopt, {}, Tarnwick::SketchAdapterSortKind::layerList);
}

void load(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    // Each iteration reads and decodes the document anew, so reading the files is part of the
    // timing.
    for (auto _ : state) {
        Tarnwick::SketchAdapter adapter = loadDocument(folder);
        benchmark::DoNotOptimize(adapter);
    }
    reportMemory(state, folder);
}

void loadAndConvert(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    std::size_t converted = 0;
    for (auto _ : state) {
        Tarnwick::SketchAdapter adapter = loadDocument(folder);
        // Chooses L0 and L11, the symbol master and the artboard that writePage always produces.
        auto result = adapter.versionCollectionsAndVirtualComponents({ "L0", "L11" });
        benchmark::DoNotOptimize(result);
        // Counting the converted layers is kept out of the timing; only the last iteration's count
        // is reported.
        state.PauseTiming();
        converted = 0;
        for (const auto& collection : result.versionCollections)
            if (const auto& layers = collection->latestVersion()->snapshot()->layers())
                converted += Quendle::Layer::flattenedLayers(*layers, {}).size();
        state.ResumeTiming();
    }
    state.counters["converted"] = static_cast<double>(converted);
    reportMemory(state, folder);
}

// The conversion alone, of a document loaded once.
void convert(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    // Loaded once before the loop, so only the conversion is timed.
    Tarnwick::SketchAdapter adapter = loadDocument(folder);
    for (auto _ : state) {
        auto result = adapter.versionCollectionsAndVirtualComponents({ "L0", "L11" });
        benchmark::DoNotOptimize(result);
    }
    reportMemory(state, folder);
}

void bareParse(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Parser and file load sit inside the loop, so reading the file is timed as it is in load.
        simdjson::dom::parser parser;
        auto json = simdjson::padded_string::load((folder / "pages" / "page.json").string());
        simdjson::dom::element element = parser.parse(json.value());
        benchmark::DoNotOptimize(element);
    }
    reportMemory(state, folder);
}

// Writes a page once per process and returns its folder and chosen artboards.
template <class Write>
std::pair<fs::path, std::vector<std::string>> writeOnce(const std::string& name, Write write)
{
    const fs::path folder = fs::temp_directory_path() / ("tarnwick-bench-" + name);
    fs::create_directories(folder / "pages");
    std::ofstream(folder / "document.json") << R"({"_class":"document","do_objectID":"D"})";
    // The stream closes when this function returns, so the page is complete on disk before
    // anything loads it.
    std::ofstream out(folder / "pages" / "page.json");
    std::vector<std::string> artboards = write(out);
    return { folder, std::move(artboards) };
}

void loadAndConvertChosen(
    benchmark::State& state, const fs::path& folder, const std::vector<std::string>& artboards)
{
    std::size_t converted = 0;
    for (auto _ : state) {
        Tarnwick::SketchAdapter adapter = loadDocument(folder);
        auto result = adapter.versionCollectionsAndVirtualComponents(artboards);
        benchmark::DoNotOptimize(result);
        // The number of version collections from the last iteration, reported once the loop ends.
        converted = result.versionCollections.size();
    }
    state.counters["artboards"] = static_cast<double>(converted);
    reportMemory(state, folder);
}

// A page of many artboards, every one chosen: each artboard's overlap check reads the page's
// top-level layers.
void manyArtboards(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Sizes 400 and 3,000 give 800 and 6,000 top-level layers.
    const auto [folder, artboards] = writeOnce("artboards-" + std::to_string(count),
        [count](std::ostream& out) { return writeArtboardPage(out, count); });
    loadAndConvertChosen(state, folder, artboards);
}

// A real page (the reference documents' "groups" page, one artboard) repeated side by side.
void repeatedRealPage(benchmark::State& state)
{
    const fs::path source
        = fs::path(TARNWICK_REFERENCE_DOCUMENTS) / "files" / "121" / "groups" / "pages";
    if (!fs::is_directory(source)) {
        state.SkipWithError("the reference documents are not installed");
        return;
    }
    fs::path page;
    // Keeps the last entry the listing yields; with the single page file the folder is expected to
    // hold, that is the page.
    for (const auto& entry : fs::directory_iterator(source))
        page = entry.path();
    const int copies = static_cast<int>(state.range(0));
    const auto [folder, artboards] = writeOnce("real-" + std::to_string(copies),
        [&](std::ostream& out) { return writeRepeatedPage(out, page, copies); });
    loadAndConvertChosen(state, folder, artboards);
}

// Sizes are layer counts; each size's page is written once by writeDocument and shared by the four
// benchmarks below.
BENCHMARK(bareParse)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(convert)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadAndConvert)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
// 7.5 times the top-level layers from the first size to the second.
BENCHMARK(manyArtboards)->Arg(400)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(repeatedRealPage)->Arg(100)->Arg(750)->Unit(benchmark::kMillisecond);

} // namespace
