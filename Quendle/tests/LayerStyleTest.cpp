/*
 * Checks JSON coding of style-related records. BlendMode decodes only its service spellings.
 * Lenient keys drop unknown kinds and null values, while missing required keys fail a record. A
 * parameterised table covers malformed records that must throw DecodingError. Constraints, grid
 * columns, source files, asset contents and asset partials round trip, and the tests show which
 * identifiers are never written back. red is a colour record spliced into several inputs.
 */
#include <Quendle/AssetContent.h>
#include <Quendle/BlendMode.h>
#include <Quendle/Blur.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/EncodingError.h>
#include <Quendle/Gradient.h>
#include <Quendle/GridVertical.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Shadow.h>
#include <Quendle/SourceFile.h>

#include <gtest/gtest.h>

#include <string>

using namespace Quendle;

namespace {

const std::string red = R"({"r":255,"g":0,"b":0,"a":1})";

template <class T> std::string roundTrip(const std::string& json)
{
    return encodeJson(*decodeJson<std::shared_ptr<T>>(json));
}

} // namespace

TEST(BlendMode, EveryCaseRoundTripsThroughItsServiceText)
{
    // Each case's text, quoted as a JSON string, must decode to its mode and encode back to the
    // same string.
    for (const auto& [mode, text] : EnumText<BlendMode>::cases) {
        const std::string json = "\"" + std::string(text) + "\"";
        EXPECT_EQ(decodeJson<BlendMode>(json), mode) << text;
        EXPECT_EQ(encodeJson(mode), json);
    }
    // Pins both the number of cases and one underlying value, so reordering or adding cases shows
    // up here.
    EXPECT_EQ(std::size(EnumText<BlendMode>::cases), 34u);
    EXPECT_EQ(static_cast<int>(BlendMode::destinationAtop), 22);
}

TEST(BlendMode, OnlyTheServiceSpellingsDecode)
{
    // The service's spelling "substract" is the one accepted; the correct spelling, other
    // capitalisations, snake case and empty text are not.
    EXPECT_EQ(enumFromText<BlendMode>("substract"), BlendMode::substract);
    for (const char* text : { "subtract", "Normal", "color_burn", "" })
        EXPECT_FALSE(enumFromText<BlendMode>(text)) << text;
    EXPECT_THROW(decodeJson<BlendMode>(R"("subtract")"), DecodingError);
    // A number is not accepted for a mode.
    EXPECT_THROW(decodeJson<BlendMode>("3"), DecodingError);
}

// Lenient keys swallow any failure; the required keys still fail the record.
TEST(LayerStyleRecords, UnknownKindsAreDroppedAndDefaultsFilledIn)
{
    // "Gaussian" is not a recognised spelling, so the kind is dropped while the negative radius is
    // kept unchecked; the absent kind is not encoded.
    auto blur = decodeJson<std::shared_ptr<Blur>>(R"({"type":"Gaussian","radius":-2})");
    EXPECT_FALSE(blur->kind);
    EXPECT_EQ(blur->radius, -2);
    EXPECT_EQ(encodeJson(*blur), R"({"radius":-2})");

    auto shadow = decodeJson<std::shared_ptr<Shadow>>(
        R"({"type":7,"offsetX":1,"offsetY":-2,"blurRadius":3,"color":)" + red + "}");
    EXPECT_FALSE(shadow->kind);
    EXPECT_EQ(shadow->spread, 0);
    EXPECT_EQ(encodeJson(*shadow),
        R"({"offsetX":1,"offsetY":-2,"blurRadius":3,"spread":0,"color":)"
            + encodeJson(*shadow->color) + "}");

    auto gradient = decodeJson<std::shared_ptr<Gradient>>(
        R"({"type":null,"from":{"x":0,"y":0},"to":{"x":1,"y":1},"angle":null,"colorStops":[]})");
    EXPECT_FALSE(gradient->kind);
    EXPECT_FALSE(gradient->angle);
    EXPECT_EQ(
        encodeJson(*gradient), R"({"from":{"x":0,"y":0},"to":{"x":1,"y":1},"colorStops":[]})");
}

TEST(LayerStyleRecords, GradientKeepsStopsAsSent)
{
    // Stop positions outside 0 to 1 are kept exactly as sent, as is the scale.
    auto gradient = decodeJson<std::shared_ptr<Gradient>>(
        R"({"type":"radial","from":{"x":0.5,"y":0},"to":{"x":0.5,"y":1},"scale":2,"colorStops":[)"
        R"({"position":1.5,"color":)"
        + red + R"(},{"position":-1,"color":)" + red + "}]}");
    EXPECT_EQ(gradient->kind, Gradient::Kind::radial);
    ASSERT_EQ(gradient->stops.size(), 2u);
    EXPECT_EQ(gradient->stops[0]->position, 1.5);
    EXPECT_EQ(gradient->stops[1]->position, -1);
    EXPECT_EQ(gradient->scale, 2);
}

