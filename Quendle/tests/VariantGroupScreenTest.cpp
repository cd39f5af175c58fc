/*
 * Tests decoding of VariantGroupScreen, which takes its identifier from id and ignores _id. It
 * also tests VariantGroupPartial, whose optional name and screens tell an absent or null key apart
 * from a present one, including an empty screens list. One malformed screen fails the whole
 * partial, while a screen's own Partial needs no id.
 */
#include <Quendle/JsonDocument.h>
#include <Quendle/VariantGroupPartial.h>
#include <Quendle/VariantGroupScreen.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

TEST(VariantGroupScreen, ReadsTheScreenUnderIdNotUnderscoreId)
{
    const auto member = decodeJson<std::shared_ptr<VariantGroupScreen>>(
        R"({"id":"s1","variantName":"Hover","_id":"x"})");
    // The _id value is ignored, and requestProperties stays unset after decoding.
    EXPECT_EQ(member->identifier, Identifier("s1"));
    EXPECT_EQ(member->variantName, "Hover");
    EXPECT_FALSE(member->requestProperties);

    // Having only _id, a missing or null variantName, or a numeric id each fail.
    for (const char* json : {
             R"({"_id":"s1","variantName":"Hover"})",
             R"({"id":"s1"})",
             R"({"id":"s1","variantName":null})",
             R"({"id":1,"variantName":"Hover"})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<VariantGroupScreen>>(json), DecodingError);
    }
}

TEST(VariantGroupPartial, KeepsAbsentAndEmptyMemberListsApart)
{
    struct Row
    {
        const char* json;
        std::optional<std::string> name;
        std::optional<std::size_t> memberCount;
    };
    // Null reads the same as a missing key and leaves screens unset, while [] gives a present list
    // with zero members.
    const Row rows[] = {
        { "{}", {}, {} },
        { R"({"name":"States"})", "States", {} },
        { R"({"screens":[]})", {}, 0 },
        { R"({"screens":null,"name":null})", {}, {} },
        { R"({"name":"States","screens":[{"id":"s1","variantName":"On"}]})", "States", 1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto partial = decodeJson<VariantGroupPartial>(row.json);
        EXPECT_EQ(partial.name, row.name);
        EXPECT_EQ(partial.screens.has_value(), row.memberCount.has_value());
        if (partial.screens && row.memberCount) {
            EXPECT_EQ(partial.screens->size(), *row.memberCount);
        }
    }
}

TEST(VariantGroupPartial, OneMalformedMemberFailsTheUpdate)
{
    // A screens object instead of an array fails, as does one screen lacking variantName alongside
    // a valid one.
    for (const char* json : {
             R"({"name":5})",
             R"({"screens":{"id":"s1","variantName":"On"}})",
             R"({"screens":[{"id":"s1","variantName":"On"},{"id":"s2"}]})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<VariantGroupPartial>(json), DecodingError);
    }
    // The screen Partial needs no id and leaves variantName unset when the key is absent.
    EXPECT_EQ(
        decodeJson<VariantGroupScreen::Partial>(R"({"variantName":"Off"})").variantName, "Off");
    EXPECT_FALSE(decodeJson<VariantGroupScreen::Partial>("{}").variantName);
}

} // namespace
