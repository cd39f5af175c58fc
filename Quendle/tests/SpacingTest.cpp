/*
 * Tests decoding and encoding of spacing tokens, spacing sections and REM preferences. The full
 * forms require their keys and wire each token back to its section. The Partial forms keep absent
 * keys absent, leave tokens unwired, and tolerate only specific bad values. Encoding leaves out
 * local identifiers. REMPreferences switches between a service shape and an extension shape
 * depending on a user-info flag in EncoderOptions.
 */
#include <Quendle/CodingFlags.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// A complete token. The display name travels under "token", and "_id", color and value are all
// required for the full form.
constexpr const char* token
    = R"({"_id":"t1","token":"S","color":{"r":1,"g":2,"b":3,"a":1},"value":8})";

} // namespace

TEST(SpacingToken, NameTravelsUnderTokenAndLocalIdentifierStaysHome)
{
    const auto decoded = decodeJson<std::shared_ptr<SpacingToken>>(token);
    EXPECT_EQ(decoded->name(), "S");
    EXPECT_FALSE(decoded->section());
    EXPECT_EQ(encodeJson(decoded), token);
    decoded->setIdentifier(Identifier::local());
    // With a local identifier, "_id" is dropped. The resulting text is exactly the third rejected
    // form below, so a local token's output does not decode as a full token.
    EXPECT_EQ(encodeJson(decoded), R"({"token":"S","color":{"r":1,"g":2,"b":3,"a":1},"value":8})");

    for (const char* json :
        { R"({"_id":"t","name":"S","color":{"r":1,"g":2,"b":3,"a":1},"value":8})",
            R"({"_id":"t","token":"S","value":8})",
            R"({"token":"S","color":{"r":1,"g":2,"b":3,"a":1},"value":8})" })
        EXPECT_THROW(decodeJson<std::shared_ptr<SpacingToken>>(json), DecodingError) << json;
}

TEST(SpacingToken, PartialSwallowsOnlyABadValue)
{
    // Only a badly typed value is swallowed and left absent. A badly typed name still fails, as
    // the last check shows.
    const auto text = decodeJson<SpacingToken::Partial>(R"({"token":"M","value":"8px"})");
    EXPECT_EQ(text.name, "M");
    EXPECT_FALSE(text.value);
    EXPECT_EQ(decodeJson<SpacingToken::Partial>(R"({"value":12})").value, 12);
    const auto empty = decodeJson<SpacingToken::Partial>("{}");
    EXPECT_FALSE(empty.identifier || empty.name || empty.color || empty.value);
    EXPECT_THROW(decodeJson<SpacingToken::Partial>(R"({"token":3})"), DecodingError);
}

TEST(SpacingSection, RequiresDescriptionAndTokensAndWiresThem)
{
    const std::string json
        = std::string(
              R"({"_id":"s1","name":"Scale","description":"","baseTokenId":"elsewhere","spacingTokens":[)")
        + token + "]}";
    const auto section = decodeJson<std::shared_ptr<SpacingSection>>(json);
    // The base token identifier is kept as given, even though no token in the list carries it.
    EXPECT_EQ(section->baseTokenIdentifier(), Identifier("elsewhere"));
    EXPECT_FALSE(section->barrel());
    const auto first = section->tokens().at(0);
    EXPECT_EQ(first->section(), section);
    EXPECT_EQ(encodeJson(section), json);

    const auto added = std::make_shared<SpacingToken>(Identifier::local(), "L", nullptr, 24);
    // Replacing the tokens points the new token at the section. The replaced token keeps its
    // back-pointer as well.
    section->setTokens({ added });
    EXPECT_EQ(added->section(), section);
    EXPECT_EQ(first->section(), section);

    // The description must be present and non-null even when empty, spacingTokens is required, and
    // each token needs its value.
    for (const char* broken :
        { R"({"_id":"s","name":"n","spacingTokens":[]})",
            R"({"_id":"s","name":"n","description":null,"spacingTokens":[]})",
            R"({"_id":"s","name":"n","description":"d"})",
            R"({"_id":"s","name":"n","description":"d","spacingTokens":[{"_id":"t","token":"S","color":{"r":1,"g":2,"b":3,"a":1}}]})" })
        EXPECT_THROW(decodeJson<std::shared_ptr<SpacingSection>>(broken), DecodingError) << broken;

    const auto local
        = SpacingSection::create(Identifier::local(), "New", "", Identifier::local(), {});
    // The local section identifier and the local base-token identifier are both omitted, leaving
    // only name, description and the token list.
    EXPECT_EQ(encodeJson(local), R"({"name":"New","description":"","spacingTokens":[]})");
}

TEST(SpacingSection, PartialTokensStayUnwired)
{
    const auto partial = decodeJson<SpacingSection::Partial>(
        std::string(R"({"name":"Only","spacingTokens":[)") + token + "]}");
    EXPECT_EQ(partial.name, "Only");
    EXPECT_FALSE(partial.identifier || partial.description || partial.baseTokenIdentifier);
    ASSERT_EQ(partial.tokens->size(), 1u);
    EXPECT_FALSE(partial.tokens->at(0)->section());
    // Tokens inside a partial section are still decoded in their full form, so a token without a
    // value fails.
    EXPECT_THROW(
        decodeJson<SpacingSection::Partial>(
            R"({"spacingTokens":[{"_id":"t","token":"S","color":{"r":1,"g":2,"b":3,"a":1}}]})"),
        DecodingError);
}

TEST(REMPreferences, ServiceAndExtensionForms)
{
    const auto preferences = decodeJson<std::shared_ptr<REMPreferences>>(
        R"({"remRootFontSize":16,"status":"enabled","useForFontSizes":true,"useForMeasurements":false})");
    EXPECT_EQ(preferences->status(), REMPreferences::Status::enabled);
    EXPECT_TRUE(preferences->shouldUseForFontSizes());
    EXPECT_FALSE(preferences->shouldUseForMeasurements());

    struct Row
    {
        std::optional<std::any> flag;
        const char* expected;
    };
    // Without the flag, the service form is written, with status and remRootFontSize. A true
    // extension flag writes rootFontSize and drops status. A string value, even "yes", leaves the
    // service form.
    const Row rows[] = {
        { std::nullopt,
            R"({"useForFontSizes":true,"useForMeasurements":false,"status":"enabled","remRootFontSize":16})" },
        { std::any(true),
            R"({"useForFontSizes":true,"useForMeasurements":false,"rootFontSize":16})" },
        { std::any(std::string("yes")),
            R"({"useForFontSizes":true,"useForMeasurements":false,"status":"enabled","remRootFontSize":16})" },
    };
    for (const Row& row : rows) {
        EncoderOptions options;
        if (row.flag)
            options.userInfo[CodingUserInfoKey::forExtension().rawValue] = *row.flag;
        EXPECT_EQ(encodeJson(preferences, options), row.expected);
    }

    const auto unknown = decodeJson<std::shared_ptr<REMPreferences>>(
        R"({"remRootFontSize":10,"status":"paused","useForFontSizes":false,"useForMeasurements":true})");
    // An unrecognized status decodes as absent rather than failing, and is then left out when
    // encoding.
    EXPECT_FALSE(unknown->status());
    EXPECT_EQ(encodeJson(unknown),
        R"({"useForFontSizes":false,"useForMeasurements":true,"remRootFontSize":10})");
    // Decoding reads only the service key, so the extension form with rootFontSize fails.
    EXPECT_THROW(decodeJson<std::shared_ptr<REMPreferences>>(
                     R"({"rootFontSize":16,"useForFontSizes":true,"useForMeasurements":false})"),
        DecodingError);
}
