/*
 * Tests the JSON encoder by writing values through the Encoder returned by JsonEncoder::root() and
 * comparing toString() with exact expected text. Each case builds its own JsonEncoder, so no
 * output or options carry over between cases. The cases cover key order and in-place replacement,
 * which empty values are left out, how scalars and containers are formatted, enum text from
 * EnumText, the coding path carried by an EncodingError, userInfo flags, and a decode-then-encode
 * round trip of a date and raw JSON.
 */
#include <Quendle/Geometry.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace Quendle;

namespace {

enum class Shade { light, dark };

// Writes no keys, yet still shows up as {} in the output, unlike an empty optional, which writes
// nothing.
struct Empty
{
    void encode(Encoder&) const { }
};

class Record
{
public:
    virtual ~Record() = default;
    virtual void encode(Encoder& encoder) const
    {
        encoder.encode("name", name);
        encoder.encode("note", note);
        // The extra key appears only when userInfo sets forExtension to true, so the same record
        // encodes differently with and without options.
        if (encoder.isForExtension())
            encoder.encode("extra", true);
    }
    std::string name;
    std::optional<std::string> note;
};

} // namespace

// Gives each Shade its written text, so Shade::dark encodes as the string "dark".
template <> struct Quendle::EnumText<Shade>
{
    static constexpr std::pair<Shade, std::string_view> cases[] = {
        { Shade::light, "light" },
        { Shade::dark, "dark" },
    };
};

namespace {

TEST(Encoder, WritesKeysInOrderAndALaterWriteReplacesInPlace)
{
    JsonEncoder json;
    Encoder root = json.root();
    root.encode("b", 1);
    root.encode("a", "x");
    // Writing b again replaces its value in its first slot, so the output starts with "b":2
    // instead of appending a second b.
    root.encode("b", 2);
    // An empty optional and a null shared_ptr write no key at all, while an empty vector and Empty
    // still write [] and {}.
    root.encode("absent", std::optional<int>());
    root.encode("null", std::shared_ptr<Record>());
    root.encode("empty", std::vector<int>());
    root.encode("nothing", Empty());
    EXPECT_EQ(json.toString(), R"({"b":2,"a":"x","empty":[],"nothing":{}})");
}

TEST(Encoder, WritesValuesAsTheServiceReadsThem)
{
    struct Row
    {
        std::function<void(Encoder&)> write;
        const char* expected;
    };
    // Each row writes one top-level value. The double 1.0 prints as 1, and the largest uint64
    // prints in full. Rect(10, 20, -4, 6) comes out normalized: x 10 + -4 = 6 and width 4. Raw
    // JSON is written back compactly, without its spaces.
    const Row rows[] = {
        { [](Encoder& e) { e.encode(1.0); }, "1" },
        { [](Encoder& e) { e.encode(-2.5); }, "-2.5" },
        { [](Encoder& e) { e.encode(0.1); }, "0.1" },
        { [](Encoder& e) { e.encode(std::uint64_t(18446744073709551615ULL)); },
            "18446744073709551615" },
        { [](Encoder& e) { e.encode(true); }, "true" },
        { [](Encoder& e) { e.encode(std::string("q\"\\\n\u00e9")); }, "\"q\\\"\\\\\\n\u00e9\"" },
        { [](Encoder& e) { e.encode(Shade::dark); }, "\"dark\"" },
        { [](Encoder& e) { e.encode(Identifier("abc")); }, "\"abc\"" },
        { [](Encoder& e) {
             e.encode(std::map<std::string, std::vector<Shade>> { { "k", { Shade::light } } });
         },
            R"({"k":["light"]})" },
        { [](Encoder& e) { e.encode(Rect(10, 20, -4, 6)); },
            R"({"x":6,"y":20,"width":4,"height":6})" },
        { [](Encoder& e) { e.encodeRawJson(R"({"kept": [1, {"a": null}]})"); },
            R"({"kept":[1,{"a":null}]})" },
    };
    for (const Row& row : rows) {
        JsonEncoder json;
        Encoder root = json.root();
        row.write(root);
        EXPECT_EQ(json.toString(), row.expected);
    }
}

TEST(Encoder, FailsOnNumbersJsonCannotHold)
{
    for (double value : { std::nan(""), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity() }) {
        // The bad value is the second point's x, so the expected coding path has three entries:
        // points, index 1, then x.
        std::vector<Point> points { { 1, 2 }, { value, 0 } };
        try {
            JsonEncoder json;
            json.root().encode("points", points);
            FAIL() << value;
        } catch (const EncodingError& error) {
            ASSERT_EQ(error.codingPath().size(), 3u);
            EXPECT_EQ(error.codingPath()[1].intValue, 1u);
            EXPECT_EQ(error.codingPath()[2].stringValue, "x");
        }
    }
}

TEST(Encoder, ReadsFlagsAndWritesThroughSharedPointers)
{
    auto record = std::make_shared<Record>();
    record->name = "n";
    // Without options, note is unset and left out, and extra is not written.
    EXPECT_EQ(encodeJson(record), R"({"name":"n"})");
    EncoderOptions options;
    // forExtension holds a bool and reads as set. forStorybookSuggestion holds a string instead,
    // and the test expects it to read as unset.
    options.userInfo["forExtension"] = true;
    options.userInfo["forStorybookSuggestion"] = std::string("yes");
    record->note = "hi";
    EXPECT_EQ(
        encodeJson(std::vector { record }, options), R"([{"name":"n","note":"hi","extra":true}])");
    JsonEncoder json(options);
    EXPECT_TRUE(json.root().isForExtension());
    EXPECT_FALSE(json.root().isForStorybookSuggestion());
}

TEST(Encoder, DatesAndRawJsonRoundTrip)
{
    const std::string text
        = R"({"when":"2024-02-29T23:59:59.999Z","unknown":{"type":"new","v":[1.5]}})";
    JsonDocument document(text);
    const Decoder root = document.root();
    JsonEncoder json;
    Encoder out = json.root();
    // The date keeps its milliseconds, and the compact raw JSON passes through unchanged, so the
    // output matches the input text exactly.
    out.encode("when", root.decode<Date>("when"));
    out.encodeRawJson("unknown", root.nested("unknown").rawJson());
    EXPECT_EQ(json.toString(), text);
}

} // namespace
