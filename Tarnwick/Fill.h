#pragma once

#include <Tarnwick/BlendMode.h>
#include <Tarnwick/Color.h>
#include <Tarnwick/Gradient.h>

#include <optional>
#include <variant>

namespace Tarnwick {

// One entry of a style's "fills" (borders read the same keys).
struct Fill
{
    struct Pattern
    {
        bool operator==(const Pattern&) const = default;
    };
    struct Noise
    {
        bool operator==(const Noise&) const = default;
    };
    // What the fill paints: "fillType" 0 colour, 1 gradient, 4 pattern, 5 noise.
    using Kind = std::variant<Color, Gradient, Pattern, Noise>;

    bool isEnabled = true;
    double opacity = 1;
    std::optional<BlendMode> blendMode = BlendMode::normal;
    std::optional<Kind> kind; // absent when the paint cannot be read

    static Fill decode(const Quendle::Decoder& decoder);
    static Kind decodeKind(const Quendle::Decoder& fillObject);

    const Color* color() const { return kind ? std::get_if<Color>(&*kind) : nullptr; }
    const Gradient* gradient() const { return kind ? std::get_if<Gradient>(&*kind) : nullptr; }
    bool isPatternOrNoise() const
    {
        return kind
            && (std::holds_alternative<Pattern>(*kind) || std::holds_alternative<Noise>(*kind));
    }
};

} // namespace Tarnwick
