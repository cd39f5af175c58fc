/*
 * Reads a density as a number, trying "densityScale" first and then converting a named "density";
 * unreadable values of either key fall through without error.
 */
#include "DensityScale.h"

#include "Decoder.h"
#include "Density.h"

namespace Quendle {

std::optional<double> decodeDensityScale(const Decoder& decoder)
{
    if (auto scale = decoder.decodeLenient<double>("densityScale"))
        return scale;
    if (auto density = decoder.decodeLenient<Density>("density"))
        return densityScale(*density);
    return std::nullopt;
}

} // namespace Quendle
