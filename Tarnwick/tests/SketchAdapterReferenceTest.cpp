// The adapter over every public reference document: invariants for all of them, and hand-checked
// golden summaries for a few.
#include <Quendle/Color.h>
#include <Quendle/Destination.h>
#include <Quendle/Layer.h>
#include <Quendle/Link.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/SketchAdapter.h>
#include <Tarnwick/Source.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Tarnwick;

// Collects every folder, at any depth under $TARNWICK_REFERENCE_DOCUMENTS/files, that holds a
// document.json, sorted so runs visit them in a fixed order; the list is empty when the variable
// is unset or there is no files folder.
std::vector<fs::path> documentFolders()
{
    std::vector<fs::path> folders;
    const char* root = std::getenv("TARNWICK_REFERENCE_DOCUMENTS");
    if (!root || !fs::is_directory(fs::path(root) / "files"))
        return folders;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "files"))
        if (entry.path().filename() == "document.json")
            folders.push_back(entry.path().parent_path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Only CI set to exactly "true" turns missing documents into a failure instead of a skip.
bool documentsRequired()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Identifiers of artboards and symbol masters that sit directly on a page, in page then layer
// order; nested layers and layers with no kind are passed over.
std::vector<std::string> topLevelArtboardsAndMasters(const Source& source)
{
    std::vector<std::string> identifiers;
    for (const Page& page : source.pages())
        for (const auto& layer : page.layers)
            if (layer->kind
                && (layer->kind->is<LayerKind::Artboard>() || layer->kind->is<LayerKind::Symbol>()))
                identifiers.push_back(layer->identifier);
    return identifiers;
}

const SketchAdapterOptions fixedOutput = SketchAdapterOptions::useFixedIdentifiersAndDates;

TEST(SketchAdapterReference, everyDocumentConvertsWithItsInvariants)
{
    const auto folders = documentFolders();
    // Elsewhere this is a skip, but in CI an empty list would let every check below pass without
    // converting anything.
    if (folders.empty()) {
        if (documentsRequired())
            FAIL()
                << "The reference documents are missing: run Tarnwick/tests/reference/install.sh";
        GTEST_SKIP() << "Reference documents not installed";
    }
    for (const fs::path& folder : folders) {
        // SCOPED_TRACE tags every failure with the folder it came from.
        SCOPED_TRACE(folder.string());
        // Each document is read as a whole-document path over its unzipped folder, with all pages
        // selected.
        Path path(DocumentKind::normal(), folder / "document.sketch", folder, Path::Page::all());
        for (auto sortKind :
            { SketchAdapterSortKind::layerList, SketchAdapterSortKind::position }) {
            // Fixed identifiers would make every screen equal to the position order, which keeps
            // one screen per identifier; only the layer-list order runs with them.
            const SketchAdapterOptions options = sortKind == SketchAdapterSortKind::layerList
                ? fixedOutput | SketchAdapterOptions::convertSymbolsToComponents
                : SketchAdapterOptions::convertSymbolsToComponents;
            SketchAdapter adapter(path, {}, std::nullopt, options, sortKind);
            const auto identifiers = topLevelArtboardsAndMasters(adapter.defaultSource());
            const auto result = adapter.versionCollectionsAndVirtualComponents(identifiers);
            // The colour and text-style results are not checked; running them on every document
            // means any exception they throw fails the test.
            adapter.colors();
            adapter.textStyles();

            // A multiset, so that an artboard converted twice is counted twice.
            std::multiset<std::string> converted;
            for (const auto& collection : result.versionCollections)
                converted.insert(collection->sourceIdentifier()->rawValue);
            // Comparing sets shows that exactly the requested identifiers came out; the size check
            // then rules out duplicates.
            const std::set<std::string> distinct(identifiers.begin(), identifiers.end());
            EXPECT_EQ(std::set<std::string>(converted.begin(), converted.end()), distinct);
            EXPECT_EQ(converted.size(), distinct.size());

            for (const auto& collection : result.versionCollections) {
                const auto& snapshot = collection->latestVersion()->snapshot();
                const Layer* artboard = nullptr;
                // Finds the top-level layer the screen was made from; if several match, the last
                // one wins.
                for (const Page& page : adapter.defaultSource().pages())
                    for (const auto& layer : page.layers)
                        if (layer->identifier == collection->sourceIdentifier()->rawValue)
                            artboard = layer.get();
                ASSERT_NE(artboard, nullptr);
                // The snapshot size must equal the artboard's frame size exactly.
                EXPECT_EQ(snapshot->size.width, artboard->frame.width);
                EXPECT_EQ(snapshot->size.height, artboard->frame.height);
                // Links must lie inside the artboard's bounds, with 1e-9 of slack for
                // floating-point error.
                for (const auto& link : snapshot->links.value()) {
                    EXPECT_GE(link->frame.minX(), -1e-9);
                    EXPECT_GE(link->frame.minY(), -1e-9);
                    EXPECT_LE(link->frame.maxX(), artboard->frame.width + 1e-9);
                    EXPECT_LE(link->frame.maxY(), artboard->frame.height + 1e-9);
                }
                // Every flattened layer's absolute frame must stay within the artboard
                // horizontally, to 1e-6; vertical bounds are not checked here.
                for (const auto& layer : snapshot->flattenedLayers().value()) {
                    const Quendle::Rect frame = layer->absoluteFrame();
                    EXPECT_GE(frame.minX(), -1e-6) << layer->name;
                    EXPECT_LE(frame.maxX(), artboard->frame.width + 1e-6) << layer->name;
                }
            }
        }
    }
}

// A compact, readable summary of what an export produced: one line per screen, layer and link.
void describeLayers(
    const std::vector<std::shared_ptr<Quendle::Layer>>& layers, int depth, std::ostream& out)
{
    // Each line is indented two spaces per depth and tags the layer as text, else group, else
    // shape, checked in that order.
    for (const auto& layer : layers) {
        out << std::string(2 * depth, ' ') << layer->name << " [";
        if (layer->text())
            out << "text";
        else if (layer->group())
            out << "group";
        else
            out << "shape";
        const auto& f = layer->frame;
        out << "] " << f.origin.x << "," << f.origin.y << " " << f.size.width << "x"
            << f.size.height;
        if (layer->fills)
            out << " fills=" << layer->fills->size();
        if (layer->exportsBitmap)
            out << " bitmap";
        // Groups print their component name, if any, and then their children one level deeper.
        if (const auto* group = layer->group()) {
            if (group->componentName)
                out << " component=" << *group->componentName;
            out << "\n";
            describeLayers(group->layers, depth + 1, out);
        } else {
            out << "\n";
        }
    }
}

// Converts one document with fixed identifiers and dates in layer-list order, so the same input
// yields the same text on every run, and lists each screen with its layers and links, then every
// colour.
std::string summary(const fs::path& folder)
{
    Path path(DocumentKind::normal(), folder / "document.sketch", folder, Path::Page::all());
    SketchAdapter adapter(path, {}, std::nullopt, fixedOutput, SketchAdapterSortKind::layerList);
    const auto result = adapter.versionCollectionsAndVirtualComponents(
        topLevelArtboardsAndMasters(adapter.defaultSource()));
    std::ostringstream out;
    for (const auto& collection : result.versionCollections) {
        const auto& snapshot = collection->latestVersion()->snapshot();
        out << "screen " << collection->name() << " " << snapshot->size.width << "x"
            << snapshot->size.height << "\n";
        describeLayers(snapshot->layers().value(), 1, out);
        for (const auto& link : snapshot->links.value()) {
            out << "  link " << link->frame.origin.x << "," << link->frame.origin.y << " "
                << link->frame.size.width << "x" << link->frame.size.height << " -> ";
            // Only a destination of screen kind prints a name; any other destination, or none at
            // all, prints "back".
            if (link->destination && link->destination->kind
                && std::holds_alternative<Quendle::Destination::Screen>(*link->destination->kind))
                out << std::get<Quendle::Destination::Screen>(*link->destination->kind).name;
            else
                out << "back";
            out << "\n";
        }
    }
    // Documents without artboards still get a line here, so their summary says so before any
    // colours.
    if (result.versionCollections.empty())
        out << "no artboards or symbol masters\n";
    // Unnamed colours print "-" in place of a name.
    for (const auto& color : adapter.colors())
        out << "color " << color->name().value_or("-") << " " << color->red() << ","
            << color->green() << "," << color->blue() << "," << color->alpha() << "\n";
    return out.str();
}

TEST(SketchAdapterReference, goldenSummaries)
{
    const char* root = std::getenv("TARNWICK_REFERENCE_DOCUMENTS");
    if (!root || !fs::is_directory(fs::path(root) / "files")) {
        if (documentsRequired())
            FAIL()
                << "The reference documents are missing: run Tarnwick/tests/reference/install.sh";
        GTEST_SKIP() << "Reference documents not installed";
    }
    // MOXARY_FIXTURES_DIR is a preprocessor macro naming the fixtures folder; golden files live in
    // its golden subfolder, one .txt per document.
    const fs::path golden = fs::path(MOXARY_FIXTURES_DIR) / "golden";
    // Setting TARNWICK_UPDATE_GOLDEN to any value rewrites the golden files from the current
    // output instead of comparing.
    const bool update = std::getenv("TARNWICK_UPDATE_GOLDEN") != nullptr;
    // library-styles has no artboard: its summary checks that a shared style with an enabled
    // border offers no colour.
    int compared = 0;
    for (const char* name :
        { "groups", "prototypes", "export-formats", "slice", "symbols", "library-styles" }) {
        // Only documents under files/123 are summarised; a missing one is skipped and not counted.
        const fs::path folder = fs::path(root) / "files" / "123" / name;
        if (!fs::is_directory(folder))
            continue;
        ++compared;
        SCOPED_TRACE(name);
        const std::string actual = summary(folder);
        const fs::path file = golden / (std::string(name) + ".txt");
        if (update) {
            fs::create_directories(golden);
            std::ofstream(file) << actual;
            continue;
        }
        std::ifstream in(file);
        // In compare mode, a document folder without its golden file fails rather than passing
        // unchecked.
        ASSERT_TRUE(in) << "missing golden file " << file;
        std::stringstream expected;
        expected << in.rdbuf();
        // The whole text is compared, so any changed number or line fails.
        EXPECT_EQ(actual, expected.str());
    }
    // A renamed or moved folder of documents must fail here, not pass with nothing compared.
    EXPECT_GT(compared, 0) << "no reference document folder matched under " << root;
}

} // namespace
