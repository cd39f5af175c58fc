#pragma once

#include <Quendle/BlendMode.h>
#include <Quendle/EnumText.h>
#include <Quendle/OutOfLine.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class Gradient;
class VariableReference;

// A paint of a layer (or of a border): a solid colour or a gradient, with an optional opacity and
// blend mode.
class Fill
{
public:
    using Kind = std::variant<std::shared_ptr<Color>, std::shared_ptr<Gradient>>;

    // The "fillType" texts, in the order of Kind's alternatives.
    enum class KindKey {
        color,
        gradient,
    };

    Fill() = default;
    Fill(std::optional<Kind> kind, std::optional<double> opacity = {},
        std::optional<BlendMode> blendMode = {},
        std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences = {});

    // A missing or unknown "fillType" or "blendMode" leaves that property empty; a known fill
    // type requires its payload.
    static std::shared_ptr<Fill> decode(const Decoder& decoder);
    // Writes into the encoder's current object, so that a border can share its object.
    void encode(Encoder& encoder) const;

    std::optional<Kind> kind; // "fillType" with "color" or "gradient"
    std::optional<double> opacity;
    std::optional<BlendMode> blendMode;
    // Few fills are bound to variables, and a document holds many fills.
    OutOfLine<std::vector<std::shared_ptr<VariableReference>>> variableReferences;
};

template <> struct EnumText<Fill::KindKey>
{
    static constexpr std::string_view name = "Fill.Kind.Key";
    static constexpr std::pair<Fill::KindKey, std::string_view> cases[] = {
        { Fill::KindKey::color, "color" },
        { Fill::KindKey::gradient, "gradient" },
    };
};

} // namespace Quendle