// The name both labels the test case and chooses, by prefix, which record type decode() reads.
struct MalformedCase
{
    const char* name;
    std::string json;
};

// CTest names each case by what this prints.
void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name; }

class MalformedStyleRecord : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedStyleRecord, FailsWithADecodingError)
{
    const std::string& json = GetParam().json;
    const std::string name = GetParam().name;
    // Names with none of the listed prefixes fall through to AssetContent, which the
    // "assetContent" case relies on.
    auto decode = [&] {
        if (name.starts_with("blur"))
            decodeJson<std::shared_ptr<Blur>>(json);
        else if (name.starts_with("shadow"))
            decodeJson<std::shared_ptr<Shadow>>(json);
        else if (name.starts_with("gradient"))
            decodeJson<std::shared_ptr<Gradient>>(json);
        else if (name.starts_with("constraints"))
            decodeJson<std::shared_ptr<LayerConstraints>>(json);
        else if (name.starts_with("grid"))
            decodeJson<std::shared_ptr<GridVertical>>(json);
        else if (name.starts_with("sourceFile"))
            decodeJson<std::shared_ptr<SourceFile>>(json);
        else
            decodeJson<std::shared_ptr<AssetContent>>(json);
    };
    EXPECT_THROW(decode(), DecodingError);
}

// Covers missing or null required keys, strings or numbers where another type is needed, a point
// without y, and keys under names the service does not use ("columnCount", "hasOutsideGutters",
// "_id" for a source file).
INSTANTIATE_TEST_SUITE_P(Cases, MalformedStyleRecord,
    testing::Values(MalformedCase { "blurWithoutRadius", R"({"type":"gaussian"})" },
        MalformedCase { "blurWithNullRadius", R"({"radius":null})" },
        MalformedCase { "shadowWithStringSpread",
            R"({"offsetX":1,"offsetY":2,"blurRadius":3,"spread":"1","color":)" + red + "}" },
        MalformedCase { "shadowWithoutColor", R"({"offsetX":1,"offsetY":2,"blurRadius":3})" },
        MalformedCase { "gradientWithoutStops", R"({"from":{"x":0,"y":0},"to":{"x":1,"y":1}})" },
        MalformedCase { "gradientWithStringAngle",
            R"({"from":{"x":0,"y":0},"to":{"x":1,"y":1},"angle":"9","colorStops":[]})" },
        MalformedCase {
            "gradientWithHalfAPoint", R"({"from":{"x":0},"to":{"x":1,"y":1},"colorStops":[]})" },
        MalformedCase { "gradientWithAStopWithoutColor",
            R"({"from":{"x":0,"y":0},"to":{"x":1,"y":1},"colorStops":[{"position":0}]})" },
        MalformedCase {
            "constraintsWithNumberForBoolean", R"({"horizontal":{"min":1},"vertical":{}})" },
        MalformedCase { "constraintsWithoutVertical", R"({"horizontal":{}})" },
        MalformedCase { "constraintsWithNumberRelativeTo",
            R"({"horizontal":{},"vertical":{},"relativeTo":3})" },
        MalformedCase { "gridWithFractionalCount",
            R"({"columnWidth":1,"numberOfCols":1.5,"gutterWidth":1,"guttersOnOutside":true})" },
        MalformedCase { "gridReadsOnlyItsServiceKeys",
            R"({"columnWidth":1,"columnCount":2,"gutterWidth":1,"hasOutsideGutters":true})" },
        MalformedCase { "sourceFileWithoutY", R"({"id":"d","coordinates":{"x":1}})" },
        MalformedCase {
            "sourceFileWithUnderscoreId", R"({"_id":"d","coordinates":{"x":1,"y":2}})" },
        MalformedCase { "assetContentWithStringOptimized", R"({"optimized":"yes"})" }));

TEST(LayerConstraints, RoundTripsAndNeverSendsALocalRelatedLayer)
{
    const std::string json
        = R"({"horizontal":{},"vertical":{"min":true,"sizingMode":"hug-contents"}})";
    auto constraints = decodeJson<std::shared_ptr<LayerConstraints>>(json);
    EXPECT_FALSE(constraints->horizontal.pinnedToMinEdge);
    EXPECT_EQ(constraints->vertical.pinnedToMinEdge, true);
    EXPECT_FALSE(constraints->vertical.pinnedToMaxEdge);
    EXPECT_EQ(constraints->vertical.sizingMode, LayerConstraints::SizingMode::hugContents);
    EXPECT_EQ(encodeJson(*constraints), json);

    auto caseName = decodeJson<std::shared_ptr<LayerConstraints>>(
        R"({"horizontal":{"sizingMode":"hugContents"},"vertical":{}})");
    // The camel-case spelling is not recognised, but as a lenient key it leaves the mode absent
    // instead of failing.
    EXPECT_FALSE(caseName->horizontal.sizingMode);

    // A local related-layer identifier is left out; a service one is written as "relativeTo".
    constraints->relatedLayerSourceIdentifier = Identifier::local();
    EXPECT_EQ(encodeJson(*constraints), json);
    constraints->relatedLayerSourceIdentifier = Identifier("A1");
    EXPECT_EQ(encodeJson(*constraints),
        R"({"horizontal":{},"vertical":{"min":true,"sizingMode":"hug-contents"},"relativeTo":"A1"})");
}

