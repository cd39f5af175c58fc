/*
 * Checks how XD nodes and document-library elements decode from JSON text and convert into mxr
 * layers, styles and colours, using gtest. Most tests build a node from an inline JSON string with
 * the local helper and pass it to layerFromXd with a parent rectangle and an optional
 * ComponentNames map. They then compare the resulting Layer fields. Table-driven tests loop over a
 * cases array and print the input with each failure. The other tests decode whole GraphicContent
 * or DocumentLibrary documents and check what survives decoding, the exact error wording,
 * grid-count saturation and the post-order walk of container nodes.
 */
#include <Quillet/src/json/Decode.h>
#include <Quillet/src/mxr/models/LayerConversion.h>
#include <Quillet/src/mxr/models/StyleConversion.h>
#include <Quillet/src/xd/models/LayoutGrid.h>
#include <Quillet/src/xdfile/models/GraphicContent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillet;
using namespace Quillet::mxr::models;

namespace {

// Decodes one XD node from JSON text; a decoding failure fails the test with the decoder's error
// text.
xd::models::Node node(const std::string& text)
{
    auto result = json::decodeText<xd::models::Node>(text);
    EXPECT_TRUE(result) << result.error().toString();
    return std::move(result).value();
}

} // namespace

TEST(LayerConversion, ClipsToTheParentsVisibleArea)
{
    // Each case gives the node's bounds as JSON [x, y, width, height], the parent's visible
    // rectangle, and the expected rect, or nullopt when no layer should come out. Expected rects
    // are relative to the parent's origin and clipped to it: for [90, 190, 50, 20] in a parent at
    // (100, 200), the right edge 140 and bottom edge 210 leave width 140 - 100 = 40 and height 210
    // - 200 = 10 at (0, 0).
    const struct
    {
        const char* bounds;
        Rect parent;
        std::optional<Rect> rect;
    } cases[] = {
        { "[10, 10, 50, 20]", { 0, 0, 100, 100 }, Rect { 10, 10, 50, 20 } },
        { "[90, 190, 50, 20]", { 100, 200, 375, 812 }, Rect { 0, 0, 40, 10 } },
        { "[100, 10, 5, 20]", { 0, 0, 100, 100 }, Rect { 100, 10, 0, 20 } },
        { "[100, 100, 5, 5]", { 0, 0, 100, 100 }, std::nullopt },
        { "[-50, 0, 10, 10]", { 0, 0, 100, 100 }, std::nullopt },
    };
    // A shape touching only the parent's right edge is kept with zero width, while one starting at
    // the parent's far corner, or lying wholly to its left, yields no layer.
    for (const auto& c : cases) {
        const auto layer
            = layerFromXd(node(std::string(R"({"type": "shape", "subType": "ellipse", "bounds": )")
                              + c.bounds + "}"),
                c.parent, nullptr);
        // Comparing presence first lets the rect check below dereference the expected value only
        // when both sides have one.
        ASSERT_EQ(layer.has_value(), c.rect.has_value()) << c.bounds;
        if (layer) {
            EXPECT_EQ(layer->rect, *c.rect) << c.bounds;
        }
    }
}

TEST(LayerConversion, GroupsMasksAndFlattenedContainers)
{
    // The mask group holds a visible path, a hidden ellipse and a rect with id mask, all at the
    // same bounds.
    const auto mask = layerFromXd(node(R"({"type": "container", "subType": "maskGroup",
        "bounds": [50, 50, 100, 100], "children": [
          {"type": "shape", "subType": "path", "id": "picture", "bounds": [60, 70, 10, 10]},
          {"type": "shape", "subType": "ellipse", "id": "hidden", "visible": false,
           "bounds": [60, 70, 10, 10]},
          {"type": "shape", "subType": "rect", "id": "mask", "bounds": [60, 70, 10, 10]}]})"),
        { 0, 0, 100, 100 }, nullptr);
    // Both are asserted because the layer list is optional and the indexing below needs it
    // present.
    ASSERT_TRUE(mask && mask->layers);
    // Two layers, not three: the invisible child is expected to be dropped.
    ASSERT_EQ(mask->layers->size(), 2u);
    // The mask layer is expected first even though it is the last child in the JSON.
    EXPECT_EQ((*mask->layers)[0].sourceId, "mask");
    EXPECT_EQ((*mask->layers)[1].sourceId, "picture");
    // Child rects are relative to the group's origin: (60, 70) minus (50, 50) gives (10, 20).
    EXPECT_EQ((*mask->layers)[1].rect, (Rect { 10, 20, 10, 10 }));
    EXPECT_FALSE(mask->interactionLevel);

    // Maps the symbol id S1 to a component name, which the flattened layer is expected to take as
    // both name and componentName in place of the node's own name.
    const ComponentNames names { { "S1", "Button" } };
    const auto flat = layerFromXd(node(R"({"type": "container", "subType": "symbol", "id": "S1",
        "name": "-g-Button", "bounds": [0, 0, 10, 10],
        "children": [{"type": "shape", "subType": "rect", "bounds": [0, 0, 10, 10]}]})"),
        { 0, 0, 100, 100 }, &names);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->name, "Button");
    EXPECT_EQ(flat->componentName, "Button");
    // The flattened container keeps a present but empty child list, so its rect child does not
    // appear.
    EXPECT_EQ(flat->layers, std::vector<Layer> {});
    EXPECT_EQ(flat->interactionLevel, InteractionLevel::Bottom);
}

