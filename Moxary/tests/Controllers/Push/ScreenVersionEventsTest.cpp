/*
 * Pushes screen version events at the fixture project, where screen s1 has its version list loaded
 * with v2 as its latest version and s2 does not. The tests cover creating versions, deleting them,
 * editing commit messages and colours, and updating the latest version. Each compares the screen's
 * state and the recorded change summaries with what that event should do.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/Version.h>

namespace Moxary::Testing {
namespace {

using ScreenVersionEvents = ScreenFlowPushTest;

// The smallest version body the decoder accepts in these tests; it is reused as the created or
// latest version.
const std::string newVersion = R"({"_id":"v3","snapshot":{"_id":"sn3","width":1,"height":1}})";

TEST_F(ScreenVersionEvents, CreatePutsTheVersionFirstOnlyWhereTheListIsLoaded)
{
    // s1's list is loaded, so the new version becomes latest, raises the count and is inserted at
    // index 0. For s2 below, only latestVersion and the changed name are announced, and no list is
    // created.
    push("CreateScreenVersionV2", R"({"pid":"p1","sid":"s1"})",
        R"({"latestVersion":)" + newVersion + R"(,"name":"Home","sourceId":"src"})");
    const auto home = screen("s1");
    EXPECT_EQ(home->latestVersion()->identifier().rawValue, "v3");
    EXPECT_EQ(home->versions()->front()->identifier().rawValue, "v3");
    EXPECT_EQ(home->sourceIdentifier(), Quendle::Identifier("src"));
    EXPECT_EQ(changes(),
        (std::vector<std::string> { "ScreenDidChangeNotification latestVersion",
            "ScreenDidChangeNotification versionCount",
            "ScreenVersionsDidChangeNotification 1 @0" }));

    // No SetUp here, so s1 keeps v3; clearing makes the summary cover the second push alone.
    recorder.posted.clear();
    push("CreateScreenVersionV2", R"({"pid":"p1","sid":"s2"})",
        R"({"latestVersion":)" + newVersion + R"(,"name":"Basket"})");
    EXPECT_EQ(screen("s2")->name(), "Basket");
    EXPECT_FALSE(screen("s2")->versions());
    EXPECT_EQ(changes(),
        (std::vector<std::string> {
            "ScreenDidChangeNotification latestVersion", "ScreenDidChangeNotification name" }));
}

TEST_F(ScreenVersionEvents, ACreateWithoutItsRequiredKeysIsDroppedWithOneLogLine)
{
    auto sink = RecordingLogSink::install();
    // The body lacks name, which the other creates carry (sourceId is optional, as the s2 create
    // shows). The event is dropped with exactly one log line and no change.
    push("CreateScreenVersionV2", R"({"pid":"p1","sid":"s1"})",
        R"({"latestVersion":)" + newVersion + "}");
    EXPECT_EQ(sink->texts().size(), 1);
    EXPECT_TRUE(changes().empty());
}

TEST_F(ScreenVersionEvents, DeleteAndCommitChangesActOnTheNamedListedVersion)
{
    struct Case
    {
        std::string name;
        std::string params;
        std::string body;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        { "DeleteScreenVersion", R"({"pid":"p1","sid":"s1","vid":"v2"})", "null",
            { "ScreenDidChangeNotification latestVersion",
                "ScreenDidChangeNotification versionCount",
                "ScreenVersionsDidChangeNotification 2 @0" } },
        { "DeleteScreenVersion", R"({"pid":"p1","sid":"s1"})", "null", {} },
        { "DeleteScreenVersion", R"({"pid":"p1","sid":"s2","vid":"v2"})", "null", {} },
        { "UpdateScreenVersionCommitMessage", R"({"pid":"p1","sid":"s1","vid":"v1"})",
            R"({"message":"Fixed"})", { "VersionDidChangeNotification commit?.message" } },
        // Clearing a message a commitless version does not have changes nothing.
        { "UpdateScreenVersionCommitMessage", R"({"pid":"p1","sid":"s1","vid":"v1"})", "{}", {} },
        { "UpdateScreenVersionCommitColor", R"({"pid":"p1","sid":"s1","vid":"v2"})",
            R"({"color":{"r":0,"g":1,"b":0,"a":1}})",
            { "VersionDidChangeNotification commit?.color" } },
    };
    for (const auto& testCase : cases) {
        SetUp();
        recorder.posted.clear();
        push(testCase.name, testCase.params, testCase.body);
        EXPECT_EQ(changes(), testCase.changes) << testCase.name << testCase.params;
    }
    // SetUp reloads the fixture for every case, so this sees only the last case: the colour pushed
    // to v2, which is first in s1's list.
    EXPECT_EQ(screen("s1")->versions()->front()->commit()->color->green(), 1.0);
}

TEST_F(ScreenVersionEvents, LatestVersionIsTakenOnlyWhileTheListIsNotLoaded)
{
    // s1's list is loaded, so the pushed latest version is ignored and v2 stays. s2's list is not
    // loaded, so v3 is taken and announced.
    push("UpdateScreenLatestVersion", R"({"pid":"p1","sid":"s1"})", newVersion);
    EXPECT_EQ(screen("s1")->latestVersion()->identifier().rawValue, "v2");
    EXPECT_TRUE(changes().empty());
    push("UpdateScreenLatestVersion", R"({"pid":"p1","sid":"s2"})", newVersion);
    EXPECT_EQ(screen("s2")->latestVersion()->identifier().rawValue, "v3");
    EXPECT_EQ(changes(), std::vector<std::string> { "ScreenDidChangeNotification latestVersion" });
}

} // namespace
} // namespace Moxary::Testing
