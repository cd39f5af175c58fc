/*
 * Splits a packed 32-bit colour into 8-bit red, green and blue, with alpha scaled to 0..1.
 */
#include "Color.h"

namespace Quillet::mxr::models {

Color Color::fromPacked(std::uint32_t packed)
{
    Color color;
    color.r = static_cast<std::uint8_t>((packed >> 16) & 0xFF);
    color.g = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
    color.b = static_cast<std::uint8_t>(packed & 0xFF);
    // Example: an alpha byte of 0x80 (128) gives 128/255, about 0.502.
    color.a = static_cast<double>((packed >> 24) & 0xFF) / 255.0;
    return color;
}

} // namespace Quillet::mxr::models
