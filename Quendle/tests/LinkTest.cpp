/*
 * Tests decoding and encoding of link destinations and links. A destination with an unrecognised
 * or missing type decodes with no kind and encodes as an empty object, while a screen needs a
 * string name. A link needs a complete rectangle and a decodable destination, and encodes a
 * normalised rectangle without local identifiers.
 */
#include <Quendle/Destination.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Link.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

TEST(Destination, DecodesKnownKindsAndKeepsUnknownOnesEmpty)
{
    struct Row
    {
        const char* json;
        const char* encoded; // nullptr: decoding fails
    };
    // previous ignores any name; a screen keeps its name and source identifier, but a MACOS-1
    // identifier is dropped when encoding. Unknown, differently cased, non-string or missing types
    // give an empty destination.
    const Row rows[] = {
        { R"({"type":"previous","name":"x"})", R"({"type":"previous"})" },
        { R"({"type":"screen","name":"Home"})", R"({"type":"screen","name":"Home"})" },
        { R"({"type":"screen","name":"Home","sourceId":"S1"})",
            R"({"type":"screen","name":"Home","sourceId":"S1"})" },
        { R"({"type":"screen","name":"Home","sourceId":"MACOS-1"})",
            R"({"type":"screen","name":"Home"})" },
        { R"({"type":"overlay","name":"Home"})", "{}" },
        { R"({"type":"Screen","name":"Home"})", "{}" },
        { R"({"type":3})", "{}" },
        { R"({})", "{}" },
        { R"({"type":"screen"})", nullptr },
        { R"({"type":"screen","name":4})", nullptr },
        { R"({"type":"screen","name":"Home","sourceId":4})", nullptr },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        if (!row.encoded) {
            EXPECT_THROW(decodeJson<std::shared_ptr<Destination>>(row.json), DecodingError);
            continue;
        }
        // Rows that decode must encode back to exactly the expected text.
        const auto destination = decodeJson<std::shared_ptr<Destination>>(row.json);
        EXPECT_EQ(encodeJson(*destination), row.encoded);
    }
}

TEST(Link, DecodesAHotspotWithItsDestination)
{
    const auto link = decodeJson<std::shared_ptr<Link>>(
        R"({"sourceId":"L1","layerSourceId":"Y1","rect":{"x":1,"y":2,"width":3,"height":4},)"
        R"("destination":{"type":"screen","name":"Home","sourceId":"S1"}})");
    EXPECT_EQ(link->sourceIdentifier, Identifier("L1"));
    EXPECT_EQ(link->layerSourceIdentifier, Identifier("Y1"));
    EXPECT_EQ(link->frame, Rect(1, 2, 3, 4));
    ASSERT_TRUE(link->destination && link->destination->kind);
    // The decoded destination holds a Screen alternative in its kind variant.
    const auto* screen = std::get_if<Destination::Screen>(&*link->destination->kind);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, "Home");
    EXPECT_EQ(screen->sourceIdentifier, Identifier("S1"));
}

TEST(Link, FailsWithoutACompleteRectangle)
{
    for (const char* json : {
             R"({"destination":{"type":"previous"}})",
             R"({"rect":{"x":1,"y":2,"width":3}})",
             R"({"rect":{"x":1,"y":2,"width":3,"height":4},"destination":{"type":"screen"}})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<Link>>(json), DecodingError);
    }
}

TEST(Link, EncodesAStandardisedRectangleAndLeavesLocalIdentifiersOut)
{
    // A width of -4 at x 10 is normalised to x 6 with width 4; both MACOS identifiers and the null
    // destination are left out.
    Link link(Identifier("MACOS-A"), Identifier("MACOS-B"), Rect(10, 20, -4, 6), nullptr);
    EXPECT_EQ(encodeJson(link), R"({"rect":{"x":6,"y":20,"width":4,"height":6}})");

    // Once the source identifier is not local and a destination is set, both are written around
    // the rectangle.
    link.sourceIdentifier = Identifier("L1");
    link.destination = std::make_shared<Destination>(Destination::Previous {});
    EXPECT_EQ(encodeJson(link),
        R"({"sourceId":"L1","rect":{"x":6,"y":20,"width":4,"height":6},)"
        R"("destination":{"type":"previous"}})");
}

} // namespace
