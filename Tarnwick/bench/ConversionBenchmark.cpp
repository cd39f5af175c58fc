// Loading and converting a generated page of nested groups, text runs and masks, beside
// simdjson's bare parse of the same bytes. The page's size on disk is reported as a counter.
#include <Tarnwick/Path.h>
#include <Tarnwick/SketchAdapter.h>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string layerJson(int index, bool group, const std::string& children)
{
    std::ostringstream out;
    const std::string id = "L" + std::to_string(index);
    out << R"({"_class":")" << (group ? "group" : (index % 3 == 0 ? "text" : "rectangle"))
        << R"(","do_objectID":")" << id << R"(","name":"Layer )" << index << R"(","frame":{"x":)"
        << (index % 50) << R"(,"y":)" << (index % 70)
        << R"(,"width":40,"height":20},"isVisible":true,"isFlippedHorizontal":false,"isFlippedVertical":false,)"
        << R"("rotation":0,"hasClippingMask":)" << (index % 97 == 0 ? "true" : "false")
        << R"(,"shouldBreakMaskChain":false,"exportOptions":{"exportFormats":[]},)"
        << R"("style":{"fills":[{"isEnabled":true,"fillType":0,"color":{"red":0.5,"green":0.2,"blue":0.1,"alpha":1}}]})";
    if (group)
        out << R"(,"layers":[)" << children << "]";
    if (!group && index % 3 == 0)
        out << R"(,"attributedString":{"string":"Hello"},"textBehaviour":0)";
    out << "}";
    return out.str();
}

// A page with one artboard holding `count` layers in groups of ten.
std::string pageJson(int count)
{
    std::ostringstream layers;
    int index = 0;
    bool firstGroup = true;
    while (index < count) {
        std::ostringstream children;
        for (int i = 0; i < 9 && index < count; ++i) {
            children << (i ? "," : "") << layerJson(++index, false, "");
        }
        layers << (firstGroup ? "" : ",") << layerJson(++index, true, children.str());
        firstGroup = false;
    }
    std::ostringstream page;
    page
        << R"({"do_objectID":"page","name":"Page","layers":[{"_class":"artboard","do_objectID":"A",)"
        << R"("name":"Artboard","frame":{"x":0,"y":0,"width":1000,"height":1000},"isVisible":true,)"
        << R"("isFlippedHorizontal":false,"isFlippedVertical":false,"rotation":0,"hasClippingMask":false,)"
        << R"("shouldBreakMaskChain":false,"hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
        << R"("exportOptions":{"exportFormats":[]},"layers":[)" << layers.str() << "]}]}";
    return page.str();
}

fs::path writeDocument(int count)
{
    const fs::path folder = fs::temp_directory_path() / ("tarnwick-bench-" + std::to_string(count));
    fs::create_directories(folder / "pages");
    std::ofstream(folder / "document.json") << R"({"do_objectID":"D"})";
    std::ofstream(folder / "pages" / "page.json") << pageJson(count);
    return folder;
}

void loadAndConvert(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Tarnwick::Path path(Tarnwick::DocumentKind::normal(), folder / "d.sketch", folder,
            Tarnwick::Path::Page::all());
        Tarnwick::SketchAdapter adapter(
            path, {}, std::nullopt, {}, Tarnwick::SketchAdapterSortKind::layerList);
        auto result = adapter.versionCollectionsAndVirtualComponents({ "A" });
        benchmark::DoNotOptimize(result);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "pages" / "page.json"));
}

void bareParse(benchmark::State& state)
{
    const fs::path folder = writeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        auto json = simdjson::padded_string::load((folder / "pages" / "page.json").string());
        simdjson::dom::element element = parser.parse(json.value());
        benchmark::DoNotOptimize(element);
    }
}

BENCHMARK(bareParse)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadAndConvert)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

} // namespace
