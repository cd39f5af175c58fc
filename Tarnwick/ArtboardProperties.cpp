/*
 * Reads the extra keys of an artboard or symbol master from its layer object: the child layers
 * tolerantly, a background colour only when it is both shown and exported, an optional layout and
 * the ruler offset.
 */
#include "ArtboardProperties.h"

#include "DecodingSupport.h"
#include "Layer.h"

namespace Tarnwick {

ArtboardProperties ArtboardProperties::decode(const Quendle::Decoder& layerObject)
{
    ArtboardProperties properties;
    Quendle::UnkeyedDecoder layers = layerObject.nestedUnkeyed("layers");
    properties.layers = children<std::shared_ptr<const Layer>>(layers, &Layer::decodeShared);
    // Both flags are always read, so a bad value in either fails the whole decode even when the
    // other is off.
    const bool hasBackgroundColor = decodeFlag(layerObject, "hasBackgroundColor");
    const bool exportsBackgroundColor = decodeFlag(layerObject, "includeBackgroundColorInExport");
    if (hasBackgroundColor && exportsBackgroundColor)
        properties.backgroundColor = layerObject.decodeIfPresent<Color>("backgroundColor");
    properties.layout = layerObject.decodeIfPresent<Layout>("layout");
    properties.horizontalOffset = layerObject.nested("horizontalRulerData").decode<double>("base");
    return properties;
}

} // namespace Tarnwick
