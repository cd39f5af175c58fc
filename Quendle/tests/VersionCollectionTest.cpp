/*
 * Tests the behaviour VersionCollection shares across its subclasses through a minimal Item
 * subclass. It covers decoding the common fields and versions, pointing every version back at its
 * collection, and giving imports local identifiers. It also covers choosing encoded keys from
 * encoder flags and building a versions path through a barrel. The barrel link does not own the
 * project, so once the project is reset, versionsPath throws DetachedObjectError instead of
 * returning a path.
 */
#include <Quendle/DetachedObjectError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Project.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// The smallest concrete collection: the shared behaviour without a screen's or component's own.
class Item : public VersionCollection
{
public:
    // decodeFields fills the shared fields into an object the subclass has already created, so the
    // subclass chooses its own type and the base class reads into it.
    static std::shared_ptr<Item> decode(const Decoder& decoder)
    {
        auto item = std::make_shared<Item>();
        item->decodeFields(decoder);
        return item;
    }

    // The path piece is built from the identifier alone and needs no barrel, unlike versionsPath.
    std::string pathComponent() const override { return "items/" + identifier().rawValue; }
    std::string versionsPath() const override
    {
        // requireBarrel throws DetachedObjectError with this message when no barrel is set or the
        // barrel has been released.
        const auto barrel = requireBarrel("Locating project for item failed.");
        // For project p1 and item i1 this gives projects/p1/items/i1/versions.
        return "projects/" + barrel->identifier.rawValue + "/" + pathComponent() + "/versions";
    }
};

constexpr const char* snapshotJson = R"({"_id":"sn","width":10,"height":20})";
// A version holding snapshotJson encodes without any _id and with empty componentIds and
// componentNames lists added.
constexpr const char* encodedVersion
    = R"({"snapshot":{"width":10,"height":20,"componentIds":[],"componentNames":[]}})";

std::string versionJson(const std::string& identifier)
{
    return R"({"_id":")" + identifier + R"(","snapshot":)" + snapshotJson + "}";
}

// extraKeys is spliced in before the closing brace, so it must start with a comma, as in
// ,"index":4.
std::string itemJson(const std::string& extraKeys = {})
{
    return R"({"_id":"i1","name":"Home","latestVersion":)" + versionJson("v9") + extraKeys + "}";
}

std::shared_ptr<Item> decodeItem(const std::string& json, DecoderOptions options = {})
{
    return decodeJson<std::shared_ptr<Item>>(json, options);
}

TEST(VersionCollection, DecodesAndWiresEveryVersionBack)
{
    const auto item = decodeItem(itemJson(R"(,"sourceId":"S1","tags":["t1","t2"],"nodeId":"n1",)"
                                          R"("index":4,"versions":[)"
        + versionJson("v1") + "," + versionJson("v2") + "]"));
    EXPECT_EQ(item->identifier(), Identifier("i1"));
    // description defaults to an empty string, and versionCount is 1 while the list holds two
    // versions, so it is not the list's length.
    EXPECT_EQ(item->description(), "");
    EXPECT_EQ(item->sourceIdentifier(), Identifier("S1"));
    EXPECT_EQ(item->tagIdentifiers(), (std::vector { Identifier("t1"), Identifier("t2") }));
    EXPECT_EQ(item->nodeIdentifier(), Identifier("n1"));
    EXPECT_EQ(item->versionCount(), 1);
    EXPECT_FALSE(item->requestProperties());
    EXPECT_FALSE(item->barrel());
    EXPECT_EQ(item->latestVersion()->collection(), item);
    ASSERT_TRUE(item->versions());
    ASSERT_EQ(item->versions()->size(), 2u);
    // The latest version and every listed version all point back to the item.
    for (const auto& version : *item->versions())
        EXPECT_EQ(version->collection(), item);

    // Null versions and description read like missing keys: versions and tags stay unset and
    // description is empty.
    const auto bare = decodeItem(itemJson(R"(,"versions":null,"description":null)"));
    EXPECT_FALSE(bare->versions());
    EXPECT_FALSE(bare->tagIdentifiers());
    EXPECT_EQ(bare->description(), "");
}

TEST(VersionCollection, FailsOnMissingRequiredKeysAndMistypedOptionalOnes)
{
    const std::string latest = R"("latestVersion":)" + versionJson("v9");
    // Missing _id, name or latestVersion fails, as do a numeric description or sourceId, a string
    // tags value and a version without its snapshot.
    for (const std::string& json : {
             R"({"name":"Home",)" + latest + "}",
             R"({"_id":"i1",)" + latest + "}",
             std::string(R"({"_id":"i1","name":"Home"})"),
             itemJson(R"(,"description":5)"),
             itemJson(R"(,"sourceId":1)"),
             itemJson(R"(,"tags":"t1")"),
             itemJson(R"(,"versions":[{"_id":"v1"}])"),
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeItem(json), DecodingError);
    }
}

