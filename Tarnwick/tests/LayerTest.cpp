/*
 * Decodes hand-built layer JSON and checks how Layer and LayerKind treat each key. A strict key
 * fails the whole layer on a wrong type. A tolerant key falls back to a default or skips a bad
 * element. A kind that cannot be read leaves the layer decoded but kindless. The layer helper
 * supplies the required keys, so each case states only the keys it varies. Further tests cover
 * export formats, child lists, text, slices, shapes, corner radii, artboard backgrounds, bitmap
 * detection and the nesting limit.
 */
#include "DecodeJson.h"

#include <Tarnwick/DecodingSupport.h>
#include <Tarnwick/Layer.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Tarnwick::Layer;
using Tarnwick::LayerKind;

// A minimal valid layer of class `cls` with the keys of `extra` added; "isVisible" is true unless
// `extra` begins with its own.
std::string layer(const std::string& extra, const std::string& cls = "rectangle")
{
    // The base record already gives isFlippedVertical as 0, so a numeric flag there must be
    // accepted for every case.
    std::string json
        = R"({"do_objectID":"L","frame":{"x":1,"y":2,"width":3,"height":4},)"
          R"("isFlippedHorizontal":false,"isFlippedVertical":0,"isClosed":true,"_class":")"
        + cls + "\"";
    // Extra keys go before the default isVisible, so a case that starts with its own isVisible
    // replaces it instead of adding a duplicate key.
    if (!extra.empty())
        json += "," + extra;
    if (!extra.starts_with("\"isVisible\""))
        json += R"(,"isVisible":true)";
    return json + "}";
}

TEST(Layer, CommonKeysFollowTheirReadModes)
{
    struct Case
    {
        const char* extra;
        bool decodes;
    };
    // Rows pair extra keys with whether the layer must still decode. A string or null in a flag, a
    // string rotation, a numeric style or flow identifier, a point without a radius and an array
    // userInfo fail the layer. A numeric name, a string resizingConstraint and null points or
    // rotation do not.
    const Case cases[] = {
        { "", true },
        { R"("name":5)", true },
        { R"("isVisible":1)", true },
        { R"("isVisible":"yes")", false },
        { R"("isVisible":null)", false },
        { R"("hasClippingMask":null)", false },
        { R"("rotation":null)", true },
        { R"("rotation":"90")", false },
        { R"("resizingConstraint":"x")", true },
        { R"("flow":{"destinationArtboardID":3})", false },
        { R"("flow":{})", true },
        { R"("sharedStyleID":7)", false },
        { R"("points":[{"cornerRadius":1},{}])", false },
        { R"("points":null)", true },
        { R"("userInfo":[])", false },
        { R"("_class":"symbolInstance")", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.extra);
        // The _class row is rebuilt through the class argument, since layer already writes _class
        // and splicing in a second one would repeat the key.
        const std::string json = std::string(row.extra).find("_class") != std::string::npos
            ? layer("", "symbolInstance")
            : layer(row.extra);
        EXPECT_EQ(decodes<Layer>(json), row.decodes);
    }
    // Without do_objectID, or with a frame that lacks its height, no layer is produced.
    EXPECT_FALSE(decodes<Layer>(R"({"frame":{"x":0,"y":0,"width":1,"height":1},"isVisible":true,)"
                                R"("isFlippedHorizontal":false,"isFlippedVertical":false})"));
    EXPECT_FALSE(decodes<Layer>(
        R"({"do_objectID":"L","frame":{"x":0,"y":0,"width":1},)"
        R"("isVisible":true,"isFlippedHorizontal":false,"isFlippedVertical":false})"));
}

