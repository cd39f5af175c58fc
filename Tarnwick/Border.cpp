/*
 * Reads a border: a position checked to be 0...2, a thickness, and the fill read from the same
 * object.
 */
#include "Border.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

Border Border::decode(const Quendle::Decoder& decoder)
{
    Border border;
    const std::int64_t position = decoder.decode<std::int64_t>("position");
    // Unlike an unknown blur type, an unknown position fails the whole border.
    if (position < 0 || position > 2)
        throw decoder.dataCorruptedError("position", "Decoding border position failed.");
    border.position = static_cast<Position>(position);
    border.thickness = decoder.decode<double>("thickness");
    border.fill = Fill::decode(decoder);
    return border;
}

} // namespace Tarnwick
