/*
 * Drives the asset-export action end to end against fake host, document and layer objects. It
 * checks which layer gets rendered, which file names result, and that the opened document is left
 * unchanged and closed. A parameterized fixture builds one artboard with a symbol instance whose
 * master holds a single group, and each row walks a different index path into it. A second fixture
 * covers identifiers that would leave the output directory, and a host exception raised
 * mid-export.
 */
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace BrindletTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One row of the parameterized test: the layer to export from, the optional index path into the
// master, and the outcome expected.
struct ExportCase
{
    const char* name;
    const char* instanceId;
    // None sends no "indexes" key. Each index steps one level deeper into the master's layers.
    std::optional<std::vector<int>> indexes;
    std::vector<std::string> expectedFiles; // file names in the output directory
    // Which layer was rendered, by the name it has in the master (or the instance's own name).
    const char* renderedName;
};

// CTest names each case by what this prints.
void PrintTo(const ExportCase& row, std::ostream* out) { *out << row.name; }

class AssetExportTest : public testing::TestWithParam<ExportCase>
{
public:
    AssetExportTest()
    {
        host.typeByPath["/designs/a.sketch"] = "sketch";
        host.documentByPath["/designs/a.sketch"] = &document;
        // A master whose only layer is a group, as components usually are.
        auto& master
            = document.page.add(LayerKind::SymbolMaster, "M", "Master", Rect { 500, 0, 40, 40 });
        auto& group = master.add(LayerKind::Group, "G", "Frame");
        group.add(LayerKind::Layer, "icon", "Icon");
        group.add(LayerKind::Layer, "label", "Label");
        auto& board = document.page.add(LayerKind::Artboard, "A", "Board", Rect { 0, 0, 100, 100 });
        auto& instance
            = board.add(LayerKind::SymbolInstance, "I", "Instance", Rect { 10, 20, 40, 40 });
        instance.master = &master;
        // The absolute rect equals the frame because board A sits at the origin.
        instance.absolute = Rect { 10, 20, 40, 40 };
        board.add(LayerKind::Layer, "plain", "Plain");
    }

    // Builds one exportAssets request whose single operation exports layer "L1" as png. It asks
    // for scale 2 with suffix "2x" and scale 1 with an empty suffix.
    boost::json::object action(const ExportCase& c)
    {
        boost::json::object operation { { "parentSymbolInstanceId", c.instanceId },
            { "layerId", "L1" },
            { "formats",
                boost::json::array { boost::json::object { { "type", "png" },
                    { "scales",
                        boost::json::array {
                            boost::json::object { { "value", 2 }, { "suffix", "2x" } },
                            boost::json::object { { "value", 1 }, { "suffix", "" } } } } } } } };
        if (c.indexes)
            operation["indexes"] = boost::json::value_from(*c.indexes);
        return { { "identifier", "exportAssets" }, { "outputDirectoryPath", "/out" },
            { "requests",
                boost::json::array { boost::json::object { { "filePath", "/designs/a.sketch" },
                    { "operations", boost::json::array { operation } } } } } };
    }

    FakeHost host;
    FakeDocument document;
    FakeCommand command { host };
};

} // namespace

TEST_P(AssetExportTest, RendersTheLayerTheIndexesLeadToAndLeavesTheDocumentAsItWas)
{
    const auto& c = GetParam();
    const auto pageBefore = document.page.childIds();

    // messages formats each record for matching. An empty list means no step logged anything, even
    // in rows that render nothing.
    EXPECT_THAT(messages(run(action(c), command)), IsEmpty());

    std::vector<std::string> files;
    for (const auto& file : document.renderedFiles) {
        files.push_back(file.path);
        // Each rendered file is traced back to its layer through the fake document, so the row's
        // name check covers every scale.
        EXPECT_EQ(document.find(file.layerId)->layerName, c.renderedName);
        EXPECT_EQ(file.format, "png");
    }
    EXPECT_EQ(files, c.expectedFiles);
    if (!files.empty()) {
        // Renders follow the order of the scales list, 2 before 1.
        EXPECT_EQ(document.renderedFiles[0].scale, 2);
        EXPECT_EQ(document.renderedFiles[1].scale, 1);
    }
    // The temporary artboard is gone whatever happened, and nothing was saved.
    EXPECT_EQ(document.page.childIds(), pageBefore);
    EXPECT_THAT(document.savedPaths, IsEmpty());
    EXPECT_TRUE(document.closed);
}

