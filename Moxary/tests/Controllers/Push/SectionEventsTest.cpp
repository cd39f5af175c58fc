// Pushed changes of a project's screen-section tree. The fixture's tree: A [s1], B [s2] with the
// child B1 [s3], C [s4, s5]; s4 and s5 form the variant group vg1.
#include "PushedModelFixture.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/Section.h>

namespace Moxary {
namespace {

using Strings = std::vector<std::string>;

// Adds readers of root and child section identifiers and a recorder of the two section
// notifications. The recorder is attached to the model's center as soon as the model is
// constructed, so every push is caught.
struct SectionModel : Testing::PushedModel
{
    Strings roots() const { return texts(project->rootSectionIdentifiers); }
    Strings childrenOf(const char* identifier) const { return texts(section(identifier)->sectionIdentifiers); }

    Testing::PostedChanges posted { center, { QStringLiteral("SectionDidChangeNotification"),
                                                QStringLiteral("ProjectSectionsDidChangeNotification") } };
};

TEST(PushedSectionEvents, CreatedSectionsTakeTheirPlaceAndTheirScreens)
{
    SectionModel model;
    // Traced: D at index 1 lands between A and B and takes s1 from A, leaving A empty. E's index
    // 99 puts it last under B. F's unknown parent makes it a root, and index -4 puts it first. A's
    // screen change is posted first, then one sections change for each created section.
    ASSERT_TRUE(model.push("CreateSectionV2", R"({"params":{"pid":"p1"},"body":{"sections":[
        {"_id":"D","name":"Start","screens":["s1"],"index":1},
        {"_id":"E","name":"Late","screens":[],"parent":"B","index":99},
        {"_id":"F","name":"Orphan","screens":[],"parent":"nowhere","index":-4}]}})"));
    EXPECT_EQ(model.roots(), (Strings { "F", "A", "D", "B", "C" }));
    EXPECT_EQ(model.childrenOf("B"), (Strings { "B1", "E" }));
    EXPECT_EQ(model.screensOf("A"), Strings {});
    EXPECT_EQ(model.posted.summary(),
        (Strings { "SectionDidChangeNotification screenIdentifiers", "ProjectSectionsDidChangeNotification 1",
            "ProjectSectionsDidChangeNotification 1", "ProjectSectionsDidChangeNotification 1" }));
}

TEST(PushedSectionEvents, ACreationHeardAgainReplacesTheListedSection)
{
    SectionModel model;
    // B already exists, so this replaces it rather than adding a second B. Index 0 moves it to the
    // front and the name is replaced.
    model.push("CreateSectionV2",
        R"({"params":{"pid":"p1"},"body":{"sections":[{"_id":"B","name":"Flow again","screens":["s2"],"index":0}]}})");
    EXPECT_EQ(model.roots(), (Strings { "B", "A", "C" }));
    EXPECT_EQ(model.section("B")->name, "Flow again");
    EXPECT_EQ(model.childrenOf("B"), Strings { "B1" }) << "its sub-sections stay with it";

    // Nor can a created section be its own parent.
    model.push("CreateSectionV2",
        R"({"params":{"pid":"p1"},"body":{"sections":[{"_id":"G","name":"Loop","screens":[],"parent":"G","index":9}]}})");
    // G names itself as parent, so it becomes a root with no parent; index 9 exceeds the root
    // count and puts it last.
    EXPECT_EQ(model.roots(), (Strings { "B", "A", "C", "G" }));
    EXPECT_FALSE(model.section("G")->parentSectionIdentifier);
}

TEST(PushedSectionEvents, ADeletedSubtreeHandsItsScreensToTheSectionBefore)
{
    SectionModel model;
    // Deleting B also removes its child B1. Their screens s2 and s3 go to A, the section before B,
    // after A's own s1.
    model.push("DeleteSectionV2", R"({"params":{"pid":"p1","seid":"B"},"body":{}})");
    EXPECT_EQ(model.roots(), (Strings { "A", "C" }));
    EXPECT_FALSE(model.project->sectionsByIdentifier()->contains(Quendle::Identifier("B1")));
    EXPECT_EQ(model.screensOf("A"), (Strings { "s1", "s2", "s3" }));
    EXPECT_EQ(model.posted.summary(),
        (Strings { "SectionDidChangeNotification screenIdentifiers", "ProjectSectionsDidChangeNotification 2" }));
}

