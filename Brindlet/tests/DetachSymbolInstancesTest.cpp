/*
 * Exercises the detach-symbol-instances action and its helpers against fake host objects and real
 * files in a per-test temporary directory. The fixture writes a source design and registers the
 * output path with the fake host so that it opens the fixture's document. Tests then inspect the
 * layer tree, the user info written through the fake command, the saves and the logs. Cases cover
 * detaching at every depth with path digests, early stops, artboard choice and order, slices kept
 * for differing bounds, host shortcomings, the legacy geometry fit and each way a save can end.
 */
#include "TestSupport.h"

#include <Brindlet/Digest.h>
#include <Brindlet/SymbolComplexityController.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace BrindletTest;
using Brindlet::md5;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields an empty string because the
// stream copies nothing.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

class DetachSymbolInstancesTest : public testing::Test
{
public:
    void SetUp() override
    {
        // Each test gets a directory named after itself, wiped first so that a leftover from an
        // earlier run does not count as an existing output.
        directory = std::filesystem::temp_directory_path()
            / ("brindlet-"
                + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        source = directory / "design.sketch";
        output = directory / "working.sketch";
        // Only the source is written, so any content at the output path comes from the action's
        // copy.
        std::ofstream(source) << "original document";
        // Loops over cases start each from a fresh host and document.
        document = std::make_unique<FakeDocument>();
        // Reassigning the host and document and clearing user info lets looped cases call TearDown
        // and SetUp and start clean. The fake command stays bound to the same host object
        // throughout.
        host = FakeHost();
        command.userInfo.clear();
        // Only the output path opens a document here, because the action works on the copy and not
        // on the source.
        host.typeByPath[output.string()] = "com.bohemiancoding.sketch.drawing";
        host.documentByPath[output.string()] = document.get();
    }

    void TearDown() override { std::filesystem::remove_all(directory); }

    // Builds the action dictionary. Even an empty artboard list still goes through the copy, open,
    // save and close steps.
    boost::json::object action(std::vector<std::string> artboards, bool useInstanceNames = false)
    {
        boost::json::array identifiers;
        for (auto& identifier : artboards)
            identifiers.emplace_back(identifier);
        return { { "identifier", "detachSymbolInstances" }, { "filePath", source.string() },
            { "outputFilePath", output.string() }, { "artboardIdentifiers", identifiers },
            { "useSymbolInstanceNames", useInstanceNames } };
    }

    // Adds a top-level page layer named "Board". Passing SymbolMaster as the kind makes a master
    // instead.
    FakeLayer& artboard(std::string id, Rect frame, LayerKind kind = LayerKind::Artboard)
    {
        return document->page.add(kind, std::move(id), "Board", frame);
    }

    // The instance takes its master's symbol identifier, matching what the master reports.
    FakeLayer& instance(
        FakeLayer& parent, std::string id, FakeLayer& master, Rect frame = { 10, 10, 40, 40 })
    {
        auto& layer = parent.add(LayerKind::SymbolInstance, std::move(id), "Instance", frame);
        layer.master = &master;
        layer.symbolIdentifier = master.symbolIdentifier;
        return layer;
    }

    // The group that replaced an instance, found where the instance was.
    FakeLayer& groupAt(FakeLayer& parent, std::size_t index)
    {
        // EXPECT is used because gtest's ASSERT only works in functions returning void. A bad
        // index still throws through at().
        EXPECT_LT(index, parent.children.size());
        auto* group = parent.children.at(index);
        EXPECT_EQ(group->layerKind, LayerKind::Group);
        return *group;
    }

    std::filesystem::path directory;
    std::filesystem::path source;
    std::filesystem::path output;
    FakeHost host;
    std::unique_ptr<FakeDocument> document = std::make_unique<FakeDocument>();
    FakeCommand command { host };
};

} // namespace

