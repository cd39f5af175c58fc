/*
 * Maps a layer's "_class" string to one of the LayerKind alternatives and decodes that class's own
 * keys. layerClass looks the string up in a fixed table. LayerKind::decode switches on the result
 * and throws for unknown classes and symbol instances. decodeIfKnown screens those cases first and
 * wraps the decode in attempt, so its callers get nullopt instead. Groups recurse into
 * Layer::decodeShared, which is how nested layer trees get built.
 */
#include "LayerKind.h"

#include "ArchivedValue.h"
#include "DecodingSupport.h"
#include "KeyedArchive.h"
#include "Layer.h"

#include <array>
#include <utility>

namespace Tarnwick {

namespace {

enum class LayerClass {
    shape,
    shapeGroup,
    text,
    slice,
    symbolMaster,
    symbolInstance,
    group,
    artboard,
    bitmap,
    hotspot,
};

// Several names map to one class: six shape names give shape, and both hotspot spellings give
// hotspot.
constexpr std::array<std::pair<std::string_view, LayerClass>, 16> layerClasses { {
    { "rectangle", LayerClass::shape },
    { "oval", LayerClass::shape },
    { "star", LayerClass::shape },
    { "polygon", LayerClass::shape },
    { "triangle", LayerClass::shape },
    { "shapePath", LayerClass::shape },
    { "shapeGroup", LayerClass::shapeGroup },
    { "text", LayerClass::text },
    { "slice", LayerClass::slice },
    { "symbolMaster", LayerClass::symbolMaster },
    { "symbolInstance", LayerClass::symbolInstance },
    { "group", LayerClass::group },
    { "artboard", LayerClass::artboard },
    { "bitmap", LayerClass::bitmap },
    { "MSImmutableHotspotLayer", LayerClass::hotspot },
    { "hotspot", LayerClass::hotspot },
} };

std::optional<LayerClass> layerClass(std::string_view value)
{
    // A linear scan with exact, case-sensitive matching, so "Oval" with a capital finds nothing
    // and returns nullopt.
    for (const auto& [name, kind] : layerClasses) {
        if (name == value)
            return kind;
    }
    return std::nullopt;
}

constexpr const char* unarchivingFailed = "Unarchiving Base-64 encoded attributed string failed";

LayerKind::Text decodeText(const Quendle::Decoder& layerObject)
{
    LayerKind::Text text;
    Quendle::Decoder attributedString = layerObject.nested("attributedString");
    std::optional<Quendle::Decoder> archived
        = objectIfPresent(attributedString, "archivedAttributedString");
    // Two encodings: a plain "string" with an "attributes" list, or an archived base-64 blob under
    // "_archive".
    if (!archived) {
        text.content = attributedString.decode<std::string>("string");
        Quendle::UnkeyedDecoder runs = attributedString.nestedUnkeyed("attributes");
        text.textStyles = children<TextStyle>(runs);
    } else {
        const std::string_view archive = archived->decode<std::string_view>("_archive");
        std::optional<ArchivedValue> value;
        // Bad base-64, a failed unarchive and an archive holding another type all end in the same
        // corrupted-data error below.
        if (auto bytes = decodeBase64(archive))
            value = unarchive(*bytes);
        const ArchivedAttributedString* string
            = value ? value->get<ArchivedAttributedString>() : nullptr;
        if (!string)
            throw archived->dataCorruptedError("_archive", unarchivingFailed);
        text.content = string->string;
        // Each run is converted on its own. A run that fails is dropped and the others are kept,
        // so textStyles can be shorter than runs.
        for (const ArchivedAttributedString::Run& run : string->runs) {
            if (auto style = attempt([&] {
                    return TextStyle::fromAttributes(
                        run.attributes, Quendle::Range { run.location, run.length });
                }))
                text.textStyles.push_back(std::move(*style));
        }
    }
    // The key is required, but an out-of-range value such as 5 falls back to autoWidth instead of
    // failing.
    const std::int64_t behavior = layerObject.decode<std::int64_t>("textBehaviour");
    text.behavior = textBehaviorFromRawValue(behavior).value_or(LayerKind::TextBehavior::autoWidth);
    return text;
}

LayerKind::Slice decodeSlice(const Quendle::Decoder& layerObject)
{
    LayerKind::Slice slice;
    if (auto options = objectIfPresent(layerObject, "exportOptions"))
        slice.exportsGroupOnly = options->decodeIfPresent<std::int64_t>("layerOptions") == 2;
    return slice;
}

} // namespace

std::optional<LayerKind::TextBehavior> textBehaviorFromRawValue(long long rawValue)
{
    // Only 0, 1 and 2 are enumerators, so -1 or 3 give nullopt.
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return static_cast<LayerKind::TextBehavior>(rawValue);
}

LayerKind LayerKind::decode(const Quendle::Decoder& layerObject)
{
    const std::string_view className = layerObject.decode<std::string_view>("_class");
    const std::optional<LayerClass> kind = layerClass(className);
    if (!kind) {
        throw layerObject.dataCorruptedError("_class",
            "Decoding layer class failed with value \u201C" + std::string(className) + "\u201D");
    }
    switch (*kind) {
    case LayerClass::shape:
        return LayerKind { Shape { LayerPath::decode(layerObject) } };
    // Children are read as bare paths, not as layers, so they do not pass through Layer::decode or
    // its nesting count.
    case LayerClass::shapeGroup: {
        Quendle::UnkeyedDecoder layers = layerObject.nestedUnkeyed("layers");
        return LayerKind { ShapeGroup { children<LayerPath>(layers) } };
    }
    case LayerClass::text:
        return LayerKind { decodeText(layerObject) };
    case LayerClass::slice:
        return LayerKind { decodeSlice(layerObject) };
    case LayerClass::symbolMaster: {
        std::string identifier = layerObject.decode<std::string>("symbolID");
        return LayerKind { Symbol { std::move(identifier),
            std::make_shared<const ArtboardProperties>(ArtboardProperties::decode(layerObject)) } };
    }
    case LayerClass::symbolInstance:
        throw layerObject.dataCorruptedError("_class", "Detecting unexpected symbol instance");
    case LayerClass::group: {
        Quendle::UnkeyedDecoder layers = layerObject.nestedUnkeyed("layers");
        // Each child goes through Layer::decodeShared, so each level adds one to the nesting count
        // and the depth limit applies.
        return LayerKind { Group {
            children<std::shared_ptr<const Layer>>(layers, &Layer::decodeShared) } };
    }
    case LayerClass::artboard:
        return LayerKind { Artboard {
            std::make_shared<const ArtboardProperties>(ArtboardProperties::decode(layerObject)) } };
    case LayerClass::bitmap:
        return LayerKind { Bitmap {} };
    case LayerClass::hotspot:
        return LayerKind { Hotspot {} };
    }
    throw layerObject.dataCorruptedError("_class", "Decoding layer class failed");
}

std::optional<LayerKind> LayerKind::decodeIfKnown(const Quendle::Decoder& layerObject)
{
    std::optional<Quendle::Decoder> className = layerObject.nestedIfPresent("_class");
    // A missing or non-string class gives nullopt without raising, whereas decode would throw on
    // it.
    if (!className || className->type() != Quendle::JsonType::string)
        return std::nullopt;
    const std::optional<LayerClass> kind = layerClass(className->decodeStringView());
    if (!kind || *kind == LayerClass::symbolInstance)
        return std::nullopt;
    return attempt([&] { return decode(layerObject); });
}

const std::vector<std::shared_ptr<const Layer>>* LayerKind::childLayers() const
{
    // The pointer refers into this LayerKind's variant or its shared properties, so it lives as
    // long as they do.
    if (const Group* group = get<Group>())
        return &group->layers;
    if (const Artboard* artboard = get<Artboard>())
        return &artboard->properties->layers;
    if (const Symbol* symbol = get<Symbol>())
        return &symbol->properties->layers;
    return nullptr;
}

} // namespace Tarnwick