TEST(Layer, FlagsDefaultsAndStyleReference)
{
    // The test expects isVisible 2 to read as false and a numeric name as "". Absent rotation,
    // mask and resizing keys give 0, false and nothing.
    const Layer plain = decodeJson<Layer>(layer(R"("isVisible":2,"name":5)"));
    EXPECT_FALSE(plain.isVisible);
    EXPECT_EQ(plain.name, "");
    EXPECT_EQ(plain.rotation, 0);
    EXPECT_FALSE(plain.masks);
    EXPECT_FALSE(plain.resizeConstraint);
    EXPECT_EQ(plain.frame, (Tarnwick::Rect { 1, 2, 3, 4 }));

    // An empty sharedStyleID means no reference; any other value goes through the bracket rule, so
    // "lib[xyz]" gives "xyz" and "[]" gives "".
    const std::pair<const char*, std::optional<std::string>> references[] = {
        { R"("sharedStyleID":"")", std::nullopt },
        { R"("sharedStyleID":"ABC")", "ABC" },
        { R"("sharedStyleID":"lib[xyz]")", "xyz" },
        { R"("sharedStyleID":"a[b][c]")", "b" },
        { R"("sharedStyleID":"[]")", "" },
    };
    for (const auto& [extra, expected] : references)
        EXPECT_EQ(decodeJson<Layer>(layer(extra)).sharedStyleIdentifier, expected) << extra;

    // hasClippingMask accepts 1 as true, and the test expects constraint 18 to contain width and
    // height but not left.
    const Layer masked = decodeJson<Layer>(
        layer(R"("hasClippingMask":1,"shouldBreakMaskChain":true,"resizingConstraint":18)"));
    EXPECT_TRUE(masked.masks);
    EXPECT_TRUE(masked.breaksMask);
    ASSERT_TRUE(masked.resizeConstraint);
    EXPECT_TRUE(masked.resizeConstraint->contains(
        Tarnwick::ResizeConstraint::width | Tarnwick::ResizeConstraint::height));
    EXPECT_FALSE(masked.resizeConstraint->contains(Tarnwick::ResizeConstraint::left));
}

TEST(Layer, ExportFormatsFallBackToSizes)
{
    // An empty or fully unreadable exportFormats list falls back to sizes. Exporting with a string
    // scale gives sizes' 2 entries, while a null scale in exportFormats is just skipped, leaving 2
    // of 3. A non-object exportOptions gives no formats.
    const std::pair<const char*, std::size_t> cases[] = {
        { R"("exportOptions":{"exportFormats":[],"sizes":[{"scale":2,"fileFormat":"png"}]})", 1 },
        { R"("exportOptions":{"exportFormats":[{"scale":"2"}],"sizes":[{"scale":1},{"scale":3}]})",
            2 },
        { R"("exportOptions":{"exportFormats":[{"scale":1},{"scale":null},{"scale":3}]})", 2 },
        { R"("exportOptions":[])", 0 },
    };
    for (const auto& [extra, count] : cases)
        EXPECT_EQ(decodeJson<Layer>(layer(extra)).exportFormats.size(), count) << extra;

    // The file format is matched case-sensitively: "PNG" keeps its entry and scale but has no
    // extension.
    const Layer formats = decodeJson<Layer>(layer(
        R"("exportOptions":{"exportFormats":[{"scale":2,"fileFormat":"png"},{"scale":1,"fileFormat":"PNG"}]})"));
    ASSERT_EQ(formats.exportFormats.size(), 2u);
    EXPECT_EQ(formats.exportFormats[0].extension, Tarnwick::ExportFormat::Extension::PNG);
    EXPECT_EQ(formats.exportFormats[1].scale, 1);
    EXPECT_FALSE(formats.exportFormats[1].extension);
}

TEST(Layer, UnknownClassesAndSymbolInstancesKeepTheLayerWithoutAKind)
{
    // A symbolInstance, a wrongly capitalised class, an empty class and an unknown class each keep
    // the layer and its name but give no kind.
    for (const char* cls : { "symbolInstance", "Rectangle", "", "somethingNew" }) {
        const Layer decoded = decodeJson<Layer>(layer(R"("name":"kept")", cls));
        EXPECT_FALSE(decoded.kind) << cls;
        EXPECT_EQ(decoded.name, "kept");
    }
    try {
        // Decoding the kind alone does not tolerate the unknown class; it throws, with the class
        // quoted in the message.
        Quendle::JsonDocument document(layer("", "Rectangle"));
        LayerKind::decode(document.root());
        FAIL() << "an unknown class decoded";
    } catch (const Quendle::DecodingError& error) {
        EXPECT_EQ(error.debugDescription(),
            "Decoding layer class failed with value \u201CRectangle\u201D");
    }
}