TEST(LayerConversion, BorderRadiusNeedsFourEqualCorners)
{
    const struct
    {
        const char* shape;
        double radius;
    } cases[] = {
        { R"("subType": "rect", "cornerRadius": [8, 8, 8, 8])", 8 },
        { R"("subType": "rect", "cornerRadius": [8, 8, 8, 0])", 0 },
        { R"("subType": "polygon", "cornerCount": 4, "cornerRadii": [5, 5, 5, 5])", 5 },
        { R"("subType": "polygon", "cornerCount": 4)", 0 },
        { R"("subType": "polygon", "cornerCount": 6, "cornerRadii": [5, 5, 5, 5, 5, 5])", 0 },
    };
    // A single radius is expected only when four corners match: unequal rect corners, a polygon
    // without radii and a six-cornered polygon all give 0.
    for (const auto& c : cases) {
        const auto layer = layerFromXd(
            node(std::string(R"({"type": "shape", "bounds": [0, 0, 1, 1], )") + c.shape + "}"),
            { 0, 0, 10, 10 }, nullptr);
        ASSERT_TRUE(layer) << c.shape;
        EXPECT_EQ(layer->borderRadius, c.radius) << c.shape;
    }
}

TEST(StyleConversion, TextRunsCountUtf16AndDropBlankRuns)
{
    // The text starts with a JSON surrogate pair, which counts as two UTF-16 units, so A sits at
    // index 2, the space at 3 and B at 4.
    const auto layer = layerFromXd(node(R"({"type": "shape", "subType": "text",
        "name": "Line1\nLine2", "text": "\ud83d\ude00A B", "bounds": [0, 0, 10, 10],
        "styles": {"fill": {"type": "solid", "enabled": false, "color": 4278190080},
                   "textStyles": {"fontSize": 10, "charSpacing": 50, "fontFamily": "Helvetica Neue",
                                  "fontStyle": "Bold Italic"}},
        "styleRanges": [{"range": [2, 3], "textStyles": {"fontSize": 20}}, {"range": [0, 1]},
                        {"range": [3, 4]}, {"range": [3, 5]}]})"),
        { 0, 0, 10, 10 }, nullptr);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->type, LayerType::Text);
    // The newline in the name is expected to become a space.
    EXPECT_EQ(layer->name, "Line1 Line2");
    // The disabled fill adds no fill, yet its colour still becomes the text colour checked below.
    EXPECT_TRUE(layer->fills.empty());
    // Of the four ranges only [2, 3] and [3, 5] are expected to remain; the space-only run [3, 4]
    // is dropped, and so is [0, 1].
    ASSERT_EQ(layer->textStyles.size(), 2u);
    const StyleRange& first = layer->textStyles[0];
    // The range pair is start and end, so [2, 3] becomes location 2, length 1.
    EXPECT_EQ(first.range, (TextRange { 2, 1 }));
    EXPECT_EQ(first.style.fontSize, 20.0);
    // charSpacing counts thousandths of the run's font size: 50 × 20 / 1000 = 1.0, using the run's
    // size 20 rather than the base 10.
    EXPECT_EQ(first.style.letterSpacing, 1.0);
    // The family loses its space and is joined by a hyphen to the style, which also loses its
    // space.
    EXPECT_EQ(first.style.fontFace, "HelveticaNeue-BoldItalic");
    EXPECT_EQ(first.style.textAlign, TextAlign::Left);
    EXPECT_EQ(first.style.color, Color::fromPacked(0xFF000000));
    // [3, 5] covers the space and B, so it is not blank and gives location 3, length 2.
    EXPECT_EQ(layer->textStyles[1].range, (TextRange { 3, 2 }));
}