// Checks the digest against known values for empty input and for "abc".
TEST(Digest, IsLowerCaseHexMd5)
{
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(DetachSymbolInstancesTest, DetachesEveryDepthAndMarksLayersWithPathDigests)
{
    // M2 sits inside M through instance N, so the detaching has to reach two levels.
    auto& inner = artboard("M2", { 800, 0, 30, 30 }, LayerKind::SymbolMaster);
    inner.layerName = "Inner";
    inner.symbolIdentifier = "sym-M2";
    inner.add(LayerKind::Layer, "R2");
    auto& master = artboard("M", { 500, 0, 40, 40 }, LayerKind::SymbolMaster);
    master.layerName = "Button";
    master.symbolIdentifier = "sym-M";
    master.add(LayerKind::Group, "B").add(LayerKind::Layer, "C");
    // H is hidden and should vanish from the detached copy, leaving B and N.
    master.add(LayerKind::Layer, "H").visible = false;
    instance(master, "N", inner);
    document->addForeignSymbol(master, "Kit");

    auto& board = artboard("A", { 0, 0, 100, 100 });
    // The instance id "abc" roots every path digest below: the group hashes "abc", and its layers
    // hash "abc-B", "abc-B-C", "abc-N" and so on.
    instance(board, "abc", master);
    board.add(LayerKind::Layer, "plain");
    board.add(LayerKind::Layer, "hidden").visible = false;
    auto& mask = board.add(LayerKind::Layer, "mask");
    mask.visible = false;
    mask.clippingMask = true;

    const auto logs = run(action({ "A" }), command);

    EXPECT_THAT(messages(logs), IsEmpty());
    // The output is a byte copy of the source, and the source itself is left as it was.
    EXPECT_EQ(readFile(output), "original document");
    EXPECT_EQ(readFile(source), "original document");
    EXPECT_THAT(document->savedPaths, ElementsAre(output.string()));
    // The save type is the one looked up for the output with ".single" appended.
    EXPECT_THAT(document->savedTypes, ElementsAre("com.bohemiancoding.sketch.drawing.single"));
    EXPECT_TRUE(document->closed);

    // Hidden layers go, a hidden clipping mask stays; an artboard is never fitted.
    ASSERT_EQ(board.children.size(), 3u);
    EXPECT_EQ(board.children[1]->id, "plain");
    EXPECT_EQ(board.children[2]->id, "mask");
    EXPECT_EQ(board.fixGeometryCalls, 0);
    // The untouched plain layer gets no user info entry at all.
    EXPECT_FALSE(command.userInfo.count("plain"));

    auto& group = groupAt(board, 0);
    EXPECT_EQ(group.layerName, "Button");
    // This is the same hex as md5("abc") in the Digest test: the group's path is the instance id
    // alone.
    EXPECT_EQ(command.text(group.id, "generatedIdentifier"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(command.text(group.id, "exportIdentifier"), group.id);
    // componentIdentifier and componentName come from the master M and its name, and libraryName
    // from its foreign-symbol registration.
    EXPECT_EQ(command.text(group.id, "componentIdentifier"), "M");
    EXPECT_EQ(command.text(group.id, "componentName"), "Button");
    EXPECT_EQ(command.text(group.id, "libraryName"), "Kit");
    // The group lost its hidden layer and was fitted to what is left.
    EXPECT_EQ(group.fixGeometryCalls, 1);

    ASSERT_EQ(group.children.size(), 2u);
    auto& b = *group.children[0];
    auto& c = *b.children.at(0);
    EXPECT_EQ(command.text(b.id, "generatedIdentifier"), md5("abc-B"));
    EXPECT_EQ(command.text(b.id, "exportIdentifier"), b.id);
    EXPECT_EQ(command.text(c.id, "generatedIdentifier"), md5("abc-B-C"));

    // The nested instance's group carries the digest written on the instance before detaching.
    auto& nested = *group.children[1];
    EXPECT_EQ(nested.layerKind, LayerKind::Group);
    EXPECT_EQ(command.text(nested.id, "generatedIdentifier"), md5("abc-N"));
    EXPECT_EQ(command.text(nested.id, "componentIdentifier"), "M2");
    // M2 was never registered as foreign, so no libraryName value is stored and the entry reads as
    // an empty variant.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(command.userInfo[nested.id]["libraryName"]));
    // Digests chain through nested instances, so R2 inside N's master hashes as "abc-N-R2".
    EXPECT_EQ(command.text(nested.children.at(0)->id, "generatedIdentifier"), md5("abc-N-R2"));
}

TEST_F(DetachSymbolInstancesTest, EarlyStopsLeaveNothingOpen)
{
    // Each case breaks one precondition and expects exactly one error record whose detail starts
    // as given. Nothing is saved, and no document is closed because none was opened.
    struct Case
    {
        const char* name;
        void (*prepare)(DetachSymbolInstancesTest&);
        const char* message;
        const char* detailStart;
    };
    const Case cases[] = {
        { "output exists", [](auto& t) { std::ofstream(t.output) << "someone else's"; },
            "Copying design file failed.", "Copying design file from \u201cfile://" },
        { "no type", [](auto& t) { t.host.typeByPath.clear(); }, "Getting file type failed.",
            "Getting file type for \u201cfile://" },
        { "type lookup throws",
            [](auto& t) { t.host.throwingCalls.insert("typeForContentsOfURL"); },
            "Getting file type failed.", "Getting file type for" },
        { "no document", [](auto& t) { t.host.documentByPath.clear(); }, "Getting document failed.",
            "The document is damaged." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp rebuilds the directory, host and document so that no case sees
        // another's changes.
        TearDown();
        SetUp();
        c.prepare(*this);
        const auto logs = run(action({}), command);
        if (std::string(c.name) == "output exists") {
            EXPECT_EQ(readFile(output), "someone else's") << "an existing file is never replaced";
        }
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].type, "error");
        EXPECT_EQ(logs[0].message, c.message);
        // rfind from position 0 acts as a starts-with test: it returns 0 only when the detail
        // begins with detailStart.
        EXPECT_EQ(logs[0].detail.rfind(c.detailStart, 0), 0u) << logs[0].detail;
        EXPECT_THAT(document->savedPaths, IsEmpty());
        EXPECT_FALSE(document->closed);
    }
}

// With temporaryFilePath set, the document is opened and saved at that path, and the output path
// is never created.
TEST_F(DetachSymbolInstancesTest, TemporaryFileIsUsedInPlace)
{
    auto temporary = directory / "temporary.sketch";
    host.typeByPath[temporary.string()] = "sketch";
    host.documentByPath[temporary.string()] = document.get();
    auto dictionary = action({});
    dictionary["temporaryFilePath"] = temporary.string();

    EXPECT_THAT(messages(run(dictionary, command)), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_THAT(document->savedPaths, ElementsAre(temporary.string()));
}

TEST_F(DetachSymbolInstancesTest, WalksListedAndOverlappingArtboardsOnceMastersLastByComplexity)
{
    // X is the one master every instance uses, placed far off so that it overlaps no artboard.
    auto& shape = artboard("X", { 5000, 0, 10, 10 }, LayerKind::SymbolMaster);
    instance(artboard("A", { 0, 0, 100, 100 }), "iA", shape);
    instance(artboard("B", { 50, 50, 100, 100 }), "iB", shape);
    instance(artboard("T", { 100, 0, 50, 50 }), "iT", shape); // touches A along an edge only
    // Small and Large are masters holding instances. With equal override counts, Large's 200 + 200
    // outranks Small's 10 + 10.
    instance(artboard("Small", { 1000, 0, 10, 10 }, LayerKind::SymbolMaster), "iSmall", shape);
    auto& large = artboard("Large", { 2000, 0, 200, 200 }, LayerKind::SymbolMaster);
    instance(large, "iLarge", shape);

    // The list names Small before A, repeats A and includes a missing id. The expected order shows
    // listed artboards first, then B, which overlaps A, then masters by complexity, with the
    // repeated A walked once.
    const auto logs = run(action({ "Small", "A", "missing", "A", "Large" }), command);

    EXPECT_THAT(messages(logs), ElementsAre("error: Getting artboard failed."));
    // The missing id costs one error record, but the run goes on and still saves once.
    EXPECT_EQ(logs[0].detail, "Getting artboard from id \u201cmissing\u201d failed.");
    EXPECT_THAT(document->detachedInstances, ElementsAre("iA", "iB", "iLarge", "iSmall"));
    EXPECT_EQ(document->savedPaths.size(), 1u);
}

TEST(SymbolComplexity, CountsOverridesOfVisibleDirectInstances)
{
    FakeDocument document;
    auto& master = document.page.add(LayerKind::SymbolMaster, "M", "M", Rect { 0, 0, 30, 20 });
    // With no overrides the score is 0 * 10000 + 30 + 20 = 50.
    EXPECT_FLOAT_EQ(
        Brindlet::SymbolComplexityController::complexityForSymbol(master).complexity, 50);

    master.add(LayerKind::SymbolInstance, "visible").overrides = 2;
    auto& hidden = master.add(LayerKind::SymbolInstance, "hidden");
    hidden.overrides = 5;
    hidden.visible = false;
    // Only "visible" counts, because "hidden" is not visible and "deep" sits inside group G, which
    // is not entered. That gives 2 * 10000 + 50 = 20050.
    master.add(LayerKind::Group, "G").add(LayerKind::SymbolInstance, "deep").overrides = 7;
    EXPECT_EQ(Brindlet::SymbolComplexityController::overrideCountInSymbol(master), 2u);
    EXPECT_FLOAT_EQ(
        Brindlet::SymbolComplexityController::complexityForSymbol(master).complexity, 20050);
}

TEST_F(DetachSymbolInstancesTest, SliceKeepsTheInstanceBoundsWhereTheGroupDiffers)
{
    struct Case
    {
        const char* name;
        Rect groupFrame;
        bool withFormats;
        std::optional<Rect> trimmed;
        std::optional<Rect> sliceFrame; // none: no slice
        bool fitted;
    };
    // For "content smaller" the slice keeps the instance's 40 by 40 size at (10 - 20, 10 - 30) =
    // (-10, -20) inside the group, and the group is fitted. With the same size and formats, a 5 by
    // 5 trim gives a slice. A trim of the same size, or no formats at all, gives none.
    const Case cases[] = {
        { "content smaller", { 20, 30, 10, 10 }, false, std::nullopt, Rect { -10, -20, 40, 40 },
            true },
        { "same size, exports, trimmed smaller", { 10, 10, 40, 40 }, true, Rect { 0, 0, 5, 5 },
            Rect { 0, 0, 40, 40 }, false },
        { "same size, exports, trimmed the same", { 10, 10, 40, 40 }, true, Rect { 3, 3, 40, 40 },
            std::nullopt, false },
        { "same size, no exports", { 12, 12, 40, 40 }, false, std::nullopt, std::nullopt, false },
    };
    // Formats put on the master are expected to move onto the slice, with export layer options set
    // to 2.
    const Brindlet::ExportFormat png { "png", 2, "@2x" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& master = artboard("M", { 500, 0, 40, 40 }, LayerKind::SymbolMaster);
        master.add(LayerKind::Layer, "content");
        if (c.withFormats)
            master.formats = { png };
        auto& board = artboard("A", { 0, 0, 100, 100 });
        // Sets the frame the detached group reports, to compare against the instance's (10, 10,
        // 40, 40).
        instance(board, "abc", master).detachedGroupFrame = c.groupFrame;
        // None here means the host cannot trim.
        host.trimmedRect = c.trimmed;

        EXPECT_THAT(messages(run(action({ "A" }), command)), IsEmpty());

        auto& group = groupAt(board, 0);
        EXPECT_EQ(group.fixGeometryCalls, c.fitted ? 1 : 0);
        if (!c.sliceFrame) {
            EXPECT_EQ(group.children.size(), 1u);
            // Without a slice the group is not flagged interactive.
            EXPECT_FALSE(command.userInfo[group.id].count("isInteractive"));
            continue;
        }
        ASSERT_EQ(group.children.size(), 2u);
        auto& slice = *group.children[0];
        EXPECT_EQ(slice.layerKind, LayerKind::Slice);
        EXPECT_EQ(slice.layerFrame, c.sliceFrame);
        EXPECT_EQ(command.userInfo[slice.id]["isEphemeral"], Brindlet::UserInfoValue(true));
        EXPECT_EQ(command.text(group.id, "exportIdentifier"), group.id);
        // With formats the slice carries the master's export. Without them the group is flagged
        // interactive instead.
        if (c.withFormats) {
            EXPECT_THAT(slice.formats, ElementsAre(png));
            EXPECT_EQ(slice.exportLayerOptions, 2);
            EXPECT_FALSE(command.userInfo[group.id].count("isInteractive"));
        } else {
            EXPECT_EQ(command.userInfo[group.id]["isInteractive"], Brindlet::UserInfoValue(true));
        }
    }
}

TEST_F(DetachSymbolInstancesTest, HostShortcomingsAreLoggedAndTheRunGoesOn)
{
    auto& master = artboard("M", { 500, 0, 40, 40 }, LayerKind::SymbolMaster);
    master.layerName = "Button";
    master.add(LayerKind::Layer, "content");
    master.add(LayerKind::Layer, "gone").visible = false;
    auto& board = artboard("A", { 0, 0, 100, 100 });
    // The failing instance's detach returns null. That costs a warning, but the rename to the
    // master's name before detaching stays.
    auto& failing = instance(board, "failing", master);
    failing.detachGivesNothing = true;
    // The mismatched instance lacks the newest detach method, so the recursive one runs. Its group
    // gains a layer at index 2 that the master's two layers cannot match, and it answers neither
    // geometry fit.
    auto& mismatched = instance(board, "mismatched", master);
    mismatched.detachedGroupGetsExtraLayer = true;
    mismatched.missingMethods = { HostMethod::DetachStylesAndReplaceWithGroup };
    mismatched.detachedGroupMissingMethods
        = { HostMethod::FixGeometry, HostMethod::LegacyFixGeometry };
    auto& throwing = board.add(LayerKind::Layer, "throwing");
    // This layer's isVisible throws, which becomes the closing exception warning while the run
    // still saves and closes.
    throwing.throwingCalls.insert("isVisible");
    board.add(LayerKind::Layer, "after");
    // The foreign object throws when its library name is read, which gives the first warning.
    document->addForeignSymbol(master, "Kit").throws = true;

    const auto logs = run(action({ "A" }), command);

    // Records come in the order the walk meets them. Only the missing geometry fit is an error,
    // and none of them stops the run.
    EXPECT_THAT(messages(logs),
        ElementsAre("warning: Reading library name of foreign object failed.",
            "warning: Detaching symbol instance group failed.",
            "warning: Matching layers by index failed.",
            "error: Fixing geometry after detaching symbols failed.",
            "warning: Sketch raised an exception."));
    EXPECT_EQ(logs[0].detail, "NSRangeException: library is gone");
    EXPECT_EQ(logs[1].detail, "Detaching symbol instance group \u201cButton\u201d failed.");
    EXPECT_EQ(failing.layerName, "Button") << "the rename before detaching stays";
    EXPECT_EQ(logs[2].detail,
        "Matching layers by index failed for index 2 in symbol instance \u201cextra\u201d and "
        "master symbol \u201cButton\u201d");
    // The failing instance used the newest method, and the mismatched one fell back to the
    // recursive one.
    EXPECT_THAT(document->detachMethods,
        ElementsAre(
            "detachStylesAndReplaceWithGroup", "detachStylesAndReplaceWithGroupRecursively"));
    // The mismatched instance's group is at index 1, after the failing instance's place.
    auto& group = groupAt(board, 1);
    EXPECT_EQ(logs[3].detail, "<group " + group.id + "> Button");
    // The unmatched layer still gets a digest from its index path, "mismatched-2".
    EXPECT_EQ(command.text(group.children.back()->id, "generatedIdentifier"), md5("mismatched-2"));
    EXPECT_THAT(logs[4].detail, testing::HasSubstr("isVisible"));
    EXPECT_EQ(document->savedPaths.size(), 1u);
    EXPECT_TRUE(document->closed);
}

TEST_F(DetachSymbolInstancesTest, LegacyGeometryFitIsUsedWhereTheNewOneIsMissing)
{
    auto& master = artboard("M", { 500, 0, 40, 40 }, LayerKind::SymbolMaster);
    master.add(LayerKind::Layer, "gone").visible = false;
    master.add(LayerKind::Layer, "kept");
    auto& board = artboard("A", { 0, 0, 100, 100 });
    // Hiding "gone" makes the group need a fit. With FixGeometry missing, the legacy call runs
    // once instead and nothing is logged.
    instance(board, "abc", master).detachedGroupMissingMethods = { HostMethod::FixGeometry };
    const auto logs = run(action({ "A" }), command);
    auto& group = groupAt(board, 0);
    EXPECT_THAT(messages(logs), IsEmpty());
    EXPECT_EQ(group.fixGeometryCalls, 0);
    EXPECT_EQ(group.legacyFixGeometryCalls, 1);
}

TEST_F(DetachSymbolInstancesTest, SaveAnswersOrTheWaitEnds)
{
    // Each row sets how the fake document answers saveToUrl. The document must close in every
    // case, and a failed save is a fatal record naming the output as a file URL.
    struct Case
    {
        const char* name;
        FakeDocument::SaveAnswer answer;
        bool throws;
        const char* failure; // nullptr: saved
    };
    const Case cases[] = {
        { "at once", FakeDocument::SaveAnswer::AtOnce, false, nullptr },
        { "on a later turn", FakeDocument::SaveAnswer::OnLaterTurn, false, nullptr },
        { "with an error", FakeDocument::SaveAnswer::WithError, false, "The disk is full." },
        { "never", FakeDocument::SaveAnswer::Never, false,
            "The save did not finish within 300 seconds." },
        { "throwing", FakeDocument::SaveAnswer::AtOnce, true,
            "NSInternalInconsistencyException: document is busy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        document->saveAnswer = c.answer;
        // A throwing save is reported as the fatal save failure, not as the generic host-exception
        // warning.
        if (c.throws)
            document->throwingCalls.insert("saveToURL");

        const auto logs = run(action({}), command);

        EXPECT_TRUE(document->closed);
        if (!c.failure) {
            EXPECT_THAT(messages(logs), IsEmpty());
            continue;
        }
        EXPECT_THAT(messages(logs), ElementsAre("fatal: Saving design file failed."));
        EXPECT_EQ(logs.at(0).detail,
            "Saving design file to \u201cfile://" + output.string() + "\u201d failed. "
                + c.failure);
    }
}
