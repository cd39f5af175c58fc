/*
 * Tests the JSON decoding and encoding of layout padding, layout enumerations and ranged text
 * styles. Padding accepts side keys and horizontal or vertical shorthands but writes back only
 * sides. Enumerations with unknown values decode as empty. Missing or mistyped padding and gap,
 * and incomplete ranges or styles, fail with a DecodingError of the expected kind.
 */
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Layout.h>
#include <Quendle/RangedTextStyle.h>
#include <Quendle/TextStyle.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Quendle;

namespace {

// Wraps a padding object with a zero gap; extra, if given, must begin with a comma.
std::string layoutJson(const std::string& padding, const std::string& extra = {})
{
    return R"({"padding":)" + padding + R"(,"gap":0)" + extra + "}";
}

} // namespace

TEST(Layout, SideKeysWinOverShorthandsAndOnlySidesAreWritten)
{
    using Side = std::optional<double>;
    struct Row
    {
        const char* padding;
        Side top, right, bottom, left;
        const char* encoded;
    };
    // horizontal sets right and left, and vertical sets top and bottom. A side key beats its
    // shorthand whichever comes first, so top 1 wins over vertical 9, while a null bottom falls
    // back to vertical's 9; absent sides are not written.
    const Row rows[] = {
        { R"({"horizontal":8,"vertical":4})", 4, 8, 4, 8,
            R"({"top":4,"right":8,"bottom":4,"left":8})" },
        { R"({"horizontal":8,"left":2})", std::nullopt, 8, std::nullopt, 2,
            R"({"right":8,"left":2})" },
        { R"({"top":1,"vertical":9,"bottom":null})", 1, std::nullopt, 9, std::nullopt,
            R"({"top":1,"bottom":9})" },
        { "{}", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "{}" },
    };
    for (const Row& row : rows) {
        const auto layout = decodeJson<std::shared_ptr<Layout>>(layoutJson(row.padding));
        EXPECT_EQ(layout->padding.top, row.top) << row.padding;
        EXPECT_EQ(layout->padding.right, row.right) << row.padding;
        EXPECT_EQ(layout->padding.bottom, row.bottom) << row.padding;
        EXPECT_EQ(layout->padding.left, row.left) << row.padding;
        EXPECT_EQ(encodeJson(layout->padding), row.encoded) << row.padding;
    }
}

TEST(Layout, EnumerationsAreLenientButPaddingAndGapAreRequired)
{
    // An unknown string, a number and the camelCase spelling all decode as empty instead of
    // failing; only the hyphenated space-between is recognised, as the next decode shows.
    const auto layout = decodeJson<std::shared_ptr<Layout>>(layoutJson(
        "{}", R"(,"direction":"diagonal","itemAlignment":3,"distribution":"spaceBetween")"));
    EXPECT_FALSE(layout->direction);
    EXPECT_FALSE(layout->itemAlignment);
    EXPECT_FALSE(layout->distribution);
    EXPECT_EQ(layout->gap, 0);

    const auto known = decodeJson<std::shared_ptr<Layout>>(layoutJson(
        "{}", R"(,"direction":"column","itemAlignment":"stretch","distribution":"space-between")"));
    EXPECT_EQ(known->direction, Layout::Direction::column);
    EXPECT_EQ(known->itemAlignment, Layout::Alignment::stretch);
    EXPECT_EQ(known->distribution, Layout::Distribution::spaceBetween);
    // Keys are written in the order direction, padding, gap, itemAlignment, distribution, and an
    // empty padding is still written.
    EXPECT_EQ(encodeJson(known),
        R"({"direction":"column","padding":{},"gap":0,"itemAlignment":"stretch",)"
        R"("distribution":"space-between"})");

    struct Row
    {
        const char* json;
        DecodingError::Kind kind;
    };
    // A missing gap or padding is keyNotFound, a null gap is valueNotFound, and wrong JSON types,
    // including a string inside padding, are typeMismatch, unlike the lenient enumerations.
    const Row failures[] = {
        { R"({"padding":{},"direction":"row"})", DecodingError::Kind::keyNotFound },
        { R"({"padding":{},"gap":null})", DecodingError::Kind::valueNotFound },
        { R"({"padding":{},"gap":"8"})", DecodingError::Kind::typeMismatch },
        { R"({"gap":1})", DecodingError::Kind::keyNotFound },
        { R"({"padding":[],"gap":1})", DecodingError::Kind::typeMismatch },
        { R"({"padding":{"vertical":"4"},"gap":1})", DecodingError::Kind::typeMismatch },
        { R"({"padding":{},"gap":1,"variableReferences":{}})", DecodingError::Kind::typeMismatch },
    };
    for (const Row& row : failures) {
        try {
            decodeJson<std::shared_ptr<Layout>>(row.json);
            ADD_FAILURE() << row.json << " decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), row.kind) << row.json;
        }
    }
}

TEST(RangedTextStyle, RoundTripsRangeThenStyleAndNeedsBoth)
{
    // The input lists style before range and length before location; encoding writes range then
    // style, and location then length.
    const auto run = decodeJson<std::shared_ptr<RangedTextStyle>>(
        R"({"style":{"fontFace":"Inter-Bold","fontSize":16},"range":{"length":5,"location":2}})");
    EXPECT_EQ(run->range.location, 2);
    EXPECT_EQ(run->range.length, 5);
    ASSERT_TRUE(run->textStyle);
    EXPECT_EQ(encodeJson(run),
        R"({"range":{"location":2,"length":5},"style":{"fontFace":"Inter-Bold","fontSize":16}})");

    // Each must fail: a range without a length, a fractional length, no style, and a null range.
    for (const char* json : {
             R"({"range":{"location":0},"style":{}})",
             R"({"range":{"location":0,"length":1.5},"style":{}})",
             R"({"range":{"location":0,"length":1}})",
             R"({"range":null,"style":{}})",
         })
        EXPECT_THROW(decodeJson<std::shared_ptr<RangedTextStyle>>(json), DecodingError) << json;
}
