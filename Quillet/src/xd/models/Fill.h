#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// Colours of the local API are packed 0xAARRGGBB.
using PackedColor = std::uint32_t;

struct ColorFill
{
    bool enabled = true;
    PackedColor color = 0;

    friend bool operator==(const ColorFill&, const ColorFill&) = default;
};

struct ColorStop
{
    PackedColor color = 0;
    double position = 0.0;

    static ColorStop decode(json::Decoder& decoder);
    friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

struct LinearGradient
{
    bool enabled = false;
    std::vector<ColorStop> colorStops;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Only the geometry of a radial gradient is read; it never reaches the output.
struct RadialGradient
{
    double cx = 0.0;
    double cy = 0.0;
    double fx = 0.0;
    double fy = 0.0;
    double r = 0.0;

    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

enum class ImageScaleBehavior { Cover, Fill };

struct Image
{
    bool enabled = false;
    std::uint32_t originalWidth = 0;
    std::uint32_t originalHeight = 0;
    ImageScaleBehavior scaleBehavior = ImageScaleBehavior::Cover;

    friend bool operator==(const Image&, const Image&) = default;
};

// A fill chosen by its "type": "image", "linearGradient", "radialGradient" or "solid".
struct Fill
{
    std::variant<Image, LinearGradient, RadialGradient, ColorFill> value;

    static Fill decode(json::Decoder& decoder);

    // An image fill that is switched on.
    bool isEnabledImage() const;

    friend bool operator==(const Fill&, const Fill&) = default;
};

} // namespace Quillet::xd::models
