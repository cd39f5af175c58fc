/*
 * Builds a Rect from "x", "y", "width" and "height", each read with decode rather than
 * decodeIfPresent.
 */
#include "Rect.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

Rect Rect::decode(const Quendle::Decoder& decoder)
{
    Rect rect;
    rect.x = decoder.decode<double>("x");
    rect.y = decoder.decode<double>("y");
    rect.width = decoder.decode<double>("width");
    rect.height = decoder.decode<double>("height");
    return rect;
}

} // namespace Tarnwick
