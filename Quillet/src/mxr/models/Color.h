#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Quillet::mxr::models {

// An output colour: 8-bit channels and alpha from 0 to 1.
struct Color
{
    std::optional<std::string> name;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    double a = 1.0;

    // Unpacks a local-API colour held as 0xAARRGGBB.
    static Color fromPacked(std::uint32_t packed);

    bool operator==(const Color&) const = default;
};

} // namespace Quillet::mxr::models
