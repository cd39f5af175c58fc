/*
 * Tests that decoding style records from JSON tolerates damage where the format allows it and
 * fails where it must. Each test builds JSON text around the shared red colour record. It then
 * either checks the decoded fields or uses decodes to expect a failure. Together the tests fix the
 * defaults for absent context settings, which bad list entries are dropped, how dash patterns,
 * gradient stops and colours are normalised, and how raw blend mode numbers map onto Quendle's
 * modes.
 */
#include "DecodeJson.h"

#include <Tarnwick/Style.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Tarnwick::BlendMode;
using Tarnwick::Fill;
using Tarnwick::Style;

// A complete colour record; several records below need one to decode.
const std::string red = R"({"_class":"color","red":1,"green":0,"blue":0,"alpha":1})";

TEST(Style, ContextSettingsDefaultsDifferForStylesAndFills)
{
    // One row holds the context settings text, starting with a comma, and what a style and a fill
    // decoded with it should hold.
    struct Case
    {
        std::string settings;
        double styleOpacity;
        std::optional<BlendMode> styleBlend;
        double fillOpacity;
        std::optional<BlendMode> fillBlend;
    };
    // Absent, null or non-object settings leave both records at full opacity with normal blending.
    // An empty object instead gives a style zero opacity and no blend mode, while a fill keeps
    // opacity 1. Opacity is clamped into 0 to 1, so 1.5 gives 1 and -0.2 gives 0. An unknown raw
    // blend mode such as 99, or a fractional one such as 2.5, gives none.
    const Case cases[] = {
        { "", 1, BlendMode::normal, 1, BlendMode::normal },
        { R"(,"contextSettings":null)", 1, BlendMode::normal, 1, BlendMode::normal },
        { R"(,"contextSettings":3)", 1, BlendMode::normal, 1, BlendMode::normal },
        { R"(,"contextSettings":{})", 0, std::nullopt, 1, std::nullopt },
        { R"(,"contextSettings":{"opacity":1.5,"blendMode":2})", 1, BlendMode::multiply, 1,
            BlendMode::multiply },
        { R"(,"contextSettings":{"opacity":-0.2,"blendMode":99})", 0, std::nullopt, 0,
            std::nullopt },
        { R"(,"contextSettings":{"opacity":0.5,"blendMode":22})", 0.5, BlendMode::destionationAtop,
            0.5, BlendMode::destionationAtop },
        { R"(,"contextSettings":{"opacity":1,"blendMode":2.5})", 1, std::nullopt, 1, std::nullopt },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.settings);
        // Dropping the leading comma makes the settings the style's only key; an empty row gives
        // "{}".
        const Style style
            = decodeJson<Style>("{" + row.settings.substr(row.settings.empty() ? 0 : 1) + "}");
        EXPECT_EQ(style.opacity, row.styleOpacity);
        EXPECT_EQ(style.blendMode, row.styleBlend);
        // A fill needs isEnabled, so the settings follow it with their comma kept.
        const Fill fill = decodeJson<Fill>(R"({"isEnabled":true)" + row.settings + "}");
        EXPECT_EQ(fill.opacity, row.fillOpacity);
        EXPECT_EQ(fill.blendMode, row.fillBlend);
    }
    // A string opacity fails the whole record rather than falling back to a default.
    EXPECT_FALSE(decodes<Style>(R"({"contextSettings":{"opacity":"1"}})"));
    EXPECT_FALSE(decodes<Fill>(R"({"isEnabled":true,"contextSettings":{"opacity":"1"}})"));
}

TEST(Style, ListsAreTolerantAndIndependent)
{
    const std::string goodFill = R"({"isEnabled":1,"fillType":0,"color":)" + red + "}";
    const std::string shadow
        = R"({"isEnabled":1,"offsetX":-2,"offsetY":4,"blurRadius":6,"spread":0,"color":)" + red
        + "}";
    // Two good fills surround an entry lacking isEnabled and a bare string, and only the good ones
    // survive. A borders value that is not a list gives an empty list. A shadow missing its
    // offsets, blur, spread and colour is dropped.
    const Style style = decodeJson<Style>(R"({"fills":[)" + goodFill + R"(,{"fillType":0},"x",)"
        + goodFill + R"(],"borders":"none","shadows":[{"isEnabled":1}],"innerShadows":[)" + shadow
        + "," + shadow + "]}");
    EXPECT_EQ(style.fills.size(), 2u);
    EXPECT_TRUE(style.borders.empty());
    EXPECT_TRUE(style.shadows.empty());
    ASSERT_EQ(style.innerShadows.size(), 2u);
    EXPECT_EQ(style.innerShadows[0].x, -2);
    EXPECT_FALSE(style.blur);
    EXPECT_FALSE(style.textStyle);

    // Unlike list entries, a blur that fails to decode fails the whole style.
    EXPECT_FALSE(decodes<Style>(R"({"blur":{"isEnabled":false}})")) << "a bad blur fails the style";
    const auto blur
        = decodeJson<Style>(R"({"blur":{"isEnabled":false,"radius":10,"type":7}})").blur;
    ASSERT_TRUE(blur);
    EXPECT_FALSE(blur->kind);
    EXPECT_FALSE(decodes<Style>(R"({"textStyle":{"attributes":{}}})"))
        << "a text style without a font";
    EXPECT_FALSE(decodes<Style>("[]"));
}