TEST(Layer, GroupsKeepTheirGoodChildrenInOrder)
{
    const std::string bad = R"({"_class":"rectangle","frame":{"x":0,"y":0,"width":1,"height":1}})";
    // The middle child lacks do_objectID and the flags, so it is skipped while the children around
    // it keep their order.
    const std::string group = layer(R"("layers":[)" + layer(R"("name":"first")") + "," + bad + ","
            + layer(R"("name":"third")", "symbolInstance") + "]",
        "group");
    const Layer decoded = decodeJson<Layer>(group);
    ASSERT_TRUE(decoded.kind);
    const auto* children = decoded.kind->childLayers();
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 2u);
    EXPECT_EQ((*children)[0]->name, "first");
    EXPECT_EQ((*children)[1]->name, "third");
    EXPECT_FALSE((*children)[1]->kind);

    // A group without a layers key loses its kind, not the layer.
    EXPECT_FALSE(decodeJson<Layer>(layer("", "group")).kind) << "a group needs its layers";
}

TEST(Layer, TextSliceAndShapeKinds)
{
    const std::string run
        = R"({"location":0,"length":2,"attributes":{"MSAttributedStringFontAttribute":)"
          R"({"attributes":{"name":"Inter","size":12}}}})";
    // The second attribute run has no attributes and is dropped. The test expects textBehaviour 5
    // to read as autoWidth.
    const Layer text = decodeJson<Layer>(
        layer(R"("textBehaviour":5,"attributedString":{"string":"Hi","attributes":[)" + run
                + R"(,{"location":2}]})",
            "text"));
    ASSERT_TRUE(text.kind);
    const auto* payload = text.kind->get<LayerKind::Text>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->content, "Hi");
    EXPECT_EQ(payload->behavior, LayerKind::TextBehavior::autoWidth);
    ASSERT_EQ(payload->textStyles.size(), 1u);
    EXPECT_EQ(payload->textStyles[0].range, (Quendle::Range { 0, 2 }));
    EXPECT_FALSE(
        decodeJson<Layer>(layer(R"("attributedString":{"string":"","attributes":[]})", "text"))
            .kind)
        << "text needs its behaviour";

    // layerOptions 2 means the slice exports its group only, any other number does not, and a
    // string layerOptions costs the slice its kind.
    const std::pair<const char*, bool> slices[] = {
        { "", false },
        { R"("exportOptions":{"layerOptions":2})", true },
        { R"("exportOptions":{"layerOptions":3})", false },
    };
    for (const auto& [extra, groupOnly] : slices) {
        const Layer slice = decodeJson<Layer>(layer(extra, "slice"));
        ASSERT_TRUE(slice.kind && slice.kind->get<LayerKind::Slice>()) << extra;
        EXPECT_EQ(slice.kind->get<LayerKind::Slice>()->exportsGroupOnly, groupOnly);
    }
    EXPECT_FALSE(decodeJson<Layer>(layer(R"("exportOptions":{"layerOptions":"2"})", "slice")).kind);

    // The older shape form nests isClosed and points inside "path". Of its three points, two
    // survive, and the second has radius 0.
    const Layer oldShape = decodeJson<Layer>(
        R"({"do_objectID":"S","frame":{"x":0,"y":0,"width":1,"height":1},"isVisible":true,)"
        R"("isFlippedHorizontal":false,"isFlippedVertical":false,"_class":"oval",)"
        R"("path":{"isClosed":1,"points":[{"cornerRadius":4},{"cornerRadius":"x"},{}]}})");
    ASSERT_TRUE(oldShape.kind && oldShape.kind->get<LayerKind::Shape>());
    const Tarnwick::LayerPath& path = oldShape.kind->get<LayerKind::Shape>()->path;
    EXPECT_TRUE(path.isClosed);
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_EQ(path.points[1].radius, 0);
}

TEST(Layer, CornerRadiusIsTheOneSharedPositiveRadius)
{
    using Tarnwick::LayerPath;
    const auto path = [](std::initializer_list<double> radii) {
        LayerPath result;
        for (double radius : radii)
            result.points.push_back({ radius });
        return result;
    };
    // The result is the positive radius that every positive point of every path shares. Zeros and
    // negatives are ignored, so {4, 4, 0, 4} gives 4. Two different positive radii, or no paths,
    // give 0.
    EXPECT_EQ(LayerPath::cornerRadius({}), 0);
    EXPECT_EQ(LayerPath::cornerRadius({ path({ 4, 4, 0, 4 }) }), 4);
    EXPECT_EQ(LayerPath::cornerRadius({ path({ 4, 8 }) }), 0);
    EXPECT_EQ(LayerPath::cornerRadius({ path({ 4 }), path({ 4, -2 }) }), 4);
    EXPECT_EQ(LayerPath::cornerRadius({ path({ 4 }), path({ 8 }) }), 0);
}