TEST(GridVertical, KeepsValuesUncheckedAndRoundTrips)
{
    const std::string json
        = R"({"columnWidth":-4,"numberOfCols":0,"gutterWidth":8,"guttersOnOutside":false})";
    auto grid = decodeJson<std::shared_ptr<GridVertical>>(json);
    EXPECT_EQ(grid->columnCount, 0);
    EXPECT_EQ(grid->columnWidth, -4);
    EXPECT_EQ(encodeJson(*grid), json);
}

TEST(SourceFile, LeavesOutLocalIdentifiersButNotPlainStrings)
{
    auto file
        = decodeJson<std::shared_ptr<SourceFile>>(R"({"id":"doc","coordinates":{"x":10,"y":20}})");
    EXPECT_FALSE(file->name);
    EXPECT_FALSE(file->pageIdentifier);
    EXPECT_FALSE(file->shareIdentifier);
    EXPECT_EQ(encodeJson(*file), R"({"id":"doc","coordinates":{"x":10,"y":20}})");

    // The local identifier and share identifier are omitted. The name is kept though it starts
    // with "MACOS", because it is a plain string rather than an identifier.
    file->identifier = Identifier::local();
    file->name = "MACOS-looking name";
    file->shareIdentifier = Identifier::local();
    file->pageIdentifier = Identifier("page");
    const std::string encoded = encodeJson(*file);
    EXPECT_EQ(
        encoded, R"({"name":"MACOS-looking name","pageId":"page","coordinates":{"x":10,"y":20}})");
    // Without its identifier the output is no longer a complete source file.
    EXPECT_THROW(decodeJson<std::shared_ptr<SourceFile>>(encoded), DecodingError);
}

TEST(AssetContent, ToleratesNewStatusesFormatsAndDensities)
{
    auto content = decodeJson<std::shared_ptr<AssetContent>>(R"({"url":"https://cdn.test/a.png"})");
    EXPECT_FALSE(content->identifier);
    EXPECT_FALSE(content->status);
    EXPECT_FALSE(content->isOptimized);
    EXPECT_FALSE(content->densityScale);
    EXPECT_FALSE(content->format);
    EXPECT_EQ(encodeJson(*content), R"({"url":"https://cdn.test/a.png"})");

    struct Case
    {
        const char* json;
        std::optional<double> densityScale;
    };
    // A numeric densityScale wins over density. "xxxhdpi" maps to 4 and "hdpi" to 1.5. A null
    // densityScale falls back to density "2x". A string densityScale with density "5x" leaves the
    // scale absent.
    const Case cases[] = {
        { R"({"densityScale":3,"density":"1x"})", 3 },
        { R"({"density":"xxxhdpi"})", 4 },
        { R"({"density":"hdpi"})", 1.5 },
        { R"({"densityScale":"2","density":"5x"})", std::nullopt },
        { R"({"densityScale":null,"density":"2x"})", 2 },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(decodeJson<std::shared_ptr<AssetContent>>(testCase.json)->densityScale,
            testCase.densityScale)
            << testCase.json;

    auto unknown = decodeJson<std::shared_ptr<AssetContent>>(
        R"({"_id":"c1","status":"rendering","format":"heic","optimized":true,"path":"p"})");
    EXPECT_FALSE(unknown->status);
    EXPECT_FALSE(unknown->format);
    EXPECT_TRUE(unknown->isOptimized);
    // Identifier, optimisation flag and path are the service's; they are never sent back.
    EXPECT_EQ(encodeJson(*unknown), "{}");

    // allFormats begins with png and ends with webp.
    EXPECT_EQ(AssetContent::allFormats.front(), AssetContent::Format::png);
    EXPECT_EQ(AssetContent::allFormats.back(), AssetContent::Format::webp);
}

TEST(AssetPartial, KeepsAbsentContentsApartFromEmptyOnes)
{
    // Absent contents stay nullopt, unlike an empty list, which decodes to an empty vector.
    EXPECT_FALSE(decodeJson<AssetPartial>(R"({"_id":"a"})").contents);
    auto partial = decodeJson<AssetPartial>(R"({"_id":"a","contents":[]})");
    ASSERT_TRUE(partial.contents);
    EXPECT_TRUE(partial.contents->empty());
    // A record with no "_id" and a numeric content URL fails the whole partial.
    EXPECT_THROW(decodeJson<AssetPartial>(R"({"contents":[{"url":5}]})"), DecodingError);
}