TEST(StyleConversion, FillsStrokesShadowsAndBlurs)
{
    const auto layer = layerFromXd(node(R"({"type": "shape", "subType": "rect",
        "bounds": [0, 0, 1, 1], "styles": {
          "fill": {"type": "linearGradient", "enabled": true, "x1": 0, "y1": 0, "x2": 1, "y2": 1,
                   "colorStops": [{"color": 4281558681, "position": 0}, {"color": 0, "position": 1}]},
          "stroke": {"enabled": true, "type": "solid", "color": 0, "weight": 2, "position": "outside",
                     "joins": "miter", "endCaps": "none", "miterLimit": 4},
          "shadow": {"enabled": false, "color": 0, "blur": 6, "offset": [3, -4]},
          "objectBlur": {"enabled": false, "amount": 5},
          "backgroundBlur": {"enabled": true, "amount": 8, "brighten": 0, "fillOpacity": 0}}})"),
        { 0, 0, 10, 10 }, nullptr);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->fills.size(), 1u);
    const auto& gradient
        = std::get<LinearGradient>(std::get<GradientFill>(layer->fills[0]).gradient);
    // The gradient's end point comes from x2 and y2.
    EXPECT_EQ(gradient.to, (Point { 1, 1 }));
    EXPECT_EQ(gradient.colorStops[0].color, (Color { std::nullopt, 51, 102, 153, 1.0 }));
    ASSERT_EQ(layer->borders.size(), 1u);
    EXPECT_EQ(layer->borders[0].position, BorderPosition::Outside);
    EXPECT_EQ(layer->borders[0].thickness, 2.0);
    // The disabled shadow yields no shadow entry.
    EXPECT_TRUE(layer->shadows.empty());
    EXPECT_EQ(layer->blur, (Blur { BlurType::Gaussian, 5.0 }));
}

TEST(StyleConversion, GridCountsSaturateInsteadOfOverflowing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        std::uint32_t count;
    } cases[] = { { 12.5, 12 }, { -3, 0 }, { nan, 0 }, { infinity, 4294967295u },
        { 1e20, 4294967295u }, { -infinity, 0 } };
    // saturatingCount truncates in range (12.5 gives 12), maps negatives and NaN to 0, and clamps
    // infinity and values past 32 bits, such as 1e20, to 4294967295.
    for (const auto& c : cases)
        EXPECT_EQ(xd::models::saturatingCount(c.value), c.count) << c.value;
    xd::models::ColumnGrid columns;
    columns.columns = 12.5;
    // Unlike saturatingCount, 12.5 columns are expected to give 13.
    EXPECT_EQ(columns.columnCount(), 13u);
    // A zero spacing makes the quotient infinite or NaN.
    EXPECT_EQ((xd::models::SquareGrid { true, 0, 0.0 }).columnCount(375), 4294967295u);
    // With zero spacing and zero width the quotient 0 / 0 is NaN, giving 0, while 375 / 0 is
    // infinite and saturates.
    EXPECT_EQ((xd::models::SquareGrid { true, 0, 0.0 }).columnCount(0), 0u);
    // 375 / 10 is 37.5, which is expected to become 38.
    EXPECT_EQ((xd::models::SquareGrid { true, 0, 10.0 }).columnCount(375), 38u);
}

