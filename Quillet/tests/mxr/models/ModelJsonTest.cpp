/*
 * Pins down the exact JSON text the mxr output models produce by comparing against literal
 * strings. The json helper runs appendJson on a fresh writer and takes its text, while Dump and
 * AssetContents are checked through their own toJson and writeJson. The cases cover which members
 * are left out when absent, false, zero or default, and which lists are always written. They also
 * cover how doubles, non-finite numbers and escapes appear, and that streaming a large dump gives
 * the same text as building it whole.
 */
#include <Quillet/src/json/JsonWriter.h>
#include <Quillet/src/mxr/models/AssetContents.h>
#include <Quillet/src/mxr/models/Dump.h>
#include <Quillet/src/mxr/models/ModelJson.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace Quillet::mxr::models;

namespace {

// Serialises any model that has an appendJson overload into a string.
template <typename T> std::string json(const T& value)
{
    Quillet::JsonWriter writer;
    appendJson(writer, value);
    return writer.take();
}

TEST(OutputJson, AWrittenDumpIsTheSameTextInPieces)
{
    // Enough colours that the text is handed over in several pieces.
    Dump dump;
    dump.path = "/a/b.xd";
    for (int i = 0; i < 20000; ++i) {
        Color color;
        color.name = "Colour " + std::to_string(i);
        // Casting to uint8_t wraps i, so the red channel cycles through 0 to 255.
        color.r = static_cast<std::uint8_t>(i);
        color.a = 0.5;
        dump.colors.push_back(color);
    }
    std::ostringstream written;
    // writeJson streams to the stream while toJson returns one string; the two must match byte for
    // byte.
    dump.writeJson(written);
    const std::string whole = dump.toJson();
    // 3 × 64 × 1024 = 196608 bytes, so the text spans several pieces.
    EXPECT_GT(whole.size(), 3u * 64 * 1024);
    EXPECT_EQ(written.str(), whole);
}

TEST(OutputJson, EmptyDocumentsKeepTheirLists)
{
    Dump dump;
    dump.path = "/a/b.xd";
    // Even when empty, a dump writes draft and all four lists.
    EXPECT_EQ(dump.toJson(),
        R"({"path":"/a/b.xd","draft":false,"screens":[],"components":[],"colors":[],"textStyles":[]})");
    EXPECT_EQ(AssetContents {}.toJson(), R"({"contents":[]})");

    AssetContents contents;
    contents.contents
        = { { "n1", AssetFormat::Png, 2, "/o/a.png" }, { "n2", AssetFormat::Pdf, 1, "/o/b.pdf" } };
    // Scales are doubles and are written with a .0 suffix.
    EXPECT_EQ(contents.toJson(),
        R"({"contents":[{"id":"n1","format":"png","scale":2.0,"path":"/o/a.png"},)"
        R"({"id":"n2","format":"pdf","scale":1.0,"path":"/o/b.pdf"}]})");
}

TEST(OutputJson, SnapshotLeavesOutAbsentMembersAndEmptyLinks)
{
    Snapshot snapshot;
    snapshot.width = 375;
    // A non-finite height is written as null.
    snapshot.height = std::numeric_limits<double>::infinity();
    // With no links or optional members those keys are left out, while assets, layers and
    // componentNames are written empty.
    EXPECT_EQ(json(snapshot),
        R"({"width":375.0,"height":null,"assets":[],"layers":[],"componentNames":[],"source":"xd"})");

    snapshot.backgroundColor = Color::fromPacked(0x80FF0000);
    // The destination has no target, so only its type is written.
    snapshot.links.push_back({ "l", { 1, 2, 3, 4 }, { std::nullopt, DestinationType::Previous } });
    snapshot.componentNames = { "Button" };
    snapshot.grid = Grid { 0, { 0, 8, 47, false }, HorizontalGrid { 0, 8 } };
    // The alpha byte 0x80 is written as 128 / 255 at full double precision.
    EXPECT_EQ(json(snapshot),
        R"({"width":375.0,"height":null,"backgroundColor":{"r":255,"g":0,"b":0,"a":0.5019607843137255},)"
        R"("assets":[],"links":[{"sourceId":"l","rect":{"x":1.0,"y":2.0,"width":3.0,"height":4.0},)"
        R"("destination":{"type":"previous"}}],"layers":[],"componentNames":["Button"],"source":"xd",)"
        R"("grid":{"horizontalOffset":0.0,"vertical":{"gutterWidth":0.0,"columnWidth":8.0,)"
        R"("numberOfCols":47,"guttersOnOutside":false},"horizontal":{"gutterHeight":0.0,"rowHeight":8.0}}})");
}

TEST(OutputJson, LayerWritesExportableOnlyWhenTrueAndTellsAbsentFromEmptyChildren)
{
    Layer leaf;
    leaf.sourceId = "t";
    leaf.type = LayerType::Text;
    leaf.name = "q\"\\\t\xC3\xA9";
    // isBitmap writes nothing, and neither do the false exportable flag and the absent optional
    // members.
    leaf.isBitmap = true;
    // Quote, backslash and tab are escaped, while the two UTF-8 bytes are written unchanged.
    EXPECT_EQ(json(leaf),
        R"({"sourceId":"t","type":"text","name":"q\"\\\t)"
        "\xC3\xA9"
        R"(","borderRadius":0.0,"opacity":1.0,"rect":{"x":0.0,"y":0.0,"width":0.0,"height":0.0},)"
        R"("borders":[],"fills":[],"shadows":[],"textStyles":[]})");

