/*
 * Reads an artboard's layout grid field by field. Every key is decoded as required, so the first
 * key that fails to decode raises and no Layout is returned.
 */
#include "Layout.h"

#include "DecodingSupport.h"

namespace Tarnwick {

Layout Layout::decode(const Quendle::Decoder& decoder)
{
    Layout layout;
    // The four booleans go through the shared flag rule rather than a plain bool decode.
    layout.isEnabled = decodeFlag(decoder, "isEnabled");
    layout.drawsColumns = decodeFlag(decoder, "drawVertical");
    layout.columnCount = decoder.decode<std::int64_t>("numberOfColumns");
    layout.columnWidth = decoder.decode<double>("columnWidth");
    layout.gutterWidth = decoder.decode<double>("gutterWidth");
    layout.hasOutsideGutters = decodeFlag(decoder, "guttersOutside");
    layout.width = decoder.decode<double>("totalWidth");
    layout.drawsRows = decodeFlag(decoder, "drawHorizontal");
    layout.gutterHeight = decoder.decode<double>("gutterHeight");
    layout.rowHeightFactor = decoder.decode<double>("rowHeightMultiplication");
    layout.horizontalOffset = decoder.decode<double>("horizontalOffset");
    return layout;
}

} // namespace Tarnwick
