/*
 * Reads a document colour, with the four components required and the swatch optional, and compares
 * colours by swatch first.
 */
#include "Color.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

Color Color::decode(const Quendle::Decoder& decoder)
{
    Color color;
    color.sourceIdentifier = decoder.decodeIfPresent<std::string>("swatchID");
    color.red = decoder.decode<double>("red");
    color.green = decoder.decode<double>("green");
    color.blue = decoder.decode<double>("blue");
    color.alpha = decoder.decode<double>("alpha");
    return color;
}

bool Color::operator==(const Color& other) const
{
    // Two colours with the same swatch are equal even when their components differ; when either
    // has no swatch, the components decide.
    if (sourceIdentifier && other.sourceIdentifier)
        return *sourceIdentifier == *other.sourceIdentifier;
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

} // namespace Tarnwick