// Indexes [0, 1] reach the group's second layer, "Label". [0, 5] runs past the last layer, and [0,
// 0, 0] tries to enter "Icon", which holds none. Neither of those renders anything, and neither
// logs anything.
INSTANTIATE_TEST_SUITE_P(Operations, AssetExportTest,
    testing::Values(ExportCase { "WithoutIndexesTheInstanceCopy", "I", std::nullopt,
                        { "/out/L1@2x.png", "/out/L1@.png" }, "Instance" },
        ExportCase { "IndexZeroIsTheMastersOnlyGroup", "I", std::vector<int> { 0 },
            { "/out/L1@2x.png", "/out/L1@.png" }, "Instance" },
        ExportCase { "IndexesIntoTheGroup", "I", std::vector<int> { 0, 1 },
            { "/out/L1@2x.png", "/out/L1@.png" }, "Label" },
        ExportCase { "PastTheLastLayer", "I", std::vector<int> { 0, 5 }, {}, "" },
        ExportCase { "IntoALayerThatHoldsNone", "I", std::vector<int> { 0, 0, 0 }, {}, "" },
        ExportCase { "NotAnInstance", "plain", std::nullopt, {}, "" },
        ExportCase { "NoSuchLayer", "nowhere", std::nullopt, {}, "" }));

namespace {

// A document whose page holds a master and one instance of it, at "/a.sketch".
class AssetExport : public testing::Test
{
public:
    AssetExport()
    {
        host.typeByPath["/a.sketch"] = "sketch";
        host.documentByPath["/a.sketch"] = &document;
        auto& master = document.page.add(LayerKind::SymbolMaster, "M", "Master");
        auto& instance = document.page.add(LayerKind::SymbolInstance, "I", "Instance");
        instance.master = &master;
    }

    FakeHost host;
    FakeDocument document;
    FakeCommand command { host };
};

} // namespace

// Layer id "../../etc/x" and the png suffix "/x" would each place a file outside "/out", so they
// are skipped without a log. The jpg with suffix "1x" still renders.
TEST_F(AssetExport, IdentifiersThatWouldLeaveTheOutputDirectoryAreNotWritten)
{
    const auto dictionary = boost::json::parse(
        R"({"identifier":"exportAssets","outputDirectoryPath":"/out","requests":[{"filePath":"/a.sketch","operations":[
            {"parentSymbolInstanceId":"I","layerId":"../../etc/x","formats":[{"type":"png","scales":[{"value":1,"suffix":""}]}]},
            {"parentSymbolInstanceId":"I","layerId":"ok","formats":[{"type":"png","scales":[{"value":1,"suffix":"/x"}]},{"type":"jpg","scales":[{"value":1,"suffix":"1x"}]}]}]}]})");

    EXPECT_THAT(messages(run(dictionary, command)), IsEmpty());
    ASSERT_EQ(document.renderedFiles.size(), 1u);
    EXPECT_EQ(document.renderedFiles[0].path, "/out/ok@1x.jpg");
}

TEST_F(AssetExport, HostExceptionStillRemovesTheTemporaryArtboardAndClosesTheDocument)
{
    // Makes the host call registered under this name throw, so the export fails after the
    // operation has begun.
    host.throwingCalls.insert("MSExportRequest");
    const auto dictionary = boost::json::parse(
        R"({"identifier":"exportAssets","outputDirectoryPath":"/out","requests":[{"filePath":"/a.sketch","operations":[
            {"parentSymbolInstanceId":"I","layerId":"L","formats":[{"type":"png","scales":[{"value":1,"suffix":""}]}]}]}]})");

    const auto logs = run(dictionary, command);

    EXPECT_THAT(messages(logs), ElementsAre("warning: Sketch raised an exception."));
    EXPECT_THAT(document.page.childIds(), ElementsAre("M", "I"));
    EXPECT_TRUE(document.closed);
}
