/*
 * Tests text styles and palette text styles. The tests cover which keys are required, which bad
 * values are dropped rather than fatal, the order in which keys are written, and how isSame
 * compares two styles. They also check that rarely set attributes stay separate and are copied
 * with the style. The style helper builds each style from a fragment of keys and fills in fontFace
 * and fontSize where the fragment lacks them, so most rows name only the keys under test.
 */
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/TextStyle.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// A style with the given keys, and the required ones where the keys leave them out.
std::shared_ptr<TextStyle> style(std::string_view keys = "")
{
    std::string json = "{";
    // The search looks for the quoted key anywhere in the fragment, so a fragment that sets its
    // own fontFace or fontSize replaces the default instead of duplicating it.
    if (keys.find("\"fontFace\"") == std::string_view::npos)
        json += R"("fontFace":"Inter-Bold",)";
    if (keys.find("\"fontSize\"") == std::string_view::npos)
        json += R"("fontSize":16,)";
    json += keys;
    // Drops the comma left after the defaults when the fragment is empty, so style() decodes
    // {"fontFace":"Inter-Bold","fontSize":16}.
    if (json.back() == ',')
        json.pop_back();
    json += "}";
    return decodeJson<std::shared_ptr<TextStyle>>(json);
}

} // namespace

TEST(TextStyle, RequiredKeysAloneRoundTrip)
{
    const auto decoded = style();
    EXPECT_FALSE(decoded->lineHeight() || decoded->color() || decoded->alignment()
        || decoded->textDecoration() || decoded->hyperlink() || decoded->variableReferences());
    // With only the two required keys, nothing optional is set, and encoding writes back just
    // those two.
    EXPECT_EQ(encodeJson(decoded), R"({"fontFace":"Inter-Bold","fontSize":16})");
}

TEST(TextStyle, LenientKeysNeverFailStrictKeysDo)
{
    struct Row
    {
        const char* keys;
        bool decodes;
    };
    // These cases decode with the attribute absent: unknown alignment or transform names, a
    // wrong-typed alignment, variation settings that are not a map of numbers, and a null line
    // height. These cases fail the whole style: a wrong type for line height, hyperlink or
    // underline, and a color missing a channel.
    const Row rows[] = {
        { R"("textAlign":"middle")", true },
        { R"("textAlign":3)", true },
        { R"("textTransform":"smallcaps")", true },
        { R"("fontVariationSettings":[1,2])", true },
        { R"("fontVariationSettings":{"wght":"bold"})", true },
        { R"("lineHeight":null)", true },
        { R"("lineHeight":"20")", false },
        { R"("hyperlink":5)", false },
        { R"("color":{"g":1,"b":1,"a":1})", false },
        { R"("textDecoration":{"underline":"yes"})", false },
    };
    for (const Row& row : rows) {
        if (row.decodes) {
            const auto decoded = style(row.keys);
            EXPECT_FALSE(decoded->alignment() || decoded->textTransform()
                || decoded->fontVariationSettings() || decoded->lineHeight())
                << row.keys;
        } else {
            EXPECT_THROW(style(row.keys), DecodingError) << row.keys;
        }
    }
    EXPECT_EQ(style(R"("verticalAlignment":"center")")->verticalAlignment(),
        TextStyle::VerticalAlignment::center);
}

TEST(TextStyle, OptionalAttributesRoundTripInKeyOrder)
{
    // Encoding writes keys in this fixed order, which the input must follow for the text
    // comparison to hold.
    const std::string json = R"({"fontFace":"Inter","fontSize":12.5,"lineHeight":20,)"
                             R"("color":{"r":1,"g":2,"b":3,"a":1},"textAlign":"justify",)"
                             R"("fontVariationSettings":{"wght":700},"textDecoration":{},)"
                             R"("textTransform":"uppercase","hyperlink":"https://x.test/a"})";
    const auto decoded = decodeJson<std::shared_ptr<TextStyle>>(json);
    ASSERT_TRUE(decoded->textDecoration());
    EXPECT_FALSE(decoded->textDecoration()->isUnderline);
    EXPECT_EQ(encodeJson(decoded), json);
}

TEST(TextStyle, IsSameFollowsTheToleranceAndThreeStateRules)
{
    struct Row
    {
        const char* a;
        const char* b;
        bool same;
    };
    // Font face compares without regard to case. Font size compares within a small tolerance:
    // 16.00005 matches 16, but 16.001 does not. Line height also compares within tolerance, and
    // set versus unset differs. An empty decoration matches none, while an explicit false
    // underline does not. Variation settings compare exactly. Variable references are ignored.
    // Color source identifiers must match.
    const Row rows[] = {
        { R"("fontFace":"INTER-BOLD")", "", true },
        { R"("fontSize":16.00005)", "", true },
        { R"("fontSize":16.001)", "", false },
        { R"("lineHeight":20)", "", false },
        { R"("lineHeight":20)", R"("lineHeight":20.00001)", true },
        { R"("textDecoration":{})", "", true },
        { R"("textDecoration":{"underline":false})", "", false },
        { R"("hyperlink":"")", "", true },
        { R"("textAlign":"left")", "", false },
        { R"("fontVariationSettings":{"wght":700})",
            R"("fontVariationSettings":{"wght":700.00001})", false },
        { R"("variableReferences":[{"variableSourceId":"v1"}])", "", true },
        { R"("color":{"sourceId":"a","r":0,"g":0,"b":0,"a":1})",
            R"("color":{"sourceId":"b","r":0,"g":0,"b":0,"a":1})", false },
    };
    for (const Row& row : rows) {
        const auto a = style(row.a);
        const auto b = style(row.b);
        // Each pair is compared both ways, so isSame must be symmetric for every row.
        EXPECT_EQ(a->isSame(*b), row.same) << row.a << " / " << row.b;
        EXPECT_EQ(b->isSame(*a), row.same) << row.b << " / " << row.a;
    }
}