TEST(Style, DashPattern)
{
    // The first two numbers are taken, so [4,2,8] gives 4,2. A single number or a zero gap repeats
    // the dash, so [4] gives 4,4. A zero dash, an empty list or no pattern give none.
    const std::pair<const char*, std::optional<Tarnwick::DashPattern>> cases[] = {
        { R"({"borderOptions":{"dashPattern":[4,2,8]}})", Tarnwick::DashPattern { 4, 2 } },
        { R"({"borderOptions":{"dashPattern":[4]}})", Tarnwick::DashPattern { 4, 4 } },
        { R"({"borderOptions":{"dashPattern":[4,0]}})", Tarnwick::DashPattern { 4, 4 } },
        { R"({"borderOptions":{"dashPattern":[0,2]}})", std::nullopt },
        { R"({"borderOptions":{"dashPattern":[]}})", std::nullopt },
        { R"({"borderOptions":{}})", std::nullopt },
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(decodeJson<Style>(json).dashPattern, expected) << json;
    EXPECT_FALSE(decodes<Style>(R"({"borderOptions":{"dashPattern":[4,"2"]}})"));
}

TEST(Style, FillKinds)
{
    const auto kindOf = [](const std::string& keys) {
        return decodeJson<Fill>(R"({"isEnabled":true,)" + keys + "}").kind;
    };
    ASSERT_TRUE(kindOf(R"("fillType":0,"color":)" + red));
    // fillType 0 with a colour yields the variant's first alternative.
    EXPECT_EQ(kindOf(R"("fillType":0,"color":)" + red)->index(), 0u);
    EXPECT_TRUE(std::holds_alternative<Fill::Pattern>(*kindOf(R"("fillType":4)")));
    EXPECT_TRUE(std::holds_alternative<Fill::Noise>(*kindOf(R"("fillType":5)")));
    // Types 1, 2 and 3, a colour lacking alpha, and a fillType given as text all decode but leave
    // no kind.
    for (const char* keys : { R"("fillType":2)", R"("fillType":3)",
             R"("fillType":0,"color":{"red":1,"green":1,"blue":1})", R"("fillType":1)",
             R"("fillType":"0")" })
        EXPECT_FALSE(kindOf(keys)) << keys;

    // Only the number 1 enables a fill; 0, 2 and the literal false all disable it.
    const std::pair<const char*, bool> enabled[]
        = { { "1", true }, { "0", false }, { "2", false }, { "false", false } };
    for (const auto& [value, expected] : enabled)
        EXPECT_EQ(
            decodeJson<Fill>(std::string(R"({"isEnabled":)") + value + "}").isEnabled, expected)
            << value;
    // Without isEnabled a fill fails even when its type is known.
    EXPECT_FALSE(decodes<Fill>(R"({"fillType":4})"));
}

TEST(Style, Gradients)
{
    // Positions -0.5 and 1.7 fall outside 0 to 1, and the last stop has no colour.
    const std::string stops = R"("stops":[{"position":-0.5,"color":)" + red
        + R"(},{"position":0.3,"color":)" + red + R"(},{"position":1.7,"color":)" + red
        + R"(},{"position":0.5}])";
    const auto gradient = decodeJson<Tarnwick::Gradient>(
        R"({"gradientType":1,"from":"{0.5, 0}","to":{"x":0.2,"y":0.3},"elipseLength":2,)" + stops
        + "}");
    EXPECT_EQ(gradient.kind, Tarnwick::Gradient::Kind::radial);
    EXPECT_EQ(gradient.from, (Tarnwick::Point { 0.5, 0 }));
    EXPECT_EQ(gradient.to, (Tarnwick::Point { 0.2, 0.3 }));
    // The colourless stop is dropped, leaving three, and positions are clamped: -0.5 becomes 0 and
    // 1.7 becomes 1.
    ASSERT_EQ(gradient.stops.size(), 3u);
    EXPECT_EQ(gradient.stops[0].position, 0);
    EXPECT_EQ(gradient.stops[2].position, 1);

    const std::string ends = R"("from":"{0,0}","to":"{1,1}")";
    // An unknown gradientType, 3, decodes with no kind, while missing stops, a missing
    // elipseLength or a numeric from fail.
    EXPECT_FALSE(decodeJson<Tarnwick::Gradient>(
        R"({"gradientType":3,"elipseLength":0,"stops":[],)" + ends + "}")
                     .kind);
    EXPECT_FALSE(decodes<Tarnwick::Gradient>(R"({"elipseLength":0,)" + ends + "}")) << "no stops";
    EXPECT_FALSE(decodes<Tarnwick::Gradient>(R"({"stops":[],)" + ends + "}"))
        << "no ellipse length";
    EXPECT_FALSE(
        decodes<Tarnwick::Gradient>(R"({"stops":[],"elipseLength":0,"from":7,"to":"{1,1}"})"));
    EXPECT_EQ(Tarnwick::Point::fromString("nonsense"), (Tarnwick::Point { 0, 0 }));
}

TEST(Style, BordersShadowsAndBlurs)
{
    // position 1 maps to inside, and the fill keys sit beside the border's own keys.
    const auto border = decodeJson<Tarnwick::Border>(
        R"({"position":1,"thickness":2,"isEnabled":true,"fillType":0,"color":)" + red + "}");
    EXPECT_EQ(border.position, Tarnwick::Border::Position::inside);
    EXPECT_EQ(border.thickness, 2);
    ASSERT_TRUE(border.fill.color());
    // fillType 1 leaves the fill without a kind, yet the border still decodes.
    EXPECT_FALSE(decodeJson<Tarnwick::Border>(
        R"({"position":0,"thickness":1,"isEnabled":true,"fillType":1})")
                     .fill.kind);
    // An unknown position, a missing thickness and a missing isEnabled each fail the border.
    for (const char* json : { R"({"position":3,"thickness":1,"isEnabled":true})",
             R"({"position":0,"isEnabled":true})", R"({"position":0,"thickness":1})" })
        EXPECT_FALSE(decodes<Tarnwick::Border>(json)) << json;

    // A shadow's isEnabled given as the text "1" fails; the next record lacks spread and fails
    // too.
    EXPECT_FALSE(decodes<Tarnwick::Shadow>(
        R"({"isEnabled":"1","offsetX":0,"offsetY":0,"blurRadius":0,"spread":0,"color":)" + red
        + "}"));
    EXPECT_FALSE(decodes<Tarnwick::Shadow>(
        R"({"isEnabled":1,"offsetX":0,"offsetY":0,"blurRadius":0,"color":)" + red + "}"));
    const auto blur = decodeJson<Tarnwick::Blur>(R"({"isEnabled":false,"radius":10,"type":0})");
    EXPECT_FALSE(blur.isEnabled);
    // A disabled blur still keeps its kind; type 0 is gaussian.
    EXPECT_EQ(blur.kind, Tarnwick::Blur::Kind::gaussian);
}

TEST(Style, ColoursAndBlendModes)
{
    // Out-of-range components such as red 2 and alpha -1 are kept as given. A null swatchID leaves
    // no source identifier.
    const auto color = decodeJson<Tarnwick::Color>(
        R"({"_class":"color","red":2,"green":0.5,"blue":0,"alpha":-1,"swatchID":null})");
    EXPECT_FALSE(color.sourceIdentifier);
    EXPECT_EQ(color.red, 2);
    EXPECT_EQ(color.alpha, -1);
    // A numeric swatchID fails the colour, as does a missing alpha.
    EXPECT_FALSE(
        decodes<Tarnwick::Color>(R"({"red":1,"green":1,"blue":1,"alpha":1,"swatchID":5})"));
    EXPECT_FALSE(decodes<Tarnwick::Color>(R"({"red":1,"green":1,"blue":1})"));

    // a and b share their first identifier and compare equal despite different components. c
    // differs from a only in that identifier and does not match. d has only the second identifier
    // set and matches a on equal components.
    const Tarnwick::Color a { "S", std::nullopt, 1, 0, 0, 1 };
    const Tarnwick::Color b { "S", std::nullopt, 0, 1, 0, 1 };
    const Tarnwick::Color c { "T", std::nullopt, 1, 0, 0, 1 };
    const Tarnwick::Color d { std::nullopt, "named", 1, 0, 0, 1 };
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a, d);

    EXPECT_EQ(
        Tarnwick::modelBlendMode(BlendMode::destionationOut), Quendle::BlendMode::destinationOut);
    EXPECT_EQ(
        Tarnwick::modelBlendMode(BlendMode::destionationAtop), Quendle::BlendMode::destinationAtop);
    EXPECT_EQ(Tarnwick::modelBlendMode(BlendMode::luminosity), Quendle::BlendMode::luminosity);
    // Raw value 22 is accepted in the first test, but 23 and negative values give none.
    EXPECT_FALSE(Tarnwick::blendModeFromRawValue(23));
    EXPECT_FALSE(Tarnwick::blendModeFromRawValue(-1));
}

} // namespace
