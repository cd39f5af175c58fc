/*
 * Tests Version decoding and encoding, the back-pointers it sets on its commit and snapshot, and
 * the library's reported version. A decoded or newly made version sets itself as the owner of its
 * snapshot and commit. The setters do the same for replacements without clearing the replaced
 * child's pointer. Encoding writes only commit and snapshot, and a commit's encoding leaves out
 * its author's session token.
 */
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

TEST(QuendleVersion, IsTheVersionTheBuildSet)
{
    // Passes only when the library reports the same value the build supplied as EXPECTED_VERSION.
    EXPECT_EQ(Quendle::version(), EXPECTED_VERSION);
}

constexpr const char* snapshotJson = R"({"_id":"sn","width":10,"height":20})";
// A snapshot encodes without _id and with empty componentIds and componentNames lists added.
constexpr const char* encodedSnapshot
    = R"({"width":10,"height":20,"componentIds":[],"componentNames":[]})";

std::shared_ptr<Version> decodeVersion(const std::string& json, DecoderOptions options = {})
{
    return decodeJson<std::shared_ptr<Version>>(json, options);
}

TEST(Version, DecodesWithItsCommitAndSnapshotPointingBack)
{
    const auto version
        = decodeVersion(std::string(R"({"_id":"v1","created":"2023-04-05T06:07:08.009Z",)")
            + R"("fullSnapshotUrl":"https://img.example/v1.png","commit":{"message":"Fix header",)"
            + R"("color":{"r":1,"g":2,"b":3,"a":1}},"snapshot":)" + snapshotJson + "}");
    EXPECT_EQ(version->identifier(), Identifier("v1"));
    EXPECT_EQ(version->createDate(), parseApplicationDate("2023-04-05T06:07:08.009Z"));
    EXPECT_EQ(version->snapshotURL(), "https://img.example/v1.png");
    // creator and collection stay unset after decoding, the commit reaches its version through a
    // weak link read with lock(), and the commit has no author because none was given.
    EXPECT_FALSE(version->creator());
    EXPECT_FALSE(version->collection());
    EXPECT_EQ(version->snapshot()->version(), version);
    ASSERT_TRUE(version->commit());
    EXPECT_EQ(version->commit()->version.lock(), version);
    EXPECT_EQ(version->commit()->message, "Fix header");
    EXPECT_FALSE(version->commit()->author);
}

TEST(Version, WithoutACreationDateItWasMadeWhenDecoded)
{
    const auto before = std::chrono::system_clock::now();
    // A null created falls back to the time of decoding, so the date lies between the clock
    // readings taken just before and just after.
    const auto version = decodeVersion(
        std::string(R"({"_id":"v1","snapshot":)") + snapshotJson + R"(,"created":null})");
    const auto after = std::chrono::system_clock::now();
    EXPECT_GE(version->createDate(), before);
    EXPECT_LE(version->createDate(), after);
}

TEST(Version, AnImportGetsALocalIdentifier)
{
    DecoderOptions options;
    options.userInfo["fromImportSource"] = true;
    // fromImportSource replaces the JSON's _id of v1 with a local identifier.
    const auto version
        = decodeVersion(std::string(R"({"_id":"v1","snapshot":)") + snapshotJson + "}", options);
    EXPECT_TRUE(version->identifier().rawValue.starts_with("MACOS-"));
}

TEST(Version, FailsOnMissingOrMalformedKeys)
{
    const std::string snapshot = std::string(R"("snapshot":)") + snapshotJson;
    // Missing _id or snapshot, a null snapshot, an unparseable date or URL, a numeric commit
    // message, an incomplete commit color and a string creator each fail.
    for (const std::string& json : {
             "{" + snapshot + "}",
             std::string(R"({"_id":"v1"})"),
             std::string(R"({"_id":"v1","snapshot":null})"),
             R"({"_id":"v1",)" + snapshot + R"(,"created":"yesterday"})",
             R"({"_id":"v1",)" + snapshot + R"(,"fullSnapshotUrl":"not an address"})",
             R"({"_id":"v1",)" + snapshot + R"(,"commit":{"message":5}})",
             R"({"_id":"v1",)" + snapshot + R"(,"commit":{"color":{"r":1}}})",
             R"({"_id":"v1",)" + snapshot + R"(,"creator":"someone"})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeVersion(json), DecodingError);
    }
}

TEST(Version, EncodesOnlyCommitAndSnapshot)
{
    const auto version = decodeVersion(std::string(R"({"_id":"v1","created":)")
        + R"("2023-04-05T06:07:08.009Z","fullSnapshotUrl":"https://img.example/v1.png",)"
        + R"("snapshot":)" + snapshotJson + "}");
    // Identifier, creation date and snapshot URL are not written; only the snapshot is, plus the
    // commit once one is set.
    EXPECT_EQ(encodeJson(*version), std::string(R"({"snapshot":)") + encodedSnapshot + "}");

    // A commit given only a message encodes just that message, and a default Commit encodes as an
    // empty object.
    version->setCommit(std::make_shared<Commit>(nullptr, "Fix header", nullptr));
    EXPECT_EQ(encodeJson(*version),
        std::string(R"({"commit":{"message":"Fix header"},"snapshot":)") + encodedSnapshot + "}");
    EXPECT_EQ(encodeJson(Commit()), "{}");
}

TEST(Commit, AnAuthorNeverCarriesASessionTokenIntoARequestBody)
{
    const auto commit = decodeJson<std::shared_ptr<Commit>>(
        R"({"author":{"_id":"u1","username":"ann","token":"secret-token"},"message":"m"})");
    ASSERT_TRUE(commit->author);
    // The author was decoded with a token in its JSON, yet the body keeps the message and holds
    // neither the token key nor its value.
    const std::string body = encodeJson(*commit);
    EXPECT_NE(body.find(R"("message":"m")"), std::string::npos);
    EXPECT_EQ(body.find("secret-token"), std::string::npos);
    EXPECT_EQ(body.find("token"), std::string::npos);
}

TEST(Version, AssignedChildrenPointBackAndReplacedOnesKeepTheirPointer)
{
    const auto snapshot = decodeJson<std::shared_ptr<Snapshot>>(snapshotJson);
    const auto firstCommit = std::make_shared<Commit>();
    // make points the snapshot and commit at the new version; setCommit and setSnapshot do the
    // same for replacements and leave the replaced children still pointing at it.
    const auto version = Version::make(Identifier("v1"), snapshot, Date {}, firstCommit);
    EXPECT_EQ(snapshot->version(), version);
    EXPECT_EQ(firstCommit->version.lock(), version);

    const auto secondCommit = std::make_shared<Commit>();
    version->setCommit(secondCommit);
    EXPECT_EQ(secondCommit->version.lock(), version);
    EXPECT_EQ(firstCommit->version.lock(), version);

    const auto replacement = decodeJson<std::shared_ptr<Snapshot>>(snapshotJson);
    version->setSnapshot(replacement);
    EXPECT_EQ(replacement->version(), version);
    EXPECT_EQ(snapshot->version(), version);
}

} // namespace