TEST(BarrelTextStyle, WritesNameAndForeignSourceButNeverIdentifier)
{
    const auto decoded = decodeJson<std::shared_ptr<BarrelTextStyle>>(
        R"({"_id":"t1","name":"Title","sourceId":null,"fontFace":"Inter","fontSize":20,"hyperlink":"h"})");
    EXPECT_EQ(decoded->identifier().rawValue, "t1");
    EXPECT_FALSE(decoded->sourceIdentifier());
    const std::string encoded = encodeJson(decoded);
    // The encoded form keeps the name but leaves out "_id" and the null source identifier.
    EXPECT_EQ(encoded, R"({"name":"Title","fontFace":"Inter","fontSize":20,"hyperlink":"h"})");
    // Without "_id" the written form does not read back as a palette style.
    EXPECT_THROW(decodeJson<std::shared_ptr<BarrelTextStyle>>(encoded), DecodingError);

    // Both MACOS-style source identifiers tried here are left out of the output, while the other
    // source below is written as "sourceId".
    for (const char* source : { "MACOS-1234", "MACOSX" }) {
        decoded->setSourceIdentifier(Identifier(source));
        EXPECT_EQ(encodeJson(decoded).find("sourceId"), std::string::npos) << source;
    }
    decoded->setSourceIdentifier(Identifier("sketch-9"));
    EXPECT_NE(encodeJson(decoded).find(R"("sourceId":"sketch-9")"), std::string::npos);

    // Built directly with only a name, a face and a size, the palette style encodes just those
    // three keys.
    const BarrelTextStyle made(Identifier("t2"), "Body", std::nullopt, "Inter", 14, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(encodeJson(made), R"({"name":"Body","fontFace":"Inter","fontSize":14})");
}

TEST(BarrelTextStyle, PartialFailsOnlyOnWrongTypes)
{
    // A null color stays absent, and a missing "_id" is allowed. Only a wrong type, such as a
    // numeric "_id", fails.
    const auto partial = decodeJson<BarrelTextStyle::Partial>(R"({"name":"N","color":null})");
    EXPECT_EQ(partial.name, "N");
    EXPECT_FALSE(partial.identifier || partial.color);
    EXPECT_THROW(decodeJson<BarrelTextStyle::Partial>(R"({"_id":1})"), DecodingError);
}

// The properties few runs set share one record: each read alone comes back as itself, leaves the
// others empty and is written back; a copied style owns its own record.
TEST(TextStyle, RarelySetAttributesAreKeptApartAndCopiedWithTheStyle)
{
    const std::pair<const char*, const char*> rows[] = {
        { "letterSpacing", "0.5" },
        { "listSpacing", "2" },
        { "fontVariationSettings", R"({"wght":700})" },
        { "paragraphSpacing", "8" },
        { "paragraphIndent", "4" },
        { "hyperlink", R"("https://x.test/a")" },
        { "variableReferences", "[]" },
    };
    // Each row sets one rare attribute alone. Every other rare accessor must then read empty, and
    // the encoded text must be the required keys followed by exactly that key. This shows the
    // shared record neither leaks values between attributes nor drops the one that was set.
    for (const auto& [key, value] : rows) {
        const std::string keys = std::string("\"") + key + "\":" + value;
        const auto decoded = style(keys);
        const std::pair<const char*, bool> present[] = {
            { "letterSpacing", decoded->letterSpacing().has_value() },
            { "listSpacing", decoded->listSpacing().has_value() },
            { "fontVariationSettings", decoded->fontVariationSettings().has_value() },
            { "paragraphSpacing", decoded->paragraphSpacing().has_value() },
            { "paragraphIndent", decoded->paragraphIndent().has_value() },
            { "hyperlink", decoded->hyperlink().has_value() },
            { "variableReferences", decoded->variableReferences().has_value() },
        };
        for (const auto& [name, isPresent] : present)
            EXPECT_EQ(isPresent, std::string_view(name) == key) << key << " read, " << name;
        EXPECT_EQ(encodeJson(decoded), R"({"fontFace":"Inter-Bold","fontSize":16,)" + keys + "}");
    }

    const auto original = style(R"("letterSpacing":1,"hyperlink":"https://x.test/a")");
    // Changing the copy's hyperlink and indent leaves the original's untouched, so the copy holds
    // its own record. Restoring both values makes the two styles the same again.
    TextStyle copy(*original);
    copy.setHyperlink(std::nullopt);
    copy.setParagraphIndent(3);
    EXPECT_EQ(original->hyperlink(), "https://x.test/a");
    EXPECT_FALSE(original->paragraphIndent());
    EXPECT_EQ(copy.letterSpacing(), 1.0);
    EXPECT_FALSE(copy.hyperlink());
    EXPECT_EQ(copy.paragraphIndent(), 3.0);
    EXPECT_FALSE(original->isSame(copy));
    copy.setHyperlink("https://x.test/a");
    copy.setParagraphIndent(std::nullopt);
    EXPECT_TRUE(original->isSame(copy));
}
