#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Geometry.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Color;
class Decoder;
class Encoder;

// The paint of a gradient fill: its geometry and its colour stops in order.
class Gradient
{
public:
    enum class Kind {
        linear,
        radial,
        angular,
    };

    // One colour stop; positions are kept as sent, neither sorted nor clamped.
    class Stop
    {
    public:
        Stop(double position, std::shared_ptr<Color> color);

        static std::shared_ptr<Stop> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        double position = 0;
        std::shared_ptr<Color> color;
    };

    Gradient(std::optional<Kind> kind, Point from, Point to, std::optional<double> angle,
        std::optional<double> scale, std::vector<std::shared_ptr<Stop>> stops,
        std::optional<double> aspectRatio);

    // An unknown "type" gives no kind; "from", "to" and "colorStops" are required.
    static std::shared_ptr<Gradient> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Kind> kind;
    Point from;
    Point to;
    std::optional<double> angle;
    std::optional<double> scale;
    std::vector<std::shared_ptr<Stop>> stops; // "colorStops"
    std::optional<double> aspectRatio;
};

template <> struct EnumText<Gradient::Kind>
{
    static constexpr std::string_view name = "Gradient.Kind";
    static constexpr std::pair<Gradient::Kind, std::string_view> cases[] = {
        { Gradient::Kind::linear, "linear" },
        { Gradient::Kind::radial, "radial" },
        { Gradient::Kind::angular, "angular" },
    };
};

} // namespace Quendle
