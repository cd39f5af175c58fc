/*
 * Pushes screen update, delete and create events at the fixture project held by
 * ScreenFlowPushTest, and compares the model and the recorder's change summaries with what each
 * event should do. Every push dispatches the event and then checks the graph's back-links.
 * Table-driven tests call SetUp() again for each case to reload a fresh project. They also clear
 * the recorder by hand, because SetUp does not reset it.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

namespace Moxary::Testing {
namespace {

using ScreenEvents = ScreenFlowPushTest;

// Traced against the fixture, where s1 is "Home" with the description "Landing". "Entry" differs
// and posts only a description change, leaving the name alone. A name equal to the current one
// posts nothing. A null latestVersion and a foreign _id are ignored entirely.
TEST_F(ScreenEvents, UpdateSetsOnlyWhatTheBodyCarriesAndWhatDiffers)
{
    struct Case
    {
        std::string body;
        std::vector<std::string> changes;
        std::string name;
        std::string description;
    };
    const Case cases[] = {
        { R"({"description":"Entry"})", { "ScreenDidChangeNotification description" }, "Home",
            "Entry" },
        { R"({"name":"Home","description":"Landing"})", {}, "Home", "Landing" },
        { R"({"name":"Start","description":"Entry"})",
            { "ScreenDidChangeNotification name", "ScreenDidChangeNotification description" },
            "Start", "Entry" },
        { R"({"latestVersion":null,"_id":"other"})", {}, "Home", "Landing" },
    };
    for (const auto& testCase : cases) {
        // Reloads the fixture so each case starts from the original s1 rather than the previous
        // case's result.
        SetUp();
        recorder.posted.clear();
        push("UpdateScreen", R"({"pid":"p1","sid":"s1"})", testCase.body);
        EXPECT_EQ(changes(), testCase.changes) << testCase.body;
        EXPECT_EQ(screen("s1")->name(), testCase.name);
        EXPECT_EQ(screen("s1")->description(), testCase.description);
    }
}

TEST_F(ScreenEvents, EventsForWhatIsNotLoadedChangeNothingAndLogNothing)
{
    // Each event misses what is loaded. The cases use a styleguide key carrying the project's id,
    // another project, an unknown screen, a delete without a screen id, and a create under a
    // styleguide. So both the kind of barrel and the id must match.
    const std::pair<const char*, const char*> cases[] = {
        { "UpdateScreen", R"({"stid":"p1","sid":"s1"})" },
        { "UpdateScreen", R"({"pid":"p2","sid":"s1"})" },
        { "UpdateScreen", R"({"pid":"p1","sid":"nope"})" },
        { "DeleteScreen", R"({"pid":"p1"})" },
        { "DeleteScreen", R"({"stid":"p1","sid":"s1"})" },
        { "CreateScreenV3", R"({"stid":"p1"})" },
    };
    auto sink = RecordingLogSink::install();
    for (const auto& [name, params] : cases)
        push(name, params,
            R"({"_id":"s9","name":"New","latestVersion":{"_id":"v","snapshot":{"_id":"n","width":1,"height":1}}})");
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(sink->texts().isEmpty());
    // The fixture project holds three screens, so no create or delete took effect.
    EXPECT_EQ(project->screensByIdentifier()->size(), 3u);
}

TEST_F(ScreenEvents, DeletingAVariantRemovesTheScreenFirstThenItsMembership)
{
    // s2 belongs to a variant group. The screen list change must be posted first and tagged as
    // coming from push, with the group's screens change appearing later among the changes.
    push("DeleteScreen", R"({"pid":"p1","sid":"s2"})");
    EXPECT_FALSE(project->screensByIdentifier()->contains(Quendle::Identifier("s2")));
    const auto result = changes();
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.front(), "ProjectScreensDidChangeNotification 0");
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()), ChangeSource::push);
    EXPECT_NE(std::find(result.begin(), result.end(), "VariantGroupDidChangeNotification screens"),
        result.end());
    // One member left: the group is dissolved.
    EXPECT_TRUE(!project->variantGroups() || project->variantGroups()->empty());
}

TEST_F(ScreenEvents, CreateJoinsAnExistingVariantGroupOrAddsTheDecodedOne)
{
    const std::string body
        = R"({"_id":"s9","name":"Cart blue","latestVersion":{"_id":"v","snapshot":{"_id":"n","width":1,"height":1}},
        "variantGroup":{"_id":"VG","name":"Cart","screens":[{"id":"s9","variantName":"Blue"}]}})";
    struct Case
    {
        std::string group;
        std::size_t groups;
        std::size_t membersOfFirst;
    };
    for (const Case& testCase : { Case { "vg1", 1, 3 }, Case { "vg7", 2, 2 } }) {
        SetUp();
        std::string withGroup = body;
        // Only the group's _id contains the uppercase "VG" (find is case-sensitive), so it alone
        // is replaced by the case's group identifier.
        withGroup.replace(withGroup.find("VG"), 2, testCase.group);
        push("CreateScreenV3",
            R"({"pid":"p1","requestId":"r1","index":4,"variantGroupIndex":2,"vgid":")"
                + testCase.group + R"("})",
            withGroup);
        // With vg1, which is loaded, the new screen joins it: one group with three members. With
        // vg7, which is unknown, the decoded group is added as a second group, and the first keeps
        // its two members.
        const auto created = screen("s9");
        // requestId and index from the params are kept on the created screen as its request
        // properties.
        ASSERT_TRUE(created->requestProperties());
        EXPECT_EQ(created->requestProperties()->identifier, "r1");
        EXPECT_EQ(created->requestProperties()->index, 4);
        ASSERT_EQ(project->variantGroups()->size(), testCase.groups) << testCase.group;
        EXPECT_EQ(project->variantGroups()->front()->screens.size(), testCase.membersOfFirst);
        EXPECT_EQ(created->variantGroup()->identifier.rawValue, testCase.group);
    }
}

TEST_F(ScreenEvents, CreateWithoutAVariantGroupIndexLeavesTheGroupsAlone)
{
    // Without variantGroupIndex, vg1 keeps its two members even though the body lists s9 in it,
    // and only the screen list change is posted.
    push("CreateScreenV3", R"({"pid":"p1","vgid":"vg1"})",
        R"({"_id":"s9","name":"Cart blue","latestVersion":{"_id":"v","snapshot":{"_id":"n","width":1,"height":1}},
            "variantGroup":{"_id":"vg1","name":"Cart","screens":[{"id":"s9","variantName":"Blue"}]}})");
    EXPECT_TRUE(project->screensByIdentifier()->contains(Quendle::Identifier("s9")));
    EXPECT_EQ(project->variantGroups()->front()->screens.size(), 2u);
    EXPECT_EQ(changes(), std::vector<std::string> { "ProjectScreensDidChangeNotification 0" });
}

} // namespace
} // namespace Moxary::Testing
