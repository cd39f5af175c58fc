/*
 * Tests the JSON writer's number formatting and string escaping through its static append helpers,
 * and its compact and indented layout through the streaming builder.
 */
#include <Quillet/src/json/JsonWriter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each helper appends to an empty string, so the result is exactly the text written for one value.
std::string numberText(double value)
{
    std::string text;
    Quillet::JsonWriter::appendNumber(text, value);
    return text;
}

std::string stringText(std::string_view value)
{
    std::string text;
    Quillet::JsonWriter::appendString(text, value);
    return text;
}

TEST(JsonWriter, LaysNumbersOutByTheirDecimalPoint)
{
    // Whole numbers keep ".0" up to 1e15, while 1e16 switches to exponent form. 0.00001 stays
    // decimal but 1e-6 becomes exponent form. Infinities and NaN are written as null.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 0.0, "0.0" },
        { -0.0, "-0.0" },
        { 1.0, "1.0" },
        { 2.0, "2.0" },
        { 100.0, "100.0" },
        { 1e15, "1000000000000000.0" },
        { 1e16, "1e16" },
        { 1.2345678901234568e17, "1.2345678901234568e17" },
        { 12.34, "12.34" },
        { -3.5, "-3.5" },
        { 0.25, "0.25" },
        { 0.5, "0.5" },
        { 0.00001, "0.00001" },
        { 0.000001, "1e-6" },
        { 1e-7, "1e-7" },
        { -1.5e-300, "-1.5e-300" },
        { 128.0 / 255.0, "0.5019607843137255" },
        { 4294967295.0, "4294967295.0" },
        { -42.0, "-42.0" },
        { 9007199254740991.0, "9007199254740991.0" },
        { 9007199254740992.0, "9007199254740992.0" },
        { 9999999999999998.0, "9999999999999998.0" },
        { 1234567890123456.7, "1234567890123456.8" },
        { std::numeric_limits<double>::infinity(), "null" },
        { -std::numeric_limits<double>::infinity(), "null" },
        { std::nan(""), "null" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

TEST(JsonWriter, EscapesOnlyQuotesBackslashesAndControlCharacters)
{
    // The slash and byte 0x7F are kept as they are. Only the quote, the backslash and the tab here
    // are escaped.
    EXPECT_EQ(stringText("a\"b\\c\td\xC3\xA9/\x7F"), "\"a\\\"b\\\\c\\td\xC3\xA9/\x7F\"");
    EXPECT_EQ(stringText(std::string_view("\x01\x1F\b\f\n\r\0", 7)),
        "\"\\u0001\\u001f\\b\\f\\n\\r\\u0000\"");
}

TEST(JsonWriter, WritesCompactOrIndentedLayout)
{
    // Indent 0 writes no whitespace. With indent 2, empty containers still close on the same line
    // as "{}" and "[]".
    for (int indent : { 0, 2 }) {
        Quillet::JsonWriter writer(indent);
        writer.beginObject();
        writer.key("a");
        writer.beginArray();
        writer.unsignedInteger(1);
        writer.boolean(false);
        writer.endArray();
        writer.key("b");
        writer.beginObject();
        writer.endObject();
        writer.key("c");
        writer.beginArray();
        writer.endArray();
        writer.endObject();
        if (indent == 0)
            EXPECT_EQ(writer.text(), R"({"a":[1,false],"b":{},"c":[]})");
        else
            EXPECT_EQ(writer.text(),
                "{\n  \"a\": [\n    1,\n    false\n  ],\n  \"b\": {},\n  \"c\": []\n}");
    }
}

} // namespace
