/*
 * Tests decoding of screens together with their annotations, dots and variant group. Each case
 * goes through decodeScreen, which builds a base screen and appends an extra fragment, so every
 * fragment must start with a comma. The checks cover four things: absent, null and empty note
 * lists; notes pointing back to their screen after decoding and after in-place changes; a
 * malformed child failing the whole screen; and children being left out of the encoded screen. The
 * VariantGroup test also decodes groups on their own, with and without the import flag.
 */
#include <Quendle/Annotation.h>
#include <Quendle/DecodingError.h>
#include <Quendle/Dot.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <gtest/gtest.h>

#include <string>

using namespace Quendle;

namespace {

constexpr const char* dates
    = R"("created":"2023-04-05T06:07:08.009Z","updated":"2023-04-06T06:07:08.009Z")";

std::string annotationJson(const std::string& identifier)
{
    // Builds a complete annotation object with the shared timestamps spliced in after its text.
    // The identifier is inserted unescaped, so it must not contain quotes.
    return R"({"_id":")" + identifier + R"(","type":"k","text":"",)" + dates
        + R"(,"x":5,"y":6,"creator":{"_id":"u1"}})";
}

std::string dotJson(const std::string& identifier)
{
    return R"({"_id":")" + identifier + R"(","name":"Pin","x":1,"y":2,)"
        + R"("color":{"r":1,"g":2,"b":3,"a":1},"comments":[]})";
}

std::string screenJson(const std::string& extra)
{
    // The extra text lands after the latestVersion object and before the closing brace. For
    // example, an extra of ,"dots":[] makes the text end in "height":20}},"dots":[]}. An empty
    // extra leaves only the base screen.
    return R"({"_id":"s1","name":"Home","latestVersion":{"_id":"v1","snapshot":{"_id":"sn","width":10,"height":20}})"
        + extra + "}";
}

std::shared_ptr<Screen> decodeScreen(const std::string& extra)
{
    return decodeJson<std::shared_ptr<Screen>>(screenJson(extra));
}

DecoderOptions importOptions()
{
    DecoderOptions options;
    // With this flag set, a variant group may come without "_id" and is given a local identifier,
    // as the VariantGroup test checks.
    options.userInfo["fromImportSource"] = true;
    return options;
}

} // namespace

TEST(Screen, NotesStayAbsentNullOrEmptyAndPointBackAfterDecoding)
{
    // A null annotations value and a missing dots key both decode to absent. Explicit empty
    // arrays, below, decode to present but empty lists.
    const auto bare = decodeScreen(R"(,"annotations":null)");
    EXPECT_FALSE(bare->annotations());
    EXPECT_FALSE(bare->dots());
    EXPECT_EQ(bare->variantGroup(), nullptr);
    const auto empty = decodeScreen(R"(,"annotations":[],"dots":[])");
    ASSERT_TRUE(empty->annotations());
    EXPECT_TRUE(empty->annotations()->empty());
    ASSERT_TRUE(empty->dots());

    const auto screen = decodeScreen(",\"annotations\":[" + annotationJson("a1") + ","
        + annotationJson("a2") + "],\"dots\":[" + dotJson("d1") + "],"
        + R"("variantGroup":{"_id":"g1","name":"Sizes","screens":[{"id":"s1","variantName":"S"}]})");
    ASSERT_EQ(screen->annotations()->size(), 2u);
    for (const auto& annotation : *screen->annotations())
        EXPECT_EQ(annotation->screen(), screen);
    EXPECT_EQ(screen->dots()->front()->screen(), screen);
    ASSERT_TRUE(screen->variantGroup());
    EXPECT_EQ(screen->variantGroup()->screens.front()->variantName, "S");
    EXPECT_FALSE(screen->connectedFlowIdentifiers());
    EXPECT_EQ(screen->pathComponent(), "screens/s1");

    // Notes and the group travel through their own requests.
    const std::string encoded = encodeJson(screen);
    // Each key is searched for anywhere in the whole encoded text, so the word must not appear
    // even inside another value.
    for (const char* key : { "annotations", "dots", "variantGroup" })
        EXPECT_EQ(encoded.find(key), std::string::npos) << key;
}

TEST(Screen, AssigningOrChangingNotesInPlacePointsThemBack)
{
    const auto screen = decodeScreen(",\"dots\":[" + dotJson("d1") + "]");
    const auto other = decodeScreen(",\"dots\":[" + dotJson("d2") + "]");
    const auto moved = other->dots()->front();
    // The closure edits the list in place. Afterwards the screen points every dot back to itself,
    // including the dot taken from another screen.
    screen->modifyDots([&](auto& dots) { dots->push_back(moved); });
    EXPECT_EQ(moved->screen(), screen);
    EXPECT_EQ(screen->dots()->front()->screen(), screen);

    const auto annotated = decodeScreen(",\"annotations\":[" + annotationJson("a1") + "]");
    const auto annotation = annotated->annotations()->front();
    screen->setAnnotations(std::vector { annotation });
    EXPECT_EQ(annotation->screen(), screen);
}

TEST(Screen, AFailingNoteOrGroupFailsTheScreen)
{
    // In order, the cases are: annotations given as an object rather than an array, a dot missing
    // its other required keys, a group without a name, and a group member without variantName.
    // Each one fails the whole screen.
    for (const std::string extra : {
             R"(,"annotations":{})",
             R"(,"dots":[{"_id":"d1"}])",
             R"(,"variantGroup":{"_id":"g1"})",
             R"(,"variantGroup":{"_id":"g1","name":"G","screens":[{"id":"s1"}]})",
         })
        EXPECT_THROW(decodeScreen(extra), DecodingError) << extra;
}

TEST(Screen, VersionsPathNeedsItsBarrel)
{
    // Decoded on its own, the screen is attached to no barrel, so versionsPath has no project to
    // build on and throws.
    const auto screen = decodeScreen({});
    try {
        (void)screen->versionsPath();
        FAIL() << "a screen without a barrel gave a path";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Locating project for screen failed.");
    }
}

TEST(VariantGroup, MembersAreRequiredOnlyWhenGivenAndImportsGetALocalIdentifier)
{
    const auto group = decodeJson<std::shared_ptr<VariantGroup>>(R"({"_id":"g1","name":"G"})");
    EXPECT_EQ(group->identifier, Identifier("g1"));
    EXPECT_TRUE(group->screens.empty());

    const auto imported = decodeJson<std::shared_ptr<VariantGroup>>(
        R"({"name":"G","screens":[{"id":"s1","variantName":"Dark"}]})", importOptions());
    EXPECT_TRUE(imported->identifier.isLocal());
    EXPECT_TRUE(imported->identifier.rawValue.starts_with("MACOS-"));
    ASSERT_EQ(imported->screens.size(), 1u);
    EXPECT_EQ(imported->screens.front()->identifier, Identifier("s1"));

    // Without the import flag, "_id" is required. Members still need variantName, and screens,
    // when given, must be an array.
    for (const char* json : {
             R"({"name":"G"})",
             R"({"_id":"g1"})",
             R"({"_id":"g1","name":"G","screens":[{"id":"s1"}]})",
             R"({"_id":"g1","name":"G","screens":{}})",
         })
        EXPECT_THROW(decodeJson<std::shared_ptr<VariantGroup>>(json), DecodingError) << json;
}
