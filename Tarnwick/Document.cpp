/*
 * Reads a document's shared resources: local and foreign swatches, styles, text styles, symbols
 * and font references. Every list drops its bad entries instead of failing, so "do_objectID" is
 * the one required key. When there are no shared swatches, colour assets stand in for them.
 * allSwatches and allTextStyles then join the local and foreign entries, local ones first.
 */
#include "Document.h"

#include "ColorAsset.h"
#include "DecodingSupport.h"

namespace Tarnwick {

namespace {

// The tolerant list at `container` → "objects"; empty when either is missing or of another type.
template <class T>
std::vector<T> objectsOf(const Quendle::Decoder& decoder, std::string_view container)
{
    std::optional<Quendle::Decoder> object = objectIfPresent(decoder, container);
    return object ? childrenOrEmpty<T>(*object, "objects") : std::vector<T>();
}

std::vector<ColorAsset> colorAssets(const Quendle::Decoder& decoder)
{
    std::optional<Quendle::Decoder> assets = objectIfPresent(decoder, "assets");
    if (!assets)
        return {};
    auto decodeAsset = [](const Quendle::Decoder& element) { return element.decode<ColorAsset>(); };
    // "colorAssets" wins whenever it is an array, even an empty one; only otherwise is the unnamed
    // "colors" list read.
    if (auto named = childrenIfArray<ColorAsset>(*assets, "colorAssets", decodeAsset))
        return std::move(*named);
    auto decodePlain = [](const Quendle::Decoder& element) {
        // Plain colours carry no name, so the swatches made from them stay unnamed.
        return ColorAsset { std::nullopt, element.decode<Color>() };
    };
    return childrenIfArray<ColorAsset>(*assets, "colors", decodePlain)
        .value_or(std::vector<ColorAsset>());
}

} // namespace

Document Document::decode(const Quendle::Decoder& decoder)
{
    Document document;
    document.identifier = decoder.decode<std::string>("do_objectID");
    document.swatches = objectsOf<SharedSwatch>(decoder, "sharedSwatches");
    document.fontReferences = childrenOrEmpty<FontReference>(decoder, "fontReferences");
    std::vector<ColorAsset> assets = colorAssets(decoder);
    // Assets become swatches only when "sharedSwatches" gave none, so a document with both keeps
    // only its swatches.
    if (document.swatches.empty()) {
        // Documents from before swatches keep their colours as assets; their names stay as typed.
        document.swatches.reserve(assets.size());
        for (ColorAsset& asset : assets)
            document.swatches.push_back(SharedSwatch {
                std::nullopt, std::nullopt, std::move(asset.name), std::move(asset.color) });
    }
    document.styles = objectsOf<SharedStyle>(decoder, "layerStyles");
    document.textStyles = objectsOf<SharedTextStyle>(decoder, "layerTextStyles");
    document.foreignSymbols = childrenOrEmpty<ForeignSymbol>(decoder, "foreignSymbols");
    document.foreignSwatches = childrenOrEmpty<ForeignSharedSwatch>(decoder, "foreignSwatches");
    document.foreignStyles = childrenOrEmpty<ForeignSharedStyle>(decoder, "foreignLayerStyles");
    document.foreignTextStyles
        = childrenOrEmpty<ForeignSharedTextStyle>(decoder, "foreignTextStyles");
    return document;
}

std::vector<SharedSwatch> Document::allSwatches() const
{
    // The local swatches are copied first, so an index into swatches points to the same entry in
    // the result.
    std::vector<SharedSwatch> result(swatches);
    result.reserve(swatches.size() + foreignSwatches.size());
    for (const ForeignSharedSwatch& foreign : foreignSwatches)
        result.push_back(foreign.sharedSwatch);
    return result;
}

std::vector<SharedTextStyle> Document::allTextStyles() const
{
    std::vector<SharedTextStyle> result(textStyles);
    result.reserve(textStyles.size() + foreignTextStyles.size());
    // Each foreign text style is appended as its shared style alone, in stored order.
    for (const ForeignSharedTextStyle& foreign : foreignTextStyles)
        result.push_back(foreign.sharedTextStyle);
    return result;
}

} // namespace Tarnwick
