/*
 * Checks the JSON decoding rules for records, numbers, strings, enumerations and nesting along two
 * routes. decodeText reads straight from the text, while parseText followed by decodeBuffered goes
 * through a buffered value tree. Errors are compared by exact message text. A Case row names the
 * buffered message only where the two routes report differently.
 */
#include <Quillet/src/json/Decode.h>
#include <Quillet/src/xd/models/Bounds.h>
#include <Quillet/src/xd/models/Fill.h>
#include <Quillet/src/xd/models/Styles.h>

#include <gtest/gtest.h>

#include <ostream>

#include <string>

using namespace Quillet;
using xd::models::Bounds;

namespace {

// Decodes T from the text directly, and from the same text buffered first.
template <class T> std::string directly(const std::string& text)
{
    // Turns either outcome into a string, so both routes compare with one EXPECT_EQ.
    auto result = json::decodeText<T>(text);
    return result ? std::string("ok") : result.error().message();
}

template <class T> std::string buffered(const std::string& text)
{
    // A syntax error stops here. Its message is then the same as the direct one unless a Case says
    // otherwise.
    auto value = json::parseText(text);
    if (!value)
        return value.error().message();
    auto result = json::decodeBuffered<T>(std::move(value).value());
    return result ? std::string("ok") : result.error().message();
}

// nested(3, "x") gives "[[[x]]]".
std::string nested(int depth, const std::string& inner = "")
{
    return std::string(static_cast<std::size_t>(depth), '[') + inner
        + std::string(static_cast<std::size_t>(depth), ']');
}

struct Case
{
    const char* text;
    const char* direct;
    const char* buffered; // null: the same as directly
};

// CTest names each case by what this prints.
void PrintTo(const Case& row, std::ostream* out) { *out << row.text; }

} // namespace

class BoundsDecoding : public testing::TestWithParam<Case>
{
};

TEST_P(BoundsDecoding, GivesTheSameResultOrTheNamedDifference)
{
    const Case& c = GetParam();
    EXPECT_EQ(directly<Bounds>(c.text), c.direct);
    EXPECT_EQ(buffered<Bounds>(c.text), c.buffered ? c.buffered : c.direct);
}

// Unknown keys such as "extra" are skipped, but key names are case-sensitive. Four array elements
// fill a Bounds by position. With five elements, the direct route sees trailing characters while
// the buffered one reports the length. Null reads as "unit value" when buffered. 1e-999 underflows
// and is accepted, while 1e999 is out of range. An escaped key counts as the key it spells, so it
// clashes with a plain "x".
INSTANTIATE_TEST_SUITE_P(RecordRules, BoundsDecoding,
    testing::Values(Case { R"({"x": 1, "y": 2, "w": 3, "h": 4, "extra": {"deep": [1, [2, [3]]]}})",
                        "ok", nullptr },
        Case { R"({"X": 1, "y": 2, "w": 3, "h": 4})", "missing field `x`", nullptr },
        Case { R"({"x": 1, "x": 1, "y": 2, "w": 3, "h": 4})", "duplicate field `x`", nullptr },
        Case { R"({"x": 1, "y": 2})", "missing field `w`", nullptr },
        Case { "[1, 2, 3, 4]", "ok", nullptr },
        Case { "[1, 2]", "invalid length 2, expected struct Bounds with 4 elements", nullptr },
        Case { "[1, 2, 3, 4, 5]", "trailing characters",
            "invalid length 5, expected 4 elements in sequence" },
        Case { "[1, 2, 3, 4,]", "trailing comma", "trailing comma" },
        Case { R"({"x": "5", "y": 2, "w": 3, "h": 4})", R"(invalid type: string "5", expected f64)",
            nullptr },
        Case { R"({"x": null, "y": 2, "w": 3, "h": 4})", "invalid type: null, expected f64",
            "invalid type: unit value, expected f64" },
        Case { "null", "invalid type: null, expected struct Bounds",
            "invalid type: unit value, expected struct Bounds" },
        Case { R"("a\"b")", R"(invalid type: string "a\"b", expected struct Bounds)", nullptr },
        Case { "[1, 2, 3, 4] \n\t ", "ok", nullptr },
        Case { "[1, 2, 3, 4] x", "trailing characters", nullptr },
        Case { R"({"x": tru})", "expected ident", nullptr },
        Case { R"({"x": 1,})", "trailing comma", nullptr },
        Case { R"({"x": 1 "y": 2})", "expected `,` or `}`", nullptr },
        Case { R"({"x" 1})", "expected `:`", nullptr },
        Case { R"({1: 2})", "key must be a string", nullptr },
        Case { R"({"x": 1)", "EOF while parsing an object", nullptr },
        Case { R"([1, 2)", "EOF while parsing a list", nullptr },
        Case { "", "EOF while parsing a value", nullptr },
        Case { R"({"x": 01})", "invalid number", nullptr },
        Case { R"({"x": 1.})", "invalid number", nullptr },
        Case { R"({"x": 1e999})", "number out of range", nullptr },
        Case { R"({"x": 1e-999, "y": 0, "w": 0, "h": 0})", "ok", nullptr },
        Case { R"({"s": "\q"})", "invalid escape", nullptr },
        Case { "{\"s\": \"a\x01\"}",
            "control character (\\u0000-\\u001F) found while parsing a string", nullptr },
        Case { R"({"s": "\ud800"})", "lone leading surrogate in hex escape", nullptr },
        Case { R"({"s": "\u12"})", "unexpected end of hex escape", nullptr },
        Case { "{\"s\": \"\xff\"}", "invalid unicode code point", nullptr },
        Case { R"({"s": "abc)", "EOF while parsing a string", nullptr },
        Case { R"({"x": @})", "expected value", nullptr },
        Case { R"({"\u0078": 1, "y": 2, "w": 3, "h": 4})", "ok", nullptr },
        Case { R"({"x": 1, "\u0078": 1, "y": 2, "w": 3, "h": 4})", "duplicate field `x`", nullptr },
        Case { R"({"\q": 1})", "invalid escape", nullptr },
        Case { "{\"\xff\": 1}", "invalid unicode code point", nullptr }));