    Layer group;
    group.sourceId = "g";
    group.componentName = "Card";
    group.type = LayerType::Group;
    group.exportable = true;
    group.interactionLevel = InteractionLevel::Top;
    group.blur = Blur { BlurType::Background, 4 };
    group.content = "x";
    group.color = Color { "Red", 255, 0, 0, 1 };
    group.borders.push_back({ BorderPosition::Inside, 2, {}, 0.5 });
    group.fills.push_back(ColorFill { {}, 1 });
    group.fills.push_back(GradientFill { LinearGradient { { 0, 0 }, { 1, 1 }, { { {}, 0.5 } } } });
    group.shadows.push_back({ 1, 2, 3, 0, {}, 1 });
    // An engaged but empty layers list is written as [], whereas the leaf, with no list, has no
    // layers key.
    group.layers.emplace();
    // Default colour, opacity and blend mode are written in full inside borders, fills and
    // shadows.
    EXPECT_EQ(json(group),
        R"({"sourceId":"g","componentName":"Card","type":"group","name":"","exportable":true,)"
        R"("interactionLevel":"top","borderRadius":0.0,"blur":{"type":"background","radius":4.0},)"
        R"("opacity":1.0,"rect":{"x":0.0,"y":0.0,"width":0.0,"height":0.0},"content":"x",)"
        R"("color":{"name":"Red","r":255,"g":0,"b":0,"a":1.0},)"
        R"("borders":[{"fillType":"color","position":"inside","thickness":2.0,)"
        R"("color":{"r":0,"g":0,"b":0,"a":1.0},"opacity":0.5,"blendMode":"normal"}],)"
        R"("fills":[{"fillType":"color","color":{"r":0,"g":0,"b":0,"a":1.0},"opacity":1.0,"blendMode":"normal"},)"
        R"({"fillType":"gradient","gradient":{"type":"linear","from":{"x":0.0,"y":0.0},"to":{"x":1.0,"y":1.0},)"
        R"("colorStops":[{"color":{"r":0,"g":0,"b":0,"a":1.0},"position":0.5}]}}],)"
        R"("shadows":[{"type":"outer","offsetX":1.0,"offsetY":2.0,"blurRadius":3.0,"spread":0.0,)"
        R"("color":{"r":0,"g":0,"b":0,"a":1.0},"opacity":1.0,"blendMode":"normal"}],"textStyles":[],"layers":[]})");
}

TEST(OutputJson, TextStyleLeavesOutNegligibleSpacingAndNoTransform)
{
    const struct
    {
        double spacing;
        TextTransform transform;
        const char* tail;
    } cases[] = {
        { 0.0, TextTransform::None, "}" },
        { -0.0, TextTransform::None, "}" },
        { 1e-17, TextTransform::None, "}" },
        { 0.5, TextTransform::Uppercase,
            R"(,"letterSpacing":0.5,"lineHeight":0.5,"textTransform":"uppercase"})" },
        { std::nan(""), TextTransform::Titlecase,
            R"(,"letterSpacing":null,"lineHeight":null,"textTransform":"titlecase"})" },
    };
    // Zero, negative zero and 1e-17 spacing are left out, NaN is written as null, and
    // textTransform is left out only for None.
    for (const auto& c : cases) {
        TextStyle style;
        style.fontSize = 12;
        style.fontFace = "Inter";
        style.letterSpacing = c.spacing;
        style.lineHeight = c.spacing;
        style.textTransform = c.transform;
        EXPECT_EQ(json(style), std::string(R"({"fontSize":12.0,"fontFace":"Inter")") + c.tail);
    }
    StyleRange range { { 3, 4 },
        { "s", "Body", 1, "F", TextAlign::Center, 0, 0, TextTransform::None, Color {} } };
    // Zero spacing and the None transform are left out here too, while centre alignment is
    // written.
    EXPECT_EQ(json(range),
        R"({"range":{"location":3,"length":4},"style":{"sourceId":"s","name":"Body","fontSize":1.0,)"
        R"("fontFace":"F","textAlign":"center","color":{"r":0,"g":0,"b":0,"a":1.0}}})");
}

} // namespace
