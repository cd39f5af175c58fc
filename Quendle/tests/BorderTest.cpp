/*
 * Checks Fill and Border coding. fillType decides which payload fills the Fill::kind variant.
 * Unknown enum texts are dropped to empty, but mistyped or incomplete values fail the decode. A
 * Border reads its fill from its own JSON object, so border and fill keys sit side by side. The
 * border's own variableReferences decide what is written over the fill's.
 */
#include <Quendle/Border.h>
#include <Quendle/Color.h>
#include <Quendle/Fill.h>
#include <Quendle/Gradient.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/VariableReference.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// A minimal complete gradient with no color stops, inserted as the "gradient" member of the fills
// below.
constexpr const char* gradientJson
    = R"({"type":"linear","from":{"x":0,"y":0},"to":{"x":1,"y":1},"colorStops":[]})";

std::shared_ptr<Fill> decodeFill(const std::string& json)
{
    return decodeJson<std::shared_ptr<Fill>>(json);
}

std::shared_ptr<Border> decodeBorder(const std::string& json)
{
    return decodeJson<std::shared_ptr<Border>>(json);
}

TEST(Fill, TheFillTypeChoosesThePayload)
{
    // A color is present too, but fillType "gradient" makes the Gradient the payload held in kind.
    const auto gradient = decodeFill(std::string(R"({"fillType":"gradient","color":{"r":1},)")
        + R"("gradient":)" + gradientJson + "}");
    ASSERT_TRUE(gradient->kind);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<Gradient>>(*gradient->kind));

    // Without fillType the color is not read, so kind stays empty and only opacity is written
    // back.
    const auto untyped = decodeFill(R"({"color":{"r":1,"g":2,"b":3,"a":1},"opacity":0.5})");
    EXPECT_FALSE(untyped->kind);
    EXPECT_EQ(encodeJson(*untyped), R"({"opacity":0.5})");
}

TEST(Fill, UnknownTextsAreDroppedButMalformedValuesFail)
{
    // Unknown texts for fillType and blendMode give empty members rather than an error.
    const auto fill = decodeFill(R"({"fillType":"pattern","blendMode":"glow"})");
    EXPECT_FALSE(fill->kind);
    EXPECT_FALSE(fill->blendMode);

    // The raw text is hyphenated ("color-burn") and maps to colorBurn; it is written back in the
    // same form.
    const auto known = decodeFill(R"({"blendMode":"color-burn"})");
    EXPECT_EQ(known->blendMode, BlendMode::colorBurn);
    EXPECT_EQ(encodeJson(*known), R"({"blendMode":"color-burn"})");

    // fillType "color" needs a color object (missing or null fails), a gradient needs its other
    // members, opacity must be a number, and a variable reference without variableSourceId fails.
    for (const char* json : {
             R"({"fillType":"color"})",
             R"({"fillType":"color","color":null})",
             R"({"fillType":"gradient","gradient":{"from":{"x":0,"y":0}}})",
             R"({"opacity":"0.5"})",
             R"({"variableReferences":[{"propertyName":"color"}]})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeFill(json), DecodingError);
    }
}

TEST(Border, SharesItsObjectWithItsFill)
{
    const std::string json = R"({"position":"inside","thickness":2,"fillType":"color",)"
                             R"("color":{"r":1,"g":2,"b":3,"a":1}})";
    // position, thickness and the fill's keys share one JSON object, and encoding writes them back
    // into one object in the same order.
    const auto border = decodeBorder(json);
    EXPECT_EQ(border->position, Border::Position::inside);
    EXPECT_EQ(border->thickness, 2.0);
    ASSERT_TRUE(border->fill && border->fill->kind);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<Color>>(*border->fill->kind));
    EXPECT_EQ(encodeJson(*border), json);

    // An unknown position is dropped. A fill object is still made when no fill keys exist, with
    // every part empty.
    const auto bare = decodeBorder(R"({"thickness":1,"position":"middle"})");
    EXPECT_FALSE(bare->position);
    ASSERT_TRUE(bare->fill);
    EXPECT_FALSE(bare->fill->kind || bare->fill->opacity || bare->fill->blendMode
        || bare->fill->variableReferences);
}

TEST(Border, FailsWithoutThicknessOrWithIncompleteParts)
{
    // thickness is required and must be a number, a color fill needs its color,
    // individualThickness needs all four sides, and dashPattern needs both dash and gap.
    for (const char* json : {
             R"({"fillType":"color","color":{"r":1,"g":2,"b":3,"a":1}})",
             R"({"thickness":"2"})",
             R"({"thickness":1,"fillType":"color"})",
             R"({"thickness":1,"individualThickness":{"top":1,"right":1,"bottom":1}})",
             R"({"thickness":1,"dashPattern":{"dash":4}})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeBorder(json), DecodingError);
    }
    const auto border = decodeBorder(
        R"({"thickness":1,"individualThickness":null,"dashPattern":{"dash":4,"gap":2}})");
    EXPECT_FALSE(border->individualThickness);
    EXPECT_EQ(border->dashPattern, (Border::DashPattern { 4, 2 }));
}

TEST(Border, ItsOwnReferencesWinOverTheFills)
{
    // The one "variableReferences" key is read both as the border's own list and as its fill's.
    const auto decoded = decodeBorder(
        R"({"thickness":1,"variableReferences":[{"variableSourceId":"V1","propertyName":"color"}]})");
    ASSERT_TRUE(decoded->variableReferences && decoded->fill->variableReferences);
    EXPECT_EQ(decoded->variableReferences->size(), 1u);
    EXPECT_EQ(
        decoded->fill->variableReferences->front()->variableSourceIdentifier(), Identifier("V1"));

    // Without a list of its own the border keeps the fill's; with one, even empty, its own wins.
    Border border(Border::Position::center, 1, Border::IndividualThickness { 1, 2, 3, 4 },
        decoded->fill, {}, {});
    // The border was built with no list of its own, so the encoding carries the reference from
    // decoded->fill.
    EXPECT_EQ(encodeJson(border),
        R"({"position":"center","thickness":1,"individualThickness":{"top":1,"right":2,)"
        R"("bottom":3,"left":4},"variableReferences":[{"variableSourceId":"V1",)"
        R"("propertyName":"color"}]})");
    // emplace gives an empty but present list, which is enough to replace the fill's references in
    // the output.
    border.variableReferences.emplace();
    EXPECT_EQ(encodeJson(border),
        R"({"position":"center","thickness":1,"individualThickness":{"top":1,"right":2,)"
        R"("bottom":3,"left":4},"variableReferences":[]})");
}

} // namespace