TEST(RecordDecoding, DirectFailuresCarryTheirTextPosition)
{
    // The position is on the second line, where the repeated key stands.
    const auto result = json::decodeText<Bounds>("{\"x\": 1,\n  \"x\": 2}");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().toString(), "duplicate field `x` at line 2 column 6");

    const auto syntax = json::decodeText<Bounds>("[1, 2,\n 3, 4, ]");
    ASSERT_FALSE(syntax);
    EXPECT_EQ(syntax.error().line(), 2u);
    EXPECT_EQ(syntax.error().column(), 8u);
}

TEST(RecordDecoding, NumericKindsTellWhatTheyFound)
{
    // A packed colour is an unsigned 32-bit integer.
    const auto colour = [](const std::string& value) {
        // A u32 accepts only integer text, up to 4294967295. 1.0 and 2.5e1 are refused as floating
        // point even though their values are whole. A value past 64 bits is read as floating
        // point.
        return directly<xd::models::Fill>(R"({"type": "solid", "color": )" + value + "}");
    };
    EXPECT_EQ(colour("4294967295"), "ok");
    EXPECT_EQ(colour("1.0"), "invalid type: floating point `1`, expected u32");
    EXPECT_EQ(colour("2.5e1"), "invalid type: floating point `25`, expected u32");
    EXPECT_EQ(colour("-1"), "invalid value: integer `-1`, expected u32");
    EXPECT_EQ(colour("4294967296"), "invalid value: integer `4294967296`, expected u32");
    EXPECT_EQ(colour("18446744073709551616"),
        "invalid type: floating point `18446744073709551616`, expected u32");
    EXPECT_EQ(colour("true"), "invalid type: boolean `true`, expected u32");

    auto bounds = json::decodeText<Bounds>(R"({"x": 5, "y": -2, "w": 1e2, "h": 0.5})");
    ASSERT_TRUE(bounds);
    // An f64 field accepts integers, negative numbers and exponents alike.
    EXPECT_EQ(bounds.value(), (Bounds { 5.0, -2.0, 100.0, 0.5 }));
}

TEST(RecordDecoding, EscapedKeysInsideTaggedValuesAreTheKeysTheySpell)
{
    // Inside a tagged value, escaped keys match too, and a duplicate is found across escaped and
    // plain spellings.
    auto fill = json::decodeText<xd::models::Fill>(R"({"type": "solid", "c\u006flor": 5})");
    ASSERT_TRUE(fill);
    const auto* solid = std::get_if<xd::models::ColorFill>(&fill.value().value);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->color, 5u);
    EXPECT_EQ(directly<xd::models::Fill>(R"({"type": "solid", "color": 1, "c\u006flor": 2})"),
        "duplicate field `color`");
    EXPECT_EQ(directly<xd::models::Fill>(R"({"\u0074ype": "solid", "type": "solid"})"),
        "duplicate field `type`");
}

