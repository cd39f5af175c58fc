/*
 * Checks that pushed style events change the project barrel loaded in `SetUp` and post the
 * expected change notifications. The barrel holds three colours, three text styles and one spacing
 * section of three tokens. `pushToProject` wraps each event's params and body in the envelope for
 * project p1. `colors` and `textStyles` read the lists back as identifiers in list order, and
 * `NotificationRecorder` instances collect the posted changes as strings that the tests compare.
 */
#include "ComponentPushTesting.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>

#include <Quendle/Color.h>

namespace Moxary {
namespace {

using namespace Testing::ComponentPush;

// Builds a colour object in which only red varies; green and blue are 0 and alpha is 1. For
// example, `colorJson("c1", "Red", 255)` gives
// {"_id":"c1","name":"Red","r":255,"g":0,"b":0,"a":1}.
std::string colorJson(const std::string& identifier, const std::string& name, int red)
{
    return R"({"_id":")" + identifier + R"(","name":")" + name + R"(","r":)" + std::to_string(red)
        + R"(,"g":0,"b":0,"a":1})";
}

// Builds a text style whose font face is Inter and whose colour is fixed, so styles built with the
// same name and size differ only in identifier.
std::string textStyleJson(const std::string& identifier, const std::string& name, int size)
{
    return R"({"_id":")" + identifier + R"(","name":")" + name + R"(","fontFace":"Inter","fontSize":)"
        + std::to_string(size) + R"(,"color":{"r":1,"g":2,"b":3,"a":1}})";
}

// The token's name is its identifier. `std::to_string` of a double prints six decimals, so 8
// becomes 8.000000, which is still a JSON number.
std::string tokenJson(const std::string& identifier, double value)
{
    return R"({"_id":")" + identifier + R"(","token":")" + identifier + R"(","value":)" + std::to_string(value)
        + R"(,"color":{"r":1,"g":2,"b":3,"a":1}})";
}

class StyleEvents : public Testing::ComponentPush::ComponentPushFixture
{
protected:
    // The spacing section's base token is k8. k4 and k4b carry the same value, so only their
    // identifiers tell them apart. Tests that loop call this again to reload a fresh barrel for
    // each case.
    void SetUp() override
    {
        // c1 and c2 carry equal values: only their identifiers tell them apart. So do t1 and t2.
        load(barrelJson("p1",
            R"("colors":[)" + colorJson("c1", "Red", 255) + "," + colorJson("c2", "Red", 255) + ","
                + colorJson("c3", "Dark", 10) + R"(],"textStyles":[)" + textStyleJson("t1", "Body", 12) + ","
                + textStyleJson("t2", "Body", 12) + "," + textStyleJson("t3", "Title", 24)
                + R"(],"spacingSections":[{"_id":"ss","name":"S","description":"","baseTokenId":"k8","spacingTokens":[)"
                + tokenJson("k8", 8) + "," + tokenJson("k4", 4) + "," + tokenJson("k4b", 4) + "]}]"));
    }

    // An empty `params` sends only pid. For example, `("DeleteProjectColor", "\"cid\":\"c2\"",
    // "{}")` sends {"params":{"pid":"p1","cid":"c2"},"body":{}}.
    void pushToProject(const std::string& name, const std::string& params, const std::string& body)
    {
        push(name, R"({"params":{"pid":"p1")" + (params.empty() ? std::string() : "," + params)
                + R"(},"body":)" + body + "}");
    }

    // Identifiers in the project's current colour order, which is what the ordering assertions
    // compare.
    std::vector<std::string> colors() const
    {
        std::vector<std::string> result;
        for (const auto& color : *project->colors)
            result.push_back(color->identifier().rawValue);
        return result;
    }

    // Same as `colors`, for the text style list.
    std::vector<std::string> textStyles() const
    {
        std::vector<std::string> result;
        for (const auto& style : *project->textStyles)
            result.push_back(style->identifier().rawValue);
        return result;
    }
};

TEST_F(StyleEvents, DeleteAndReorderActOnTheColourTheEventNames)
{
    Testing::NotificationRecorder recorder(center, { BarrelNotification::colorsDidChange });
    // c1 and c2 are equal in every field but the identifier, so keeping c1 shows the event's cid
    // is what picks the colour.
    pushToProject("DeleteProjectColor", R"("cid":"c2")", "{}");
    EXPECT_EQ(colors(), (std::vector<std::string> { "c1", "c3" }));
    pushToProject("CreateProjectColor", "", colorJson("c2", "Red", 255));
    // A second create with an identifier already present adds nothing: the list stays at three
    // entries.
    pushToProject("CreateProjectColor", "", colorJson("c2", "Echo", 1));
    EXPECT_EQ(colors(), (std::vector<std::string> { "c1", "c3", "c2" }));

    // Starting from c1, c3, c2, the first entry alone yields the expected c2, c1, c3. The repeated
    // c2, the index 40 past the end and the unknown zz leave that order as it is.
    pushToProject("UpdateProjectColorsOrder", "",
        R"({"colors":[{"_id":"c2","to":0},{"_id":"c2","to":2},{"_id":"c3","to":40},{"_id":"zz","to":0}]})");
    EXPECT_EQ(colors(), (std::vector<std::string> { "c2", "c1", "c3" }));
    // Four changes in all: one each for the delete, the first create and the reorder steps. The
    // duplicate create posts nothing.
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelColorsDidChangeNotification 2 @1", "BarrelColorsDidChangeNotification 1 @2",
            "BarrelColorsDidChangeNotification 1 @0", "BarrelColorsDidChangeNotification 1 @2" }));
}