TEST(Layer, ArtboardBackgroundNeedsBothFlags)
{
    const std::string common = R"("layers":[],"horizontalRulerData":{"base":3},"backgroundColor":)"
                               R"({"red":1,"green":0,"blue":0,"alpha":1})";
    // hasBackgroundColor is required for the kind. The background colour is kept only when both
    // flags are true, and the ruler base becomes the horizontal offset.
    const std::tuple<const char*, bool, bool> cases[] = {
        { R"("hasBackgroundColor":true,"includeBackgroundColorInExport":false)", true, false },
        { R"("hasBackgroundColor":1,"includeBackgroundColorInExport":true)", true, true },
        { R"("includeBackgroundColorInExport":true)", false, false },
    };
    for (const auto& [flags, hasKind, hasColor] : cases) {
        const Layer artboard = decodeJson<Layer>(layer(common + "," + flags, "artboard"));
        ASSERT_EQ(artboard.kind.has_value(), hasKind) << flags;
        if (hasKind) {
            const auto& properties = *artboard.kind->get<LayerKind::Artboard>()->properties;
            EXPECT_EQ(properties.backgroundColor.has_value(), hasColor) << flags;
            EXPECT_EQ(properties.horizontalOffset, 3);
        }
    }
    // A symbol master whose ruler data lacks base gets no kind, and an enabled layout without its
    // other keys costs an artboard its kind.
    EXPECT_FALSE(decodeJson<Layer>(
        layer(R"("layers":[],"hasBackgroundColor":false,)"
              R"("includeBackgroundColorInExport":false,"horizontalRulerData":{},)"
              R"("symbolID":"S")",
            "symbolMaster"))
                     .kind);
    EXPECT_FALSE(decodeJson<Layer>(
        layer(R"("layers":[],"hasBackgroundColor":false,)"
              R"("includeBackgroundColorInExport":false,"horizontalRulerData":{"base":0},)"
              R"("layout":{"isEnabled":true})",
            "artboard"))
                     .kind)
        << "a layout without its keys";
}

TEST(Layer, HasBitmap)
{
    const std::string noise
        = R"("style":{"fills":[{"isEnabled":true,"fillType":5,"contextSettings":{"opacity":)";
    // A visible bitmap layer counts, and so does an enabled fill of type 5 with opacity above 0.
    // An invisible bitmap, a zero-opacity fill, a disabled fill and a plain rectangle do not.
    const std::pair<std::string, bool> cases[] = {
        { layer("", "bitmap"), true },
        { layer(R"("isVisible":false)", "bitmap"), false },
        { layer(noise + "0.5}}]}"), true },
        { layer(noise + "0}}]}"), false },
        { layer(R"("style":{"fills":[{"isEnabled":false,"fillType":4}]})"), false },
        { layer(""), false },
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(decodeJson<Layer>(json).hasBitmap(), expected) << json;
}

TEST(Layer, DeepTreesFailWithADecodingErrorInsteadOfOverflowingTheStack)
{
    const auto nested = [](int levels) {
        std::string json;
        for (int level = 0; level < levels; ++level)
            json
                += R"({"do_objectID":"G","frame":{"x":0,"y":0,"width":1,"height":1},"isVisible":true,)"
                   R"("isFlippedHorizontal":false,"isFlippedVertical":false,"_class":"group","layers":[)";
        for (int level = 0; level < levels; ++level)
            json += "]}";
        return json;
    };
    // 256 nested groups still decode. One level past maxLayerNesting must throw
    // NestingTooDeepError rather than being dropped as a bad child, which would quietly cut the
    // tree short.
    EXPECT_NO_THROW(decodeJson<Layer>(nested(256)));
    // The tolerant child lists must not turn the refusal into a silently truncated tree.
    EXPECT_THROW(
        decodeJson<Layer>(nested(Tarnwick::maxLayerNesting + 1)), Tarnwick::NestingTooDeepError);
    // Far deeper input must still end in a DecodingError.
    EXPECT_THROW(decodeJson<Layer>(nested(5000)), Quendle::DecodingError);
}

} // namespace
