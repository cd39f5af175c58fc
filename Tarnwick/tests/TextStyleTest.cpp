/*
 * Tests decoding of text styles from JSON attribute records and from archived run attributes. The
 * helpers wrap attribute text around a fixed font record, so each case shows how one attribute is
 * read, which key wins when several carry the same value, and where the attribute dictionary is
 * looked for. The later tests cover equality rules and shared text style records.
 */
#include "DecodeJson.h"

#include <Tarnwick/ArchivedValue.h>
#include <Tarnwick/SharedTextStyle.h>
#include <Tarnwick/TextStyle.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Tarnwick::TextStyle;

// A font record with a name and a size; a text style without a font fails.
const std::string font
    = R"("MSAttributedStringFontAttribute":{"attributes":{"name":"Helvetica","size":14}})";

// outside is spliced after the attributes object, so it must begin with a comma; non-empty
// attributes are joined to the font with one.
TextStyle withAttributes(const std::string& attributes, const std::string& outside = "")
{
    return decodeJson<TextStyle>(R"({"attributes":{)" + font + (attributes.empty() ? "" : ",")
        + attributes + "}" + outside + "}");
}

// Returns the decoding error's description, or "decoded" when nothing was thrown; other exceptions
// pass through.
std::string descriptionOfFailure(const std::string& json)
{
    try {
        decodeJson<TextStyle>(json);
    } catch (const Quendle::DecodingError& error) {
        return error.debugDescription();
    }
    return "decoded";
}

TEST(TextStyle, FontOnlyGivesDefaults)
{
    // With only a font, alignment defaults to left and the optional fields stay empty.
    const TextStyle style = withAttributes("");
    EXPECT_EQ(style.fontName, "Helvetica");
    EXPECT_EQ(style.fontSize, 14);
    EXPECT_EQ(style.alignment, TextStyle::Alignment::left);
    EXPECT_FALSE(style.paragraphSpacing);
    EXPECT_FALSE(style.color);
    EXPECT_FALSE(style.range);
    EXPECT_FALSE(style.fontVariationSettings);
}

