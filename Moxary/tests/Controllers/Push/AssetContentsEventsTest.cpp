/*
 * Tests the push events that change asset contents and split images on screen and component
 * versions, using the ScreenFlowPushTest fixture's push, screen, recorder and changes helpers.
 * contentFormats turns the first asset of a version into "identifier:format" strings, so each test
 * can compare a whole list of contents in one expectation. The table-driven test calls SetUp again
 * and clears the recorder for each case, so every case starts from the same loaded screen and
 * counts only its own notifications.
 */
#include "ScreenFlowPushTestSupport.h"

#include <Quendle/Asset.h>
#include <Quendle/AssetContent.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/Version.h>

namespace Moxary::Testing {
namespace {

using AssetContentsEvents = ScreenFlowPushTest;

// Reads only the front asset of the version's snapshot, and expects the snapshot and asset list to
// be present. A missing identifier prints as "-" and a missing format as png, so a pdf content
// without identifier gives "-:pdf".
std::vector<std::string> contentFormats(const Quendle::Version& version)
{
    std::vector<std::string> result;
    for (const auto& content : version.snapshot()->assets()->front()->contents())
        result.push_back(content->identifier.value_or(Quendle::Identifier("-")).rawValue + ":"
            + std::string(
                Quendle::enumToText(content->format.value_or(Quendle::AssetContent::Format::png))));
    return result;
}

TEST_F(AssetContentsEvents, NewContentsReplaceTheirNamesakesOnTheListedAndTheLatestVersion)
{
    // assets is the raw JSON array for the event body, formats is the list expected on both
    // version objects afterwards, and notifications is how many posts the recorder should hold.
    struct Case
    {
        std::string assets;
        std::vector<std::string> formats;
        std::size_t notifications;
    };
    // The unchanged cases show the starting contents as ac1:png, ac2:svg, -:pdf. Two
    // notifications, one for each version object, are expected whenever anything changes.
    const Case cases[] = {
        // The listed version and the separate latest-version object each take the contents.
        { R"([{"_id":"a1","contents":[{"_id":"ac2","format":"pdf"}]}])",
            { "ac1:png", "ac2:pdf", "-:pdf" }, 2 },
        // Without an identifier a content replaces the one without identifier; unknown ones drop.
        { R"([{"_id":"a1","contents":[{"format":"jpg"},{"_id":"zz","format":"webp"}]}])",
            { "ac1:png", "ac2:svg", "-:jpg" }, 2 },
        // The last of two namesakes wins.
        { R"([{"_id":"a1","contents":[{"_id":"ac1","format":"jpg"},{"_id":"ac1","format":"webp"}]}])",
            { "ac1:webp", "ac2:svg", "-:pdf" }, 2 },
        { R"([{"_id":"a1","contents":[]}])", { "ac1:png", "ac2:svg", "-:pdf" }, 0 },
        { R"([{"_id":"a1"},{"_id":"nope","contents":[{"_id":"ac1"}]}])",
            { "ac1:png", "ac2:svg", "-:pdf" }, 0 },
    };
    for (const auto& testCase : cases) {
        // Reloads the model so that one case's replacements do not carry into the next.
        SetUp();
        // The recorder outlives SetUp, so without this the counts would add up across cases.
        recorder.posted.clear();
        push("ProcessScreenVersionAssetContents", R"({"pid":"p1","sid":"s1","vid":"v2"})",
            R"({"assets":)" + testCase.assets + "}");
        EXPECT_EQ(contentFormats(*screen("s1")->versions()->front()), testCase.formats)
            << testCase.assets;
        // The latest version is held as a separate object and must end with the same list as the
        // listed version.
        EXPECT_EQ(contentFormats(*screen("s1")->latestVersion()), testCase.formats)
            << testCase.assets;
        EXPECT_EQ(recorder.posted.size(), testCase.notifications) << testCase.assets;
    }
}

// An event for version "old" changes nothing; only the event for cv2 fills the component's latest
// version and posts one asset change.
TEST_F(AssetContentsEvents, ComponentEventsReachOnlyTheLatestVersion)
{
    const auto component = project->componentSections()->front()->components()->front();
    push("ProcessProjectComponentVersionAssetContents", R"({"pid":"p1","coid":"co1","vid":"old"})",
        R"({"assets":[{"_id":"ca1","contents":[{"_id":"cc1","format":"pdf"}]}]})");
    EXPECT_TRUE(changes().empty());
    push("ProcessStyleguideComponentVersionAssetContents",
        R"({"pid":"p1","coid":"co1","vid":"cv2"})",
        R"({"assets":[{"_id":"ca1","contents":[{"_id":"cc1","format":"pdf"}]}]})");
    EXPECT_EQ(contentFormats(*component->latestVersion()), std::vector<std::string> { "cc1:pdf" });
    EXPECT_EQ(changes(), std::vector<std::string> { "AssetDidChangeNotification 0" });
}

// Three pushes: v1 is a listed version of s1 and posts one snapshot change; v9 is s2's latest
// version and is told about twice; an empty body tiles nothing and posts nothing.
TEST_F(AssetContentsEvents, ASplitImageTilesTheListedVersionOrElseTheLatestOne)
{
    const std::string tiling
        = R"({"tileInfo":{"status":"ready","snapshotWidth":10,"snapshotHeight":10,"width":5,"height":5,"urls":[]}})";
    push("ProcessSplitScreenVersionImage", R"({"pid":"p1","sid":"s1","vid":"v1"})", tiling);
    EXPECT_TRUE(screen("s1")->versions()->back()->snapshot()->tilingInfo);
    EXPECT_EQ(changes(), std::vector<std::string> { "VersionDidChangeNotification snapshot" });

    // Clears the first push's notification so that the count below covers only the second push.
    recorder.posted.clear();
    push("ProcessSplitScreenVersionImage", R"({"pid":"p1","sid":"s2","vid":"v9"})", tiling);
    EXPECT_TRUE(screen("s2")->latestVersion()->snapshot()->tilingInfo);
    // The version is the latest one too: told twice, as both.
    EXPECT_EQ(changes().size(), 2u);

    recorder.posted.clear();
    push("ProcessSplitScreenVersionImage", R"({"pid":"p1","sid":"s3","vid":"v8"})", "{}");
    EXPECT_TRUE(changes().empty());
}

} // namespace
} // namespace Moxary::Testing
