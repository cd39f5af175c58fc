// Every public reference document, saved by several versions of the design tool, must load.
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/Source.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The unzipped documents: every folder holding a "document.json".
std::vector<fs::path> referenceDocumentFolders()
{
    // Returns nothing when TARNWICK_REFERENCE_DOCUMENTS is unset or has no files folder; the test
    // turns that into a skip, or into a failure on CI.
    std::vector<fs::path> folders;
    const char* root = std::getenv("TARNWICK_REFERENCE_DOCUMENTS");
    if (!root || !fs::is_directory(fs::path(root) / "files"))
        return folders;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "files")) {
        if (entry.path().filename() == "document.json")
            folders.push_back(entry.path().parent_path());
    }
    // Sorted so documents are checked in the same order whatever order the directory walk yields.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Running totals over a whole document, filled in by the recursion in countLayers.
struct LayerCount
{
    std::size_t all = 0;
    std::size_t withoutKind = 0;
    std::size_t textWithoutStyles = 0;
};

void countLayers(
    const std::vector<std::shared_ptr<const Tarnwick::Layer>>& layers, LayerCount& count)
{
    for (const auto& layer : layers) {
        ++count.all;
        if (!layer->kind) {
            ++count.withoutKind;
            // Nothing further is checked on a layer without a kind, and its children are not
            // visited.
            continue;
        }
        // Only text with content and no styles is counted; empty text may have no styles.
        if (const auto* text = layer->kind->get<Tarnwick::LayerKind::Text>();
            text && !text->content.empty() && text->textStyles.empty())
            ++count.textWithoutStyles;
        if (const auto* children = layer->kind->childLayers())
            countLayers(*children, count);
    }
}

// Symbol instances are the one class that is read without a kind.
std::size_t countSymbolInstances(const fs::path& pageFile)
{
    std::ifstream stream(pageFile);
    const std::string text(
        (std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::size_t count = 0;
    // Counts every occurrence of the quoted key in the raw page text, starting each search one
    // character past the last match.
    for (auto position = text.find("\"symbolInstance\""); position != std::string::npos;
         position = text.find("\"symbolInstance\"", position + 1))
        ++count;
    return count;
}

} // namespace

TEST(ReferenceDocuments, EveryDocumentLoadsWithAllItsPages)
{
    const auto folders = referenceDocumentFolders();
    // When CI is set to "true", missing documents fail the test; elsewhere they skip it.
    if (folders.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL()
                << "The reference documents are missing: run Tarnwick/tests/reference/install.sh";
        GTEST_SKIP() << "Reference documents not installed (Tarnwick/tests/reference/install.sh)";
    }
    std::size_t layers = 0;
    std::size_t symbolInstances = 0;
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        const auto path = std::make_shared<Tarnwick::Path>(Tarnwick::DocumentKind::normal(),
            folder.string() + ".sketch", folder, Tarnwick::Path::Page::all());
        const auto& result = path->sourceResult();
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<Tarnwick::Source>>(result))
            << std::get<Tarnwick::Error>(result).what();
        const auto& source = *std::get<std::shared_ptr<Tarnwick::Source>>(result);
        EXPECT_FALSE(source.document().identifier.empty());
        // Each page file listed for the folder must have become a loaded page.
        EXPECT_EQ(source.pages().size(), path->directoryPageURLs().size());
        EXPECT_FALSE(source.pages().empty());
        LayerCount count;
        for (const auto& page : source.pages())
            countLayers(page.layers, count);
        std::size_t instances = 0;
        for (const auto& url : path->directoryPageURLs())
            instances += countSymbolInstances(url);
        EXPECT_EQ(count.textWithoutStyles, 0u) << "every run of text has a readable style";
        // Each layer read without a kind must match one "symbolInstance" occurrence in the page
        // files.
        EXPECT_EQ(count.withoutKind, instances) << "every layer but a symbol instance has a kind";
        layers += count.all;
        symbolInstances += instances;
    }
    // Across all documents there must be more layers than documents and at least one symbol
    // instance, so the checks above did not pass on nothing.
    EXPECT_GT(layers, folders.size());
    EXPECT_GT(symbolInstances, 0u);
}