TEST(DocumentLibrary, KeepsColoursAndStylesWithRepresentations)
{
    // The element list mixes a null, a colour with no representations, an element of unknown type,
    // a character style whose name key appears twice, and a colour with only a mode and alpha.
    const auto content = json::decodeText<xdfile::models::GraphicContent>(R"({"version": "1",
      "children": [], "resources": {"meta": {"ux": {"documentLibrary": {"version": 2, "elements": [
        null,
        {"type": "application/vnd.adobe.element.color+dcx", "id": "c0", "name": "Empty",
         "representations": []},
        {"type": "application/vnd.example", "id": "x"},
        {"type": "application/vnd.adobe.element.characterstyle+dcx", "id": "s1", "name": "",
         "name": "", "representations": [{"content": ["Roboto", "Regular", 12,
           {"value": {"r": 1, "g": 2, "b": 3}}, 50, 14]}]},
        {"type": "application/vnd.adobe.element.color+dcx", "id": "c1", "name": "Brand",
         "representations": [{"id": "r", "content": {"mode": "HSB", "alpha": 0.5}}]}]}}}}})");
    ASSERT_TRUE(content) << content.error().toString();
    const auto& elements = content.value().resources->meta->ux.documentLibrary->elements;
    // Only the character style and the Brand colour are expected to survive decoding.
    ASSERT_EQ(elements.size(), 2u);
    // The content array is read by position: family, style, size 12, a colour object, then 50,
    // which becomes the letter spacing.
    const TextStyle style
        = textStyleFromLibrary(std::get<xdfile::models::CharacterStyle>(elements[0]));
    EXPECT_EQ(style.name, "Roboto \xE2\x80\x94 12pt");
    EXPECT_EQ(style.fontFace, "Roboto-Regular");
    // 50 thousandths of the 12 pt size gives 50 × 12 / 1000 = 0.6.
    EXPECT_EQ(style.letterSpacing, 0.6);
    EXPECT_EQ(style.textTransform, TextTransform::None);
    // A colour value without alpha is expected to be fully opaque.
    EXPECT_EQ(style.color, (Color { std::nullopt, 1, 2, 3, 1.0 }));
    // With no colour value the channels are expected to be 255, while the element's name and the
    // representation's alpha are kept.
    EXPECT_EQ(colorFromLibrary(std::get<xdfile::models::Color>(elements[1])),
        (Color { "Brand", 255, 255, 255, 0.5 }));
}

TEST(DocumentLibrary, ElementFailuresUseTheGenericWording)
{
    // Decodes a library holding one element and returns either ok or the bare error message, so
    // each check compares exact wording.
    const auto library = [](const std::string& element) {
        const auto result = json::decodeText<xdfile::models::DocumentLibrary>(
            R"({"version": 1, "elements": [)" + element + "]}");
        return result ? std::string("ok") : result.error().message();
    };
    const std::string color = R"({"type": "application/vnd.adobe.element.color+dcx", "id": "c",
        "name": "n", "representations": [{"id": "r", "content": {"value": )";
    // Channels must fit an unsigned byte, so 256 is out of range.
    EXPECT_EQ(library(color + R"({"r": 256, "g": 0, "b": 0}}}]})"),
        "invalid value: integer `256`, expected u8");
    // A float is rejected even when its value is whole.
    EXPECT_EQ(library(color + R"({"r": 255.0, "g": 0, "b": 0}}}]})"),
        "invalid type: floating point `255`, expected u8");
    // A channel array needs exactly three entries: two is too few here and four too many below.
    EXPECT_EQ(library(color + "[1, 2]}}]}"),
        "invalid length 2, expected struct ColorValue with 3 elements");
    EXPECT_EQ(
        library(color + "[1, 2, 3, 4]}}]}"), "invalid length 4, expected fewer elements in array");
    // The repeated r key is not reported; decoding goes on and fails at the null alpha.
    EXPECT_EQ(library(color + R"({"r": 1, "g": 2, "b": 3, "r": 4}, "alpha": null}}]})"),
        "invalid type: null, expected f64");
    // A missing name is rejected, while the earlier test shows an empty or repeated name is
    // accepted.
    EXPECT_EQ(library(R"({"type": "application/vnd.adobe.element.color+dcx", "id": "c"})"),
        "missing field `name`");
    const auto notAList
        = json::decodeText<xdfile::models::DocumentLibrary>(R"({"version": 2.5, "elements": []})");
    EXPECT_EQ(notAList.error().message(), "invalid type: floating point `2.5`, expected i32");
}

TEST(GraphicContent, ContainerNodesInPostOrder)
{
    // Children nest under group, content or artboard keys: artboard A holds a leaf and G, and G
    // holds G2.
    const auto content = json::decodeText<xdfile::models::GraphicContent>(R"({"version": "1",
      "children": [{"id": "A", "type": "artboard", "group": {"children": [
        {"id": "leaf"}, {"id": "G", "content": {"children": [{"id": "G2", "artboard": {"children": []}}]}}]}}]})");
    ASSERT_TRUE(content) << content.error().toString();
    std::vector<std::string> ids;
    for (const auto* container : xdfile::models::containerNodes(content.value().children))
        ids.push_back(container->id);
    // Post-order lists each container after its descendants; the leaf has no child list and is not
    // expected.
    EXPECT_EQ(ids, (std::vector<std::string> { "G2", "G", "A" }));

    // group and artboard both fill one content field, so giving both is a duplicate-field error,
    // unlike the repeated keys the library accepts.
    const auto twice = json::decodeText<xdfile::models::GraphicNode>(
        R"({"group": {"children": []}, "artboard": {"children": []}})");
    EXPECT_EQ(twice.error().message(), "duplicate field `content`");
}
