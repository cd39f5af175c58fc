/*
 * Checks how RenditionsRequest::make turns flat lists of node and scale arguments into typed
 * renditions, and how the request serialises to compact and indented JSON.
 */
#include <Quillet/src/xd/models/RenditionsRequest.h>

#include <gtest/gtest.h>

using namespace Quillet::xd::models;

namespace {

TEST(RenditionsRequest, ExpandsScaleListsAndKeepsTheFormatOrder)
{
    // The PNG list alternates node and scale list. A's "1,,2.5,x" gives 1 and 2.5, with the empty
    // and non-numeric pieces dropped. B's empty list and C's " 3", which has a leading space, give
    // no renditions. The lists come out in the order PNG, JPG, SVG, PDF.
    const auto request = RenditionsRequest::make(
        "/d.xd", { "A", "1,,2.5,x", "B", "", "C", " 3" }, { "J", "1" }, { "a", "b" }, { "p" });
    const std::vector<Rendition> expected {
        PNGRendition { "A", 1.0, std::nullopt, std::nullopt },
        PNGRendition { "A", 2.5, std::nullopt, std::nullopt },
        JPGRendition { "J", 1.0, std::nullopt, 100.0, std::nullopt },
        SVGRendition::make("a"),
        SVGRendition::make("b"),
        PDFRendition::make("p"),
    };
    EXPECT_EQ(request.renditions, expected);
    // Scales are written with one decimal place, as 1.0. The JPG carries quality 100.0, and each
    // SVG carries minify false and embedImages true.
    EXPECT_EQ(request.toJson(),
        R"({"request":"get.renditions","document":"/d.xd","renditions":[)"
        R"({"type":"png","node":"A","scale":1.0},{"type":"png","node":"A","scale":2.5},)"
        R"({"type":"jpg","node":"J","scale":1.0,"quality":100.0},)"
        R"({"type":"svg","node":"a","minify":false,"embedImages":true},)"
        R"({"type":"svg","node":"b","minify":false,"embedImages":true},{"type":"pdf","node":"p"}]})");
}

TEST(RenditionsRequest, SkipsPiecesThatAreNotFiniteNumbers)
{
    EXPECT_EQ(
        RenditionsRequest::parseScales("1,+2,.5,3e0"), (std::vector<double> { 1, 2, 0.5, 3 }));
    // inf, nan and the overflowing 1e999 are rejected, "1 " fails on its trailing space, and empty
    // pieces are skipped.
    EXPECT_TRUE(RenditionsRequest::parseScales(",x,inf,nan,1e999,1 ,").empty());
    // A trailing odd value has no scale list and gives nothing.
    EXPECT_TRUE(RenditionsRequest::make("/d", { "A" }, { "B" }, {}, {}).renditions.empty());
}

TEST(RenditionsRequest, IndentsForTheDebugEcho)
{
    const auto request = RenditionsRequest::make("/d", {}, {}, {}, { "p" });
    EXPECT_EQ(request.toJson(true),
        "{\n  \"request\": \"get.renditions\",\n  \"document\": \"/d\",\n  \"renditions\": [\n    "
        "{\n"
        "      \"type\": \"pdf\",\n      \"node\": \"p\"\n    }\n  ]\n}");
}

} // namespace
