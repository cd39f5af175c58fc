/*
 * Checks how APIConfiguration decodes and encodes, starting from a fixture that holds only the
 * required keys. Each test reads its own copy of the fixture, edits it as a boost::json object and
 * decodes the serialized text, so no case sees another's edits. The cases cover the members the
 * required keys fill in, a whole decode failing on one bad member, optional members written back
 * as they were read, and the nested OnboardingVideo, Slack and Density codings.
 */
#include <Quendle/APIConfiguration.h>
#include <Quendle/Density.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/OnboardingVideo.h>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace Quendle;

namespace {

// Reads and parses the file again on every call, so a test can change the returned object freely.
// as_object throws if the top level of the file is not a JSON object.
boost::json::object fixture()
{
    std::ifstream file(
        std::string(MOXARY_FIXTURES_DIR) + "/api-configuration-required-keys-only.json");
    std::stringstream text;
    text << file.rdbuf();
    return boost::json::parse(text.str()).as_object();
}

std::shared_ptr<APIConfiguration> decodeConfiguration(const boost::json::object& json)
{
    // decodeJson takes text, so the edited object is serialized first. It is called without
    // options, so the import flag is never set here.
    return decodeJson<std::shared_ptr<APIConfiguration>>(boost::json::serialize(json));
}

// boost::json::object keeps members in insertion order, so comparing this vector checks the order
// in which encodeJson wrote the keys, not just which keys it wrote.
std::vector<std::string> keysOf(const boost::json::object& object)
{
    std::vector<std::string> keys;
    for (const auto& member : object)
        keys.emplace_back(member.key());
    return keys;
}

TEST(APIConfiguration, RequiredKeysAloneDecode)
{
    const auto configuration = decodeConfiguration(fixture());
    EXPECT_EQ(configuration->endpoint->update, "https://updates.example.test/appcast.xml");
    EXPECT_EQ(configuration->characterCount->email, 256);
    EXPECT_EQ(configuration->characterCount->organizationSectionLinkName, 48);
    // A zero screen name limit and a negative day limit decode as given, so these counts are not
    // range-checked on read.
    EXPECT_EQ(configuration->characterCount->screenName, 0);
    EXPECT_EQ(configuration->quantityCount->annotationsOnboardingDayLimit, -3);
    // Each optional member missing from the fixture becomes an empty optional instead of failing
    // the decode.
    EXPECT_FALSE(configuration->optimizely);
    EXPECT_FALSE(configuration->isXdPluginPublished);
    EXPECT_FALSE(configuration->maximumAssetFileSize);
    EXPECT_FALSE(configuration->onboardingVideos);
    EXPECT_FALSE(configuration->minRegistrationDateForOnboarding);

    // Only these four top-level keys come back, in this order. JSON names differ from member
    // names: endpoint is written as "url", characterCount as "charLimit" and quantityCount as
    // "countLimit". Empty optionals are left out rather than written as null.
    const auto written = boost::json::parse(encodeJson(*configuration)).as_object();
    EXPECT_EQ(
        keysOf(written), (std::vector<std::string> { "url", "charLimit", "countLimit", "slack" }));
    // Every nested record writes back exactly what it read, in its own order.
    auto expected = fixture();
    // The fixture's "endpoint" key is never written back, so the fixture minus that key must equal
    // the encoder's output exactly.
    expected.erase("endpoint");
    EXPECT_EQ(written, expected);
}

TEST(APIConfiguration, OneBadMemberFailsTheWholeConfiguration)
{
    using Change = std::function<void(boost::json::object&)>;
    // Each case changes one member of an otherwise valid fixture, and every one must fail the
    // whole decode. No bad member may be skipped or replaced by a default.
    const std::pair<const char*, Change> cases[] = {
        { "no slack", [](auto& json) { json.erase("slack"); } },
        { "xdPluginPublished as text", [](auto& json) { json["xdPluginPublished"] = "yes"; } },
        { "negative file size", [](auto& json) { json["maximumAssetFileSize"] = -1; } },
        { "ten endpoints", [](auto& json) { json["url"].as_object().erase("cdn"); } },
        { "empty figma address", [](auto& json) { json["url"].as_object()["figma"] = ""; } },
        { "member name as key",
            [](auto& json) {
                // Renames the JSON key "macAppUpdate" to the C++ member name "update"; decoding
                // must not accept the member name as a key.
                auto& endpoint = json["url"].as_object();
                endpoint["update"] = endpoint["macAppUpdate"];
                endpoint.erase("macAppUpdate");
            } },
        { "email instead of userEmail",
            [](auto& json) {
                // Same check for charLimit: the key is "userEmail" even though the member is named
                // email.
                auto& limits = json["charLimit"].as_object();
                limits["email"] = 256;
                limits.erase("userEmail");
            } },
        { "fractional delay",
            [](auto& json) {
                // A fractional value where a whole count is expected fails instead of being
                // truncated.
                json["countLimit"].as_object()["surveyDelayTimeInMilliseconds"] = 1500.5;
            } },
        { "optimizely without interval",
            [](auto& json) { json["optimizely"] = boost::json::object(); } },
        { "video identifier as number",
            [](auto& json) {
                json["onboardingVideos"] = boost::json::parse(R"([{"videoId":42}])");
            } },
        { "slack scopes missing", [](auto& json) { json["slack"].as_object().erase("scopes"); } },
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        auto json = fixture();
        change(json);
        // The fixture is read fresh for each case, so only one change is present at a time.
        EXPECT_THROW(decodeConfiguration(json), DecodingError);
    }
}

TEST(APIConfiguration, OptionalMembersRoundTrip)
{
    auto json = fixture();
    // Removing "endpoint" lets the encoded output be compared with the whole input object.
    json.erase("endpoint");
    json["optimizely"] = boost::json::parse(R"({"configFilePeriodicDownloadInterval":300})");
    json["xdPluginPublished"] = false;
    json["maximumAssetFileSize"] = 8000000;
    json["onboardingVideos"] = boost::json::parse(
        R"([{"targetProfessions":["designer"],"videoId":"v1","barrelTypes":["project"]}])");
    // The JSON key is minRegistrationDateToShowOnboarding, although the member is
    // minRegistrationDateForOnboarding.
    json["minRegistrationDateToShowOnboarding"] = "2021-08-01T00:00:00.000Z";
    const auto configuration = decodeConfiguration(json);
    EXPECT_EQ(configuration->isXdPluginPublished, false);
    EXPECT_EQ(configuration->maximumAssetFileSize, 8000000u);
    // Equality of the whole object shows that every optional member is written back under its own
    // key with the value it was read with.
    EXPECT_EQ(boost::json::parse(encodeJson(*configuration)), json);

    // An explicit null for the flag decodes as absent. An empty array stays a present, empty list,
    // so "empty" and "missing" remain distinct.
    json["xdPluginPublished"] = nullptr;
    json["onboardingVideos"] = boost::json::array();
    const auto withNull = decodeConfiguration(json);
    EXPECT_FALSE(withNull->isXdPluginPublished);
    ASSERT_TRUE(withNull->onboardingVideos);
    EXPECT_TRUE(withNull->onboardingVideos->empty());
}

// A list holding a value that does not decode is dropped as a whole: "board" fails, so barrelKinds
// is empty even though "project" alone decodes elsewhere. A null videoId is absent, and only the
// empty but present list is encoded.
TEST(OnboardingVideo, BadListsAreDroppedWhole)
{
    const auto video = decodeJson<std::shared_ptr<OnboardingVideo>>(
        R"({"targetProfessions":[],"videoId":null,"barrelTypes":["project","board"]})");
    ASSERT_TRUE(video->targetProfessions);
    EXPECT_TRUE(video->targetProfessions->empty());
    EXPECT_FALSE(video->videoIdentifier);
    EXPECT_FALSE(video->barrelKinds);
    EXPECT_EQ(encodeJson(*video), R"({"targetProfessions":[]})");
    // Enum text matching is case-sensitive: "Project" matches no BarrelKind.
    EXPECT_EQ(enumFromText<OnboardingVideo::BarrelKind>("Project"), std::nullopt);
}

TEST(APIConfigurationSlack, LocalClientIdentifierIsNotWritten)
{
    auto slack = decodeJson<std::shared_ptr<APIConfiguration::Slack>>(
        boost::json::serialize(fixture()["slack"]));
    // A local client identifier is left out on encoding, so only scopes and oauthURL are written,
    // in that order.
    slack->clientIdentifier = Identifier::local();
    EXPECT_EQ(keysOf(boost::json::parse(encodeJson(*slack)).as_object()),
        (std::vector<std::string> { "scopes", "oauthURL" }));
}

TEST(Density, NamesMapToScales)
{
    // There are exactly eight densities, with _1x first and xxxhdpi last.
    ASSERT_EQ(allDensities().size(), 8u);
    EXPECT_EQ(allDensities().front(), Density::_1x);
    EXPECT_EQ(allDensities().back(), Density::xxxhdpi);
    // Names that share a scale (1x and mdpi, 2x and xhdpi, 3x and xxhdpi) each still encode back
    // to their own name, so the encoder does not work from the scale.
    const std::pair<const char*, double> scales[] = {
        { "1x", 1.0 },
        { "2x", 2.0 },
        { "3x", 3.0 },
        { "mdpi", 1.0 },
        { "hdpi", 1.5 },
        { "xhdpi", 2.0 },
        { "xxhdpi", 3.0 },
        { "xxxhdpi", 4.0 },
    };
    for (const auto& [name, scale] : scales) {
        SCOPED_TRACE(name);
        const auto density = decodeJson<Density>(std::string("\"") + name + "\"");
        EXPECT_EQ(densityScale(density), scale);
        EXPECT_EQ(encodeJson(density), std::string("\"") + name + "\"");
    }
    // Raw values are case-sensitive, and a number is not accepted where the name text is expected.
    EXPECT_FALSE(densityFromRawValue("XHDPI"));
    EXPECT_THROW(decodeJson<Density>(R"("XHDPI")"), DecodingError);
    EXPECT_THROW(decodeJson<Density>("2"), DecodingError);
}

} // namespace
