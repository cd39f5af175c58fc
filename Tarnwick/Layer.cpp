/*
 * Decodes one layer object into an immutable Layer, reading the keys every layer shares in a fixed
 * order and handing the class-dependent part to LayerKind::decodeIfKnown. Groups decode their
 * children back through Layer::decodeShared, so the recursion passes through Layer::decode once
 * per level. There NestingGuard counts the depth in a per-thread counter. hasBitmap later reads
 * the decoded kind and style without touching the decoder again.
 */
#include "Layer.h"

#include "DecodingSupport.h"
#include "StyleIdentifier.h"

namespace Tarnwick {

namespace {

// Group levels of the layer being decoded on this thread.
thread_local int layerNesting = 0;

// Scoped depth counter: construction checks and increments layerNesting, and destruction
// decrements it, so the count stays right when a nested decode throws.
class NestingGuard
{
public:
    explicit NestingGuard(const Quendle::Decoder& decoder)
    {
        // The check comes before the increment, so with a limit of 3 the fourth nested level
        // throws. A throwing constructor runs no destructor, and here the counter has not been
        // raised, so it stays balanced.
        if (layerNesting >= maxLayerNesting) {
            const Quendle::DecodingError error = decoder.dataCorruptedError(
                "Layers are nested more than " + std::to_string(maxLayerNesting) + " levels deep.");
            throw NestingTooDeepError(error.kind(), error.codingPath(), error.debugDescription());
        }
        ++layerNesting;
    }
    ~NestingGuard() { --layerNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// A mask flag: false without the key; with it (even null) read by the flag rule.
bool decodeMaskFlag(const Quendle::Decoder& decoder, std::string_view key)
{
    return decoder.contains(key) && decodeFlag(decoder, key);
}

std::vector<ExportFormat> decodeExportFormats(const Quendle::Decoder& decoder)
{
    std::optional<Quendle::Decoder> options = objectIfPresent(decoder, "exportOptions");
    if (!options)
        return {};
    std::vector<ExportFormat> formats = childrenOrEmpty<ExportFormat>(*options, "exportFormats");
    // When "exportFormats" yields no formats, "sizes" is read from the same options object
    // instead.
    if (!formats.empty())
        return formats;
    return childrenOrEmpty<ExportFormat>(*options, "sizes");
}

} // namespace

Layer::Vertex Layer::Vertex::decode(const Quendle::Decoder& decoder)
{
    return Vertex { decoder.decode<double>("cornerRadius") };
}

Layer Layer::decode(const Quendle::Decoder& decoder)
{
    // Held for the whole decode, so child layers decoded inside LayerKind count one level deeper.
    const NestingGuard guard(decoder);
    Layer layer;
    layer.identifier = decoder.decode<std::string>("do_objectID");
    // A name that is missing or not a string leaves the name empty instead of failing the layer.
    if (auto name = decoder.nestedIfPresent("name");
        name && name->type() == Quendle::JsonType::string)
        layer.name = name->decodeString();
    layer.frame = decoder.decode<Rect>("frame");
    // An unknown or unreadable class leaves kind empty, and the rest of the layer still decodes.
    layer.kind = LayerKind::decodeIfKnown(decoder);
    layer.exportFormats = decodeExportFormats(decoder);
    layer.isVisible = decodeFlag(decoder, "isVisible");
    layer.isFlippedHorizontal = decodeFlag(decoder, "isFlippedHorizontal");
    layer.isFlippedVertical = decodeFlag(decoder, "isFlippedVertical");
    layer.rotation = decoder.decodeIfPresent<double>("rotation", 0.0);
    layer.masks = decodeMaskFlag(decoder, "hasClippingMask");
    layer.breaksMask = decodeMaskFlag(decoder, "shouldBreakMaskChain");
    // Only a number is tried, and a value that fails ResizeConstraint decoding leaves the field
    // empty.
    if (auto constraint = decoder.nestedIfPresent("resizingConstraint");
        constraint && constraint->type() == Quendle::JsonType::number)
        layer.resizeConstraint = attempt([&] { return constraint->decode<ResizeConstraint>(); });
    layer.connection = decoder.decodeIfPresent<Connection>("flow");
    if (auto shared = decoder.decodeIfPresent<std::string_view>("sharedStyleID");
        shared && !shared->empty())
        layer.sharedStyleIdentifier = styleIdentifier(*shared);
    layer.style = decoder.decodeIfPresent<Style>("style");
    if (auto userInfo = decoder.decodeIfPresent<PluginUserInfo>("userInfo"))
        layer.pluginUserInfo = std::make_shared<const PluginUserInfo>(std::move(*userInfo));
    layer.points = decoder.decodeIfPresent<std::vector<Vertex>>("points");
    return layer;
}

std::shared_ptr<const Layer> Layer::decodeShared(const Quendle::Decoder& decoder)
{
    return std::make_shared<const Layer>(decode(decoder));
}

bool Layer::hasBitmap() const
{
    // Visibility gates everything: a hidden bitmap layer gives false.
    if (!isVisible)
        return false;
    if (kind && kind->is<LayerKind::Bitmap>())
        return true;
    if (!style)
        return false;
    for (const Fill& fill : style->fills) {
        if (fill.isPatternOrNoise() && fill.isEnabled && fill.opacity > 0)
            return true;
    }
    return false;
}

} // namespace Tarnwick