TEST(RecordDecoding, StringsResolveEscapesAndSurrogatePairs)
{
    auto value = json::parseText(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
    ASSERT_TRUE(value);
    // Every short escape resolves, and a surrogate pair combines into a single four-byte UTF-8
    // sequence.
    EXPECT_EQ(value.value().asString(), "a\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(RecordDecoding, BufferedObjectsKeepWrittenOrderAndDuplicates)
{
    auto value = json::parseText(R"({"b": 1, "a": [true, null, -3, 2.5, "s"], "b": {}})");
    ASSERT_TRUE(value);
    const auto& entries = value.value().asObject();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "b");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[2].key, "b");
    const auto& list = entries[1].value.asList();
    // Buffered numbers keep their kind: -3 is Negative and 2.5 is Float.
    EXPECT_EQ(list[2].kind(), json::BufferedValue::Kind::Negative);
    EXPECT_EQ(list[3].kind(), json::BufferedValue::Kind::Float);

    // The generic form sorts the keys and keeps the last of equal ones.
    const auto generic = std::move(value).value().toGeneric();
    ASSERT_EQ(generic.asObject().size(), 2u);
    EXPECT_EQ(generic.asObject()[0].key, "a");
    EXPECT_EQ(generic.asObject()[1].value.kind(), json::BufferedValue::Kind::Object);
}

TEST(RecordDecoding, NestingBudgetAllows127LevelsAndFailsThe128th)
{
    // 127 levels of brackets parse, and the 128th level is refused.
    EXPECT_TRUE(json::parseText(nested(127)));
    const auto deep = json::parseText(nested(128));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message(), "recursion limit exceeded");

    // A skipped value passes over any depth; a buffered one counts every level.
    const std::string skipped
        = R"({"x": 1, "y": 2, "w": 3, "h": 4, "extra": )" + nested(100000) + "}";
    // A value skipped by Bounds passes at any depth.
    EXPECT_EQ(directly<Bounds>(skipped), "ok");
    // Fill counts the levels of its skipped value against the budget, so 200 levels fail.
    EXPECT_EQ(directly<xd::models::Fill>(R"({"type": "solid", "extra": )" + nested(200) + "}"),
        "recursion limit exceeded");
    // Skipping still checks syntax, so the x in the innermost brackets is reported.
    EXPECT_EQ(directly<Bounds>(R"({"extra": )" + nested(100000, "x") + "}"), "expected value");
}

TEST(RecordDecoding, EnumerationsDirectAndBuffered)
{
    const auto stroke = [](const std::string& position) {
        // A complete stroke in which only the position value changes.
        return R"({"enabled": true, "type": "solid", "color": 0, "weight": 1, "position": )"
            + position + R"(, "joins": "round", "endCaps": "round", "miterLimit": 4})";
    };
    // Both a string and a map with exactly one key and a null value are accepted. For an empty
    // map, a map with two keys, or a number, the direct route reports only "expected value", while
    // the buffered one names the shape it wanted.
    const Case cases[] = {
        { R"("center")", "ok", nullptr },
        { R"({"center": null})", "ok", nullptr },
        { R"("middle")", "unknown variant `middle`, expected one of `inside`, `outside`, `center`",
            nullptr },
        { R"({"center": 1})", "invalid type: integer `1`, expected unit", nullptr },
        { "{}", "expected value", "invalid value: map, expected map with a single key" },
        { R"({"inside": null, "outside": null})", "expected value",
            "invalid value: map, expected map with a single key" },
        { "5", "expected value", "invalid type: integer `5`, expected string or map" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(directly<xd::models::Stroke>(stroke(c.text)), c.direct);
        EXPECT_EQ(buffered<xd::models::Stroke>(stroke(c.text)), c.buffered ? c.buffered : c.direct);
    }
    // "dashed" is refused as a stroke type; only "solid" is accepted.
    EXPECT_EQ(directly<xd::models::Stroke>(R"({"enabled": true, "type": "dashed"})"),
        "unknown variant `dashed`, expected `solid`");
}