TEST_F(StyleEvents, ColourUpdateKeepsWhatTheBodyLeavesOut)
{
    // The body's _id of "other" does not rename the colour; the cid param picks c3, which is the
    // last colour.
    pushToProject("UpdateStyleguideColor", R"("cid":"c3")", R"({"_id":"other","name":"Ink"})");
    const auto& color = project->colors->back();
    EXPECT_EQ(color->identifier().rawValue, "c3");
    EXPECT_EQ(color->name(), "Ink");
    // Red stays at its loaded value of 10 because the body carries no r.
    EXPECT_EQ(color->red(), 10);
}

TEST_F(StyleEvents, TextStyleDeleteRemovesTheNamedStyle)
{
    Testing::NotificationRecorder recorder(center, { BarrelNotification::textStylesDidChange });
    // Deleting t2 twice, once with the batch flag, posts a single change, so only one of the two
    // pushes counts as a change.
    pushToProject("DeleteProjectTextStyle", R"("tsid":"t2","unorderedBatch":true)", "{}");
    pushToProject("DeleteProjectTextStyle", R"("tsid":"t2")", "{}");
    EXPECT_EQ(textStyles(), (std::vector<std::string> { "t1", "t3" }));
    EXPECT_EQ(recorder.changes(), std::vector<std::string> { "BarrelTextStylesDidChangeNotification 2 @1" });
}

TEST_F(StyleEvents, TextStyleUpdateRenamesAndRecoloursOnlyWhatTheBodyCarries)
{
    // `keepsColor` means the style still holds the same colour object. `clearsColor` means the
    // colour became null. `changes` lists the notifications the update must post.
    struct Case
    {
        const char* body;
        const char* name;
        bool keepsColor;
        bool clearsColor;
        std::vector<std::string> changes;
    };
    // Resending the current name Body posts no name change, a null colour clears the colour, and
    // an empty body changes nothing and posts nothing.
    const Case cases[] = {
        { R"({"name":"Lead"})", "Lead", true, false, { "BarrelTextStyleDidChangeNotification name" } },
        { R"({"name":"Body","color":null})", "Body", false, true, { "BarrelTextStyleDidChangeNotification color" } },
        { R"({"name":"Caption","color":{"r":9,"g":9,"b":9,"a":1}})", "Caption", false, false,
            { "BarrelTextStyleDidChangeNotification name", "BarrelTextStyleDidChangeNotification color" } },
        { R"({})", "Body", true, false, {} },
    };
    Testing::NotificationRecorder recorder(center, { barrelTextStyleDidChangeNotification });
    for (const auto& testCase : cases) {
        // Reloads the barrel so each case starts from t1 as loaded. The recorder is cleared next
        // because it outlives the reload.
        SetUp();
        recorder.posted.clear();
        // t1 is first in the loaded list. The style and its colour are read after the reload so
        // they refer to the fresh objects.
        const auto style = project->textStyles->front();
        const auto color = style->color();
        pushToProject("UpdateProjectTextStyle", R"("tsid":"t1")", testCase.body);
        EXPECT_EQ(style->name(), testCase.name) << testCase.body;
        // Compares pointers, so a body that carries a colour, even one with equal values, counts
        // as not keeping it.
        EXPECT_EQ(style->color() == color, testCase.keepsColor) << testCase.body;
        EXPECT_EQ(style->color() == nullptr, testCase.clearsColor) << testCase.body;
        EXPECT_EQ(recorder.changes(), testCase.changes) << testCase.body;
    }
}

TEST_F(StyleEvents, MovedToAStyleguideEmptiesTheLists)
{
    Testing::NotificationRecorder recorder(
        center, { BarrelNotification::colorsDidChange, BarrelNotification::textStylesDidChange });
    // The third push has no tstid, yet it still empties the text styles and posts a change, as the
    // third expected entry shows.
    pushToProject("UpdateProjectColorsStyleguide", R"("tstid":"sg1")", "{}");
    pushToProject("UpdateProjectTextStylesStyleguide", R"("tstid":"sg1")", "{}");
    pushToProject("UpdateProjectTextStylesStyleguide", "", "{}");
    EXPECT_TRUE(project->colors->empty());
    EXPECT_TRUE(project->textStyles->empty());
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "BarrelColorsDidChangeNotification 0", "BarrelTextStylesDidChangeNotification 0",
            "BarrelTextStylesDidChangeNotification 0" }));
}