TEST(VersionCollection, AnImportGetsLocalIdentifiersWhateverItsJsonSays)
{
    DecoderOptions options;
    // With fromImportSource set, the item and its latest version get local identifiers whatever
    // the JSON's _id says, and _id may be left out entirely.
    options.userInfo["fromImportSource"] = true;
    const auto item = decodeItem(itemJson(), options);
    EXPECT_TRUE(item->identifier().rawValue.starts_with("MACOS-"));
    EXPECT_TRUE(item->latestVersion()->identifier().isLocal());

    const auto withoutIdentifier = decodeItem(
        R"({"name":"Home","latestVersion":{"snapshot":{"width":1,"height":1}}})", options);
    EXPECT_TRUE(withoutIdentifier->identifier().isLocal());
}

TEST(VersionCollection, EncodesWhatEachReaderNeeds)
{
    const auto item = decodeItem(itemJson(R"(,"description":"Landing","tags":[])"));
    // The request properties supply the index 3 seen in the first two rows, and their string is
    // written in no row.
    item->setRequestProperties(VersionCollection::RequestProperties { "import-1", 3 });
    const auto local = decodeItem(itemJson(R"(,"sourceId":"MACOS-S")"));
    // Both the identifier and the sourceId are local, so even the storybook encoding, which
    // otherwise writes _id, leaves both out.
    local->setIdentifier(Identifier("MACOS-I"));

    struct Row
    {
        std::shared_ptr<Item> item;
        const char* flag;
        std::string expected;
    };
    // With no flag there is no _id, forStorybookSuggestion adds _id first, and forExtension keeps
    // only name, description and tags.
    const Row rows[] = {
        { item, nullptr,
            std::string(R"({"name":"Home","description":"Landing","tags":[],"latestVersion":)")
                + encodedVersion + R"(,"index":3})" },
        { item, "forStorybookSuggestion",
            std::string(R"({"_id":"i1","name":"Home","description":"Landing","tags":[],)")
                + R"("latestVersion":)" + encodedVersion + R"(,"index":3})" },
        { item, "forExtension", R"({"name":"Home","description":"Landing","tags":[]})" },
        { local, "forStorybookSuggestion",
            std::string(R"({"name":"Home","latestVersion":)") + encodedVersion + "}" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flag ? row.flag : "no flag");
        EncoderOptions options;
        if (row.flag)
            options.userInfo[row.flag] = true;
        EXPECT_EQ(encodeJson(*row.item, options), row.expected);
    }
}

TEST(VersionCollection, AssignedVersionsPointBackAndDroppedOnesKeepTheirPointer)
{
    const auto item = decodeItem(itemJson());
    const auto first = decodeJson<std::shared_ptr<Version>>(versionJson("v1"));
    const auto second = decodeJson<std::shared_ptr<Version>>(versionJson("v2"));
    EXPECT_FALSE(first->collection());

    // setVersions and modifyVersions both point each new version at the item, and clearing the
    // list with nullopt does not reset those pointers.
    item->setVersions(std::vector { first });
    EXPECT_EQ(first->collection(), item);
    item->modifyVersions([&](auto& versions) { versions->push_back(second); });
    EXPECT_EQ(second->collection(), item);
    item->setVersions(std::nullopt);
    EXPECT_EQ(first->collection(), item);

    // Replacing the latest version likewise leaves the previous one pointing at the item.
    const auto previous = item->latestVersion();
    const auto latest = decodeJson<std::shared_ptr<Version>>(versionJson("v3"));
    item->setLatestVersion(latest);
    EXPECT_EQ(latest->collection(), item);
    EXPECT_EQ(previous->collection(), item);
}

TEST(VersionCollection, AVersionForgetsAReleasedCollection)
{
    auto item = decodeItem(itemJson());
    const auto version = item->latestVersion();
    // The version's link does not keep the item alive, so after the last owner is released
    // collection() is null.
    item.reset();
    EXPECT_FALSE(version->collection());
}

TEST(VersionCollection, ADetachedCollectionRaisesInsteadOfStopping)
{
    const auto item = decodeItem(itemJson());
    // pathComponent works without a barrel, but versionsPath throws with the message passed to
    // requireBarrel.
    EXPECT_EQ(item->pathComponent(), "items/i1");
    try {
        (void)item->versionsPath();
        FAIL() << "a detached collection gave a path";
    } catch (const DetachedObjectError& error) {
        EXPECT_STREQ(error.what(), "Locating project for item failed.");
    }

    auto project = std::make_shared<Project>();
    project->identifier = Identifier("p1");
    // setBarrel does not extend the project's lifetime, so resetting the only owning pointer
    // detaches the item again.
    item->setBarrel(project);
    EXPECT_EQ(item->versionsPath(), "projects/p1/items/i1/versions");

    // The application drops its barrel caches while views still hold their screens.
    project.reset();
    EXPECT_THROW((void)item->versionsPath(), DetachedObjectError);
}

} // namespace
