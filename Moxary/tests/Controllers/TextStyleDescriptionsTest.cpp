/*
 * Tests the font description helpers. fontNameComponents splits a font name into family, weight,
 * slant and width. fontWidth and fontSlant map descriptive words to enum values. variationAxes
 * lists a style's variation settings, naming the known tags.
 */
#include <Moxary/Controllers/Styles/TextStyle+Descriptions.h>
#include <Quendle/TextStyle.h>

#include <gtest/gtest.h>

using namespace Moxary;

// A hyphen separates the family from the style words. Missing parts default to Regular weight and
// Normal slant and width. A trailing MT is dropped whether joined or hyphenated, but a name
// containing a space is kept whole as the family. A lone style word gives an empty family, a
// numeric weight stays as text, and a joined word such as CondensedExtraBold splits into width and
// weight.
TEST(TextStyleDescriptions, FontNamesSplitIntoFamilyWeightSlantAndWidth)
{
    struct Case
    {
        const char* fontName;
        FontNameComponents expected;
    };
    const Case cases[] = {
        { "Roboto-BoldItalic", { "Roboto", "Bold", "Italic", "Normal" } },
        { "Helvetica-Condensed-Bold", { "Helvetica", "Bold", "Normal", "Condensed" } },
        { "ArialMT", { "Arial", "Regular", "Normal", "Normal" } },
        { "Arial-MT", { "Arial", "Regular", "Normal", "Normal" } },
        { "ArialMT-Bold", { "Arial", "Bold", "Normal", "Normal" } },
        { "ArialMT Pro", { "ArialMT Pro", "Regular", "Normal", "Normal" } },
        { "Bold", { "", "Bold", "Normal", "Normal" } },
        { "Avenir-Heavy", { "Avenir", "Heavy", "Normal", "Normal" } },
        { "Inter-400", { "Inter", "400", "Normal", "Normal" } },
        { "Futura-CondensedExtraBold", { "Futura", "ExtraBold", "Normal", "Condensed" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontNameComponents(QString::fromUtf8(c.fontName)), c.expected) << c.fontName;
}

// Width words match regardless of case, spaces and hyphens, and an unrecognised word such as
// Compressed falls back to normal. For slant, italic wins when both oblique and italic appear.
TEST(TextStyleDescriptions, WidthAndSlantWords)
{
    const std::pair<const char*, FontWidth> widths[] = {
        { "Ultra Condensed", FontWidth::ultraCondensed },
        { "ultra-condensed", FontWidth::ultraCondensed },
        { "UltraCondensed", FontWidth::ultraCondensed },
        { "ExtraCondensed", FontWidth::extraCondensed },
        { "Condensed", FontWidth::condensed },
        { "Semi Expanded", FontWidth::semiExpanded },
        { "Expanded", FontWidth::expanded },
        { "Compressed", FontWidth::normal },
        { "Normal", FontWidth::normal },
        // "semi" only counts before the width word.
        { "Condensed Semi", FontWidth::condensed },
    };
    for (const auto& [word, width] : widths)
        EXPECT_EQ(fontWidth(QString::fromUtf8(word)), width) << word;
    EXPECT_EQ(fontSlant(QStringLiteral("Oblique Italic")), FontSlant::italic);
    EXPECT_EQ(fontSlant(QStringLiteral("oblique")), FontSlant::oblique);
    EXPECT_EQ(fontSlant(QStringLiteral("Normal")), FontSlant::normal);
}

// Known tags come first and carry readable names, with weight before optical sizing. Unknown tags
// follow, unnamed and ordered by tag with digit runs compared by value, so AX9 precedes AX10. An
// empty settings map yields an empty list, while absent settings yield no list at all.
TEST(TextStyleDescriptions, VariationAxesListKnownAxesFirst)
{
    Quendle::TextStyle style("Inter", 14, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt, std::nullopt,
        std::map<std::string, double> { { "opsz", 14 }, { "XTRA", 400 }, { "wght", 700 },
            { "GRAD", 0 }, { "AX10", 1 }, { "AX9", 2 } },
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const auto axes = variationAxes(style);
    ASSERT_TRUE(axes);
    const std::vector<VariationAxis> expected {
        { QStringLiteral("Weight"), QStringLiteral("wght"), 700 },
        { QStringLiteral("Optical sizing"), QStringLiteral("opsz"), 14 },
        { std::nullopt, QStringLiteral("AX9"), 2 },
        { std::nullopt, QStringLiteral("AX10"), 1 },
        { std::nullopt, QStringLiteral("GRAD"), 0 },
        { std::nullopt, QStringLiteral("XTRA"), 400 },
    };
    EXPECT_EQ(*axes, expected);

    style.setFontVariationSettings(std::map<std::string, double> {});
    ASSERT_TRUE(variationAxes(style));
    EXPECT_TRUE(variationAxes(style)->empty());
    style.setFontVariationSettings(std::nullopt);
    EXPECT_FALSE(variationAxes(style));
}
