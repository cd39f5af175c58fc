// Loads and converts arbitrary bytes as an unzipped Sketch document: the input up to the first
// NUL byte is "document.json", the rest the one page file. Any outcome but a crash, a hang or a
// sanitizer report is fine; loading errors are expected.
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/SketchAdapter.h>
#include <Tarnwick/Source.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path folder
        = fs::temp_directory_path() / ("tarnwick-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder / "pages");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view document = input.substr(0, split);
    const std::string_view page
        = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    std::ofstream(folder / "document.json", std::ios::binary | std::ios::trunc) << document;
    std::ofstream(folder / "pages" / "page.json", std::ios::binary | std::ios::trunc) << page;

    try {
        Tarnwick::Path path(Tarnwick::DocumentKind::normal(), folder / "document.sketch", folder,
            Tarnwick::Path::Page::only({ "page" }));
        Tarnwick::SketchAdapter adapter(path, {}, std::nullopt,
            Tarnwick::SketchAdapterOptions(0x7FF), Tarnwick::SketchAdapterSortKind::position);
        std::vector<std::string> identifiers;
        for (const auto& each : adapter.defaultSource().pages())
            for (const auto& layer : each.layers)
                identifiers.push_back(layer->identifier);
        adapter.versionCollectionsAndVirtualComponents(identifiers);
        adapter.colors();
        adapter.textStyles();
    } catch (const std::exception&) {
        // A document that does not load is a normal outcome.
    }
    return 0;
}
