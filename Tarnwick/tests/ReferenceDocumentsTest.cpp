// Every public reference document, saved by several versions of the design tool, must load.
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/Source.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The unzipped documents: every folder holding a "document.json".
std::vector<fs::path> referenceDocumentFolders()
{
    std::vector<fs::path> folders;
    const char* root = std::getenv("TARNWICK_REFERENCE_DOCUMENTS");
    if (!root || !fs::is_directory(fs::path(root) / "files"))
        return folders;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "files")) {
        if (entry.path().filename() == "document.json")
            folders.push_back(entry.path().parent_path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::size_t countLayers(const std::vector<std::shared_ptr<const Tarnwick::Layer>>& layers)
{
    std::size_t count = 0;
    for (const auto& layer : layers) {
        ++count;
        if (layer->kind) {
            if (const auto* children = layer->kind->childLayers())
                count += countLayers(*children);
        }
    }
    return count;
}

} // namespace

TEST(ReferenceDocuments, EveryDocumentLoadsWithAllItsPages)
{
    const auto folders = referenceDocumentFolders();
    if (folders.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL()
                << "The reference documents are missing: run Tarnwick/tests/reference/install.sh";
        GTEST_SKIP() << "Reference documents not installed (Tarnwick/tests/reference/install.sh)";
    }
    std::size_t layers = 0;
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        const auto path = std::make_shared<Tarnwick::Path>(Tarnwick::DocumentKind::normal(),
            folder.string() + ".sketch", folder, Tarnwick::Path::Page::all());
        const auto& result = path->sourceResult();
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<Tarnwick::Source>>(result))
            << std::get<Tarnwick::Error>(result).what();
        const auto& source = *std::get<std::shared_ptr<Tarnwick::Source>>(result);
        EXPECT_FALSE(source.document().identifier.empty());
        EXPECT_EQ(source.pages().size(), path->directoryPageURLs().size());
        EXPECT_FALSE(source.pages().empty());
        for (const auto& page : source.pages())
            layers += countLayers(page.layers);
    }
    EXPECT_GT(layers, folders.size());
}