TEST(PushedSectionEvents, RenamesArePushChangesAndOnlyRealChangesAreAnnounced)
{
    SectionModel model;
    model.push("UpdateSection", R"({"params":{"pid":"p1","seid":"A"},"body":{"name":"Intro","description":"First"}})");
    // A's name is already "Intro" in the fixture, so only the description change is announced.
    EXPECT_EQ(model.posted.summary(), Strings { "SectionDidChangeNotification description" });
    EXPECT_EQ(ModelChangeNotification::changeSource(model.posted.posted.front()), ChangeSource::push);
    // The seid param picks the section; the _id given in params and body is ignored. Keys absent
    // from the body leave A's description as it was, and B keeps "Flow".
    model.push("UpdateSection", R"({"params":{"pid":"p1","seid":"A","_id":"B"},"body":{"_id":"B","name":"Welcome"}})");
    EXPECT_EQ(model.section("A")->name, "Welcome");
    EXPECT_EQ(model.section("A")->description, "First");
    EXPECT_EQ(model.section("B")->name, "Flow");
}

TEST(PushedSectionEvents, ScreensArePlacedMovedAndReordered)
{
    struct Case
    {
        const char* name;
        const char* data;
        const char* section;
        Strings screens;
        Strings others; // the screens of C
        std::size_t posts;
    };
    // Traced from C = [s4, s5]. vg1 expands to s4 and s5 at the front of A, emptying C. Index -7
    // acts as the front. Order moves post once per known screen even when the position does not
    // change: s4 to 0 still posts. s9 is ignored, and the huge "to" puts s4 last.
    const Case cases[] = {
        // A variant group stands for its screens; moved screens leave every other section.
        { "UpdateSectionScreens", R"({"params":{"pid":"p1","seid":"A"},"body":{"index":0,"items":[{"_id":"vg1","type":"variantGroup"}]}})",
            "A", { "s4", "s5", "s1" }, {}, 1 },
        { "UpdateSectionScreens", R"({"params":{"pid":"p1","seid":"A"},"body":{"index":-7,"items":[{"_id":"s5","type":"screen"}]}})",
            "A", { "s5", "s1" }, { "s4" }, 1 },
        // Without a position, screens are added, unknown ones dropped, other sections untouched.
        { "UpdateSectionScreens",
            R"({"params":{"pid":"p1","seid":"A"},"body":{"items":[{"_id":"s4","type":"screen"},{"_id":"s9","type":"screen"},{"_id":"vg9","type":"variantGroup"}]}})",
            "A", { "s1", "s4" }, { "s4", "s5" }, 1 },
        { "UpdateSectionScreens", R"({"params":{"pid":"p1","seid":"A"},"body":{"items":[]}})", "A", { "s1" },
            { "s4", "s5" }, 0 },
        { "UpdateSectionScreens", R"({"params":{"pid":"p1","seid":"A"},"body":{"items":[{"_id":"s4","type":"board"}]}})",
            "A", { "s1" }, { "s4", "s5" }, 0 },
        { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1","seid":"C"},"body":{"screens":[{"_id":"s5","to":-2},{"_id":"s9","to":0}]}})",
            "C", { "s5", "s4" }, { "s5", "s4" }, 1 },
        { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1","seid":"C"},"body":{"screens":[{"_id":"s4","to":0},{"_id":"s5","to":0}]}})",
            "C", { "s5", "s4" }, { "s5", "s4" }, 2 },
        { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1","seid":"C"},"body":{"screens":[{"_id":"s4","to":9999999999}]}})",
            "C", { "s5", "s4" }, { "s5", "s4" }, 1 },
        { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1","seid":"C"},"body":{"screens":[]}})", "C",
            { "s4", "s5" }, { "s4", "s5" }, 0 },
        // A styleguide has no sections; a section must be named.
        { "UpdateSectionScreensOrder", R"({"params":{"stid":"st1","seid":"C"},"body":{"screens":[{"_id":"s5","to":0}]}})",
            "C", { "s4", "s5" }, { "s4", "s5" }, 0 },
        { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1"},"body":{"screens":[{"_id":"s5","to":0}]}})", "C",
            { "s4", "s5" }, { "s4", "s5" }, 0 },
    };
    // Each case builds a fresh model, so cases do not affect each other.
    for (const auto& testCase : cases) {
        SectionModel model;
        ASSERT_TRUE(model.push(testCase.name, testCase.data));
        EXPECT_EQ(model.screensOf(testCase.section), testCase.screens) << testCase.data;
        EXPECT_EQ(model.screensOf("C"), testCase.others) << testCase.data;
        EXPECT_EQ(model.posted.posted.size(), testCase.posts) << testCase.data;
    }
}