TEST(TextStyle, AttributeRules)
{
    EXPECT_EQ(withAttributes(R"("paragraphStyle":{"alignment":2})").alignment,
        TextStyle::Alignment::center);
    // A paragraph style without spacing still yields spacing 0 rather than none.
    EXPECT_EQ(withAttributes(R"("paragraphStyle":{"alignment":2})").paragraphSpacing, 0.0);
    // An unknown alignment, 7, falls back to left.
    EXPECT_EQ(withAttributes(R"("paragraphStyle":{"alignment":7})").alignment,
        TextStyle::Alignment::left);
    // Values nested under a style key of the paragraph style are read too, with minimumLineHeight
    // giving the line height.
    EXPECT_EQ(withAttributes(R"("paragraphStyle":{"style":{"alignment":1,"minimumLineHeight":20}})")
                  .lineHeight,
        20.0);

    // Only strikethrough 1 sets it; 0 and 2 give none.
    const std::pair<const char*, std::optional<bool>> strikes[]
        = { { R"("strikethroughStyle":1)", true }, { R"("strikethroughStyle":0)", std::nullopt },
              { R"("strikethroughStyle":2)", std::nullopt } };
    for (const auto& [attribute, expected] : strikes)
        EXPECT_EQ(withAttributes(attribute).strikethrough, expected) << attribute;

    // Transform 1 is uppercase and 2 lowercase; 0 and 3 give none.
    const std::pair<const char*, std::optional<TextStyle::Transform>> transforms[] = {
        { R"("MSAttributedStringTextTransformAttribute":1)", TextStyle::Transform::uppercase },
        { R"("MSAttributedStringTextTransformAttribute":2)", TextStyle::Transform::lowercase },
        { R"("MSAttributedStringTextTransformAttribute":0)", std::nullopt },
        { R"("MSAttributedStringTextTransformAttribute":3)", std::nullopt }
    };
    for (const auto& [attribute, expected] : transforms)
        EXPECT_EQ(withAttributes(attribute).transform, expected) << attribute;

    // kerning wins over NSKern, and a null kerning falls back to NSKern's 3.
    EXPECT_EQ(withAttributes(R"("kerning":1.5,"NSKern":3)").letterSpacing, 1.5);
    EXPECT_EQ(withAttributes(R"("kerning":null,"NSKern":3)").letterSpacing, 3.0);

    const std::string color = R"({"red":0,"green":1,"blue":0,"alpha":1})";
    // MSAttributedStringColorAttribute wins over NSColor, so red beats green here; foregroundColor
    // alone is read as well.
    EXPECT_EQ(
        withAttributes(
            R"("MSAttributedStringColorAttribute":{"red":1,"green":0,"blue":0,"alpha":1},"NSColor":)"
            + color)
            .color->red,
        1);
    EXPECT_EQ(withAttributes(R"("foregroundColor":)" + color).color->green, 1);

    // A vertical alignment outside the known values, given as text, or absent gives none; 2 is
    // bottom.
    for (const char* vertical :
        { R"(,"verticalAlignment":5)", R"(,"verticalAlignment":"center")", "" })
        EXPECT_FALSE(withAttributes("", vertical).verticalAlignment) << vertical;
    EXPECT_EQ(withAttributes("", R"(,"verticalAlignment":2)").verticalAlignment,
        TextStyle::VerticalAlignment::bottom);
    // A range needs both location and length as integers; a missing length or a length of 2.5
    // gives none.
    EXPECT_EQ(withAttributes("", R"(,"location":3,"length":4)").range, (Quendle::Range { 3, 4 }));
    EXPECT_FALSE(withAttributes("", R"(,"location":3)").range);
    EXPECT_FALSE(withAttributes("", R"(,"location":3,"length":2.5)").range);
    // A link given as plain text sets no hyperlink.
    EXPECT_FALSE(withAttributes(R"("link":"https://example.com")").hyperlink);

    // A wrongly typed attribute fails the whole style.
    for (const char* bad : { R"("strikethroughStyle":"yes")", R"("kerning":"1")" })
        EXPECT_FALSE(decodes<TextStyle>(R"({"attributes":{)" + font + "," + bad + "}}")) << bad;
}

TEST(TextStyle, WhereTheAttributesAreFound)
{
    // An attributes object is used even without a font, so the font in encodedAttributes is never
    // reached and decoding fails.
    EXPECT_EQ(descriptionOfFailure(R"({"attributes":{},"encodedAttributes":{)" + font + "}}"),
        "Reading text style font attribute failed");
    // An attributes value that is not an object makes encodedAttributes the source.
    EXPECT_EQ(
        decodeJson<TextStyle>(R"({"attributes":[],"encodedAttributes":{)" + font + "}}").fontName,
        "Helvetica");
    // Attributes at the top level of the record are found as well.
    EXPECT_EQ(decodeJson<TextStyle>("{" + font + "}").fontName, "Helvetica");
    // An archived attribute whose data cannot be read fails with a message naming its key in curly
    // quotes.
    EXPECT_EQ(descriptionOfFailure(
                  R"({"attributes":{"MSAttributedStringColorAttribute":{"_archive":"not base64!"},)"
                  + font + "}}"),
        "Unarchiving system object attribute for key \u201CMSAttributedStringColorAttribute\u201D "
        "failed");
}

TEST(TextStyle, FontRecords)
{
    const auto fontOf = [](const std::string& fontObject) {
        return decodeJson<TextStyle>(R"({"attributes":{"NSFont":)" + fontObject + "}}");
    };
    // Font records may carry NSFontNameAttribute and NSFontSizeAttribute instead of name and size.
    const TextStyle system
        = fontOf(R"({"attributes":{"NSFontNameAttribute":"Helvetica","NSFontSizeAttribute":12}})");
    EXPECT_EQ(system.fontName, "Helvetica");
    EXPECT_EQ(system.fontSize, 12);
    // family supplies the name when none is given, but a name without a size fails.
    EXPECT_EQ(fontOf(R"({"family":"Avenir","attributes":{"size":12}})").fontName, "Avenir");
    EXPECT_FALSE(
        decodes<TextStyle>(R"({"attributes":{"NSFont":{"attributes":{"name":"Inter"}}}})"));

    const auto variations = [&](const std::string& variation) {
        return fontOf(R"({"attributes":{"name":"Inter","size":1,"variation":)" + variation + "}}")
            .fontVariationSettings;
    };
    // Axis keys are read as unsigned 32-bit integers: "+7" gives 7 and "-0" gives 0, while "abc"
    // and "-1" are skipped.
    EXPECT_EQ(variations(R"({"100":700,"abc":1,"+7":3,"-0":4,"-1":5})"),
        (std::map<std::uint32_t, double> { { 0, 4 }, { 7, 3 }, { 100, 700 } }));
    // 4294967296 does not fit 32 bits and is skipped, leaving an empty but present map. A
    // variation that is not an object gives none.
    EXPECT_EQ(variations(R"({"4294967296":1})"), (std::map<std::uint32_t, double> {}));
    EXPECT_FALSE(variations(R"("wght")"));
}

TEST(TextStyle, ArchivedRunAttributes)
{
    using namespace Tarnwick;
    ArchivedDictionary attributes;
    attributes.entries.push_back(
        { "NSFont", ArchivedValue { ArchivedFontDescriptor { "Menlo", 11 } } });
    ArchivedColor gray;
    gray.model = ArchivedColor::Model::gray;
    gray.white = 0.5;
    gray.alpha = 2;
    attributes.entries.push_back({ "NSColor", ArchivedValue { gray } });
    attributes.entries.push_back(
        { "NSParagraphStyle", ArchivedValue { ArchivedParagraphStyle { 9, 0 } } });
    attributes.entries.push_back({ "NSKern", ArchivedValue { std::int64_t { 2 } } });
    attributes.entries.push_back({ "foregroundColor", ArchivedValue { ArchivedColor {} } });

    const TextStyle style = TextStyle::fromAttributes(attributes, Quendle::Range { 1, 2 });
    EXPECT_EQ(style.fontName, "Menlo");
    ASSERT_TRUE(style.color);
    // The grey white value 0.5 becomes the red component, and alpha 2 is clamped to 1, unlike the
    // JSON colour tests.
    EXPECT_EQ(style.color->red, 0.5);
    EXPECT_EQ(style.color->alpha, 1);
    // This archived paragraph style gives natural alignment and leaves line height and spacing
    // empty.
    EXPECT_EQ(style.alignment, TextStyle::Alignment::natural);
    EXPECT_FALSE(style.lineHeight);
    EXPECT_FALSE(style.paragraphSpacing);
    // The integer kern of 2 becomes a letter spacing of 2.
    EXPECT_EQ(style.letterSpacing, 2.0);

    // A plain dictionary holding a JSON font record is read as one.
    ArchivedDictionary fontRecord;
    fontRecord.entries.push_back({ "name", ArchivedValue { std::string("Inter") } });
    fontRecord.entries.push_back({ "size", ArchivedValue { 9.0 } });
    ArchivedDictionary fontObject;
    fontObject.entries.push_back({ "attributes", ArchivedValue { fontRecord } });
    ArchivedDictionary plain;
    plain.entries.push_back({ "MSAttributedStringFontAttribute", ArchivedValue { fontObject } });
    EXPECT_EQ(TextStyle::fromAttributes(plain, std::nullopt).fontSize, 9);

    ArchivedDictionary cmyk;
    cmyk.entries.push_back({ "NSFont", ArchivedValue { ArchivedFontDescriptor { "Menlo", 11 } } });
    cmyk.entries.push_back({ "NSColor", ArchivedValue { ArchivedColor {} } });
    // A default-built archived colour yields no colour, while a dictionary without any font
    // throws.
    EXPECT_FALSE(TextStyle::fromAttributes(cmyk, std::nullopt).color);
    EXPECT_THROW(
        TextStyle::fromAttributes(ArchivedDictionary {}, std::nullopt), Quendle::DecodingError);
}

TEST(TextStyle, Comparison)
{
    TextStyle a = withAttributes("", R"(,"location":0,"length":1)");
    TextStyle b = withAttributes("", R"(,"location":5,"length":1)");
    // The ranges 0,1 and 5,1 differ, yet the styles are equal.
    EXPECT_EQ(a, b) << "ranges are not compared";
    b.letterSpacing = 1.2;
    EXPECT_NE(a, b);
    // A letter spacing of 1.2 breaks equality but not the comparison that ignores letter spacing.
    EXPECT_TRUE(a.isSameWithTextStyleIgnoringLetterSpacing(b));
    b = a;
    b.fontVariationSettings = std::map<std::uint32_t, double> {};
    EXPECT_NE(a, b) << "an empty map differs from none";
    b = a;
    // Font names compare case-sensitively, and a NaN font size makes a style unequal even to
    // itself.
    b.fontName = "helvetica";
    EXPECT_NE(a, b);
    b = a;
    b.fontSize = std::nan("");
    EXPECT_FALSE(b == b);
    // Colours with the same first identifier compare equal, so changing red below does not matter.
    a.color = Tarnwick::Color { "S", std::nullopt, 1, 0, 0, 1 };
    b = a;
    b.color->red = 0;
    EXPECT_EQ(a, b) << "the same swatch";
}

TEST(TextStyle, SharedTextStyles)
{
    // A non-string name such as 5 decodes as empty text, and the text style is read from
    // value.textStyle.
    const auto shared = decodeJson<Tarnwick::SharedTextStyle>(
        R"({"do_objectID":"T1","name":5,"value":{"textStyle":{"encodedAttributes":{)" + font
        + "}}}}");
    EXPECT_EQ(shared.identifier, "T1");
    // matchingOverrideIdentifier copies the object id.
    EXPECT_EQ(shared.matchingOverrideIdentifier, "T1");
    EXPECT_EQ(shared.name, "");
    // A missing textStyle or a missing do_objectID fails the shared style.
    EXPECT_FALSE(decodes<Tarnwick::SharedTextStyle>(R"({"do_objectID":"T1","value":{}})"));
    EXPECT_FALSE(decodes<Tarnwick::SharedTextStyle>(R"({"value":{"textStyle":{)" + font + "}}}"));
}

} // namespace