TEST_F(StyleEvents, SpacingTokensAreCreatedOnceRemovedAndUpdatedInTheirSection)
{
    const auto& section = project->spacingSections()->front();
    // Recreating k8 with value 80 is ignored, k2 is added, and the token aimed at section "other"
    // lands nowhere. That leaves k8, k4, k4b and k2, four tokens.
    pushToProject("CreateProjectSpacingToken", R"("ssid":"ss")", tokenJson("k8", 80));
    pushToProject("CreateProjectSpacingToken", R"("ssid":"ss")", tokenJson("k2", 2));
    pushToProject("CreateProjectSpacingToken", R"("ssid":"other")", tokenJson("k3", 3));
    ASSERT_EQ(section->tokens().size(), 4u);
    // Deleting the base token k8 makes k2, the token created last, the new base.
    pushToProject("DeleteProjectSpacingToken", R"("ssid":"ss","sptid":"k8")", "{}");
    EXPECT_EQ(section->baseTokenIdentifier(), Quendle::Identifier("k2"));
    // The name is taken, but the value arrives as the string "5" and is not, so k4, now first,
    // keeps 4.
    pushToProject("UpdateProjectSpacingToken", R"("ssid":"ss","sptid":"k4")", R"({"token":"Small","value":"5"})");
    EXPECT_EQ(section->tokens().front()->name(), "Small");
    EXPECT_EQ(section->tokens().front()->value(), 4);
}

TEST_F(StyleEvents, SpacingSectionsAreCreatedOnceRemovedAndUpdated)
{
    const std::string section = R"({"_id":"s2","name":"Gaps","description":"","spacingTokens":[)" + tokenJson("g1", 1)
        + "]}";
    // Pushing the same section twice adds it only once, so there are two sections: ss and s2.
    pushToProject("CreateProjectSpacingSection", "", section);
    pushToProject("CreateProjectSpacingSection", "", section);
    ASSERT_EQ(project->spacingSections()->size(), 2u);
    // An empty spacingTokens list in the update keeps the section's three tokens, while name and
    // base token change.
    pushToProject("UpdateProjectSpacingSection", R"("ssid":"ss")",
        R"({"name":"Space","baseTokenId":"k4","spacingTokens":[]})");
    const auto& first = project->spacingSections()->front();
    EXPECT_EQ(first->name(), "Space");
    EXPECT_EQ(first->baseTokenIdentifier(), Quendle::Identifier("k4"));
    EXPECT_EQ(first->tokens().size(), 3u);
    // Deleting an unknown section changes nothing. Deleting ss leaves only s2.
    pushToProject("DeleteProjectSpacingSection", R"("ssid":"zz")", "{}");
    pushToProject("DeleteProjectSpacingSection", R"("ssid":"ss")", "{}");
    ASSERT_EQ(project->spacingSections()->size(), 1u);
    EXPECT_EQ(project->spacingSections()->front()->identifier().rawValue, "s2");
}

TEST_F(StyleEvents, WrongTypesFailTheEventWithOneLogLine)
{
    // Each event has one field of the wrong type or missing. The reorder entry has no "to", red is
    // a string, the token has no value, and unorderedBatch is a string.
    const char* cases[][2] = {
        { "UpdateProjectColorsOrder", R"({"params":{"pid":"p1"},"body":{"colors":[{"_id":"c1"}]}})" },
        { "UpdateProjectColor", R"({"params":{"pid":"p1","cid":"c1"},"body":{"r":"red"}})" },
        { "CreateProjectSpacingToken", R"({"params":{"pid":"p1","ssid":"ss"},"body":{"_id":"k","token":"k","color":{"r":1,"g":1,"b":1,"a":1}}})" },
        { "DeleteProjectTextStyle", R"({"params":{"pid":"p1","tsid":"t1","unorderedBatch":"no"},"body":{}})" },
    };
    for (const auto& [name, data] : cases) {
        // A fresh sink for each event, so each count covers that event alone.
        auto sink = Testing::RecordingLogSink::install();
        push(name, data);
        EXPECT_EQ(sink->texts().size(), 1u) << data;
    }
    // None of the failed events touched the lists.
    EXPECT_EQ(colors(), (std::vector<std::string> { "c1", "c2", "c3" }));
    EXPECT_EQ(textStyles(), (std::vector<std::string> { "t1", "t2", "t3" }));
    EXPECT_EQ(project->spacingSections()->front()->tokens().size(), 3u);
}

} // namespace
} // namespace Moxary