TEST(PushedSectionEvents, SectionMovesKeepTheTreeATree)
{
    struct Case
    {
        const char* sections;
        Strings roots;
        Strings childrenOfA;
        Strings childrenOfB;
        Strings posted;
    };
    // Traced: C to 0 goes first. B1 without a parent leaves B and becomes the last root. Moving B
    // under itself or under its child B1 posts nothing. In the loop case A's move is skipped and
    // B, with B1, goes under A. The unknown Z and the empty list change nothing.
    const Case cases[] = {
        { R"([{"_id":"C","to":0}])", { "C", "A", "B" }, {}, { "B1" }, { "ProjectSectionsDidChangeNotification 1 @0" } },
        { R"([{"_id":"B1","to":99}])", { "A", "B", "C", "B1" }, {}, {}, { "ProjectSectionsDidChangeNotification 1 @99" } },
        // A child listed before its moved parent still lands under it.
        { R"([{"_id":"B1","parent":"A","to":0},{"_id":"A","parent":"C","to":0}])", { "B", "C" }, { "B1" }, {},
            { "ProjectSectionsDidChangeNotification 0" } },
        // Under itself or under its own child: the section stays where it is.
        { R"([{"_id":"B","parent":"B1","to":0}])", { "A", "B", "C" }, {}, { "B1" }, {} },
        { R"([{"_id":"B","parent":"B","to":0}])", { "A", "B", "C" }, {}, { "B1" }, {} },
        // The first move that closes a loop is the one left out.
        { R"([{"_id":"A","parent":"B1","to":0},{"_id":"B","parent":"A","to":0}])", { "A", "C" }, { "B" }, { "B1" },
            { "ProjectSectionsDidChangeNotification 1 @0" } },
        { R"([{"_id":"Z","to":0}])", { "A", "B", "C" }, {}, { "B1" }, {} },
        { R"([])", { "A", "B", "C" }, {}, { "B1" }, {} },
    };
    for (const auto& testCase : cases) {
        SectionModel model;
        ASSERT_TRUE(model.push(
            "UpdateSectionsOrderV2", std::string(R"({"params":{"pid":"p1"},"body":{"sections":)") + testCase.sections + "}}"));
        EXPECT_EQ(model.roots(), testCase.roots) << testCase.sections;
        EXPECT_EQ(model.childrenOf("A"), testCase.childrenOfA) << testCase.sections;
        EXPECT_EQ(model.childrenOf("B"), testCase.childrenOfB) << testCase.sections;
        EXPECT_EQ(model.posted.summary(), testCase.posted) << testCase.sections;
        // No move creates or removes a section; the four sections stay.
        EXPECT_EQ(model.project->sectionsByIdentifier()->size(), 4u) << testCase.sections;
    }
}

TEST(PushedSectionEvents, BodiesOfTheWrongShapeAreLoggedAndDropped)
{
    SectionModel model;
    // Each body has a wrong shape. The cases are a created section without an index, an order
    // entry without "to", a missing screens list, a name given as an array, a pid given as an
    // array, and 100000-deep nesting. One model serves all cases, so the final checks show that
    // none of them changed the tree or posted anything.
    for (const auto& [name, data] : std::vector<std::pair<std::string, std::string>> {
             { "CreateSectionV2", R"({"params":{"pid":"p1"},"body":{"sections":[{"_id":"D","name":"No index","screens":[]}]}})" },
             { "UpdateSectionsOrderV2", R"({"params":{"pid":"p1"},"body":{"sections":[{"_id":"A"}]}})" },
             { "UpdateSectionScreensOrder", R"({"params":{"pid":"p1","seid":"C"},"body":{}})" },
             { "UpdateSection", R"({"params":{"pid":"p1","seid":"A"},"body":{"name":["x"]}})" },
             { "DeleteSectionV2", R"({"params":{"pid":["p1"],"seid":"A"},"body":{}})" },
             { "UpdateSection", R"({"params":{"pid":"p1","seid":"A"},"body":)" + std::string(100000, '[') + std::string(100000, ']') + "}" },
         }) {
        // A new sink for each body makes the count of exactly one log line apply to that body
        // alone.
        auto sink = Testing::RecordingLogSink::install();
        model.push(name, data);
        EXPECT_EQ(sink->texts().size(), 1) << data;
    }
    EXPECT_EQ(model.roots(), (Strings { "A", "B", "C" }));
    EXPECT_TRUE(model.posted.posted.empty());
}

} // namespace
} // namespace Moxary
