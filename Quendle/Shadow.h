#pragma once

#include <Quendle/EnumText.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Quendle {

class Color;
class Decoder;
class Encoder;

// One drop or inner shadow of a layer.
class Shadow
{
public:
    enum class Kind {
        inner,
        outer,
    };

    Shadow(std::optional<Kind> kind, double x, double y, double blurRadius, double spread,
        std::shared_ptr<Color> color);

    // An unknown "type" gives no kind; a missing "spread" is 0.
    static std::shared_ptr<Shadow> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Kind> kind;
    double x = 0; // "offsetX"
    double y = 0; // "offsetY"
    double blurRadius = 0;
    double spread = 0;
    std::shared_ptr<Color> color;
};

template <> struct EnumText<Shadow::Kind>
{
    static constexpr std::string_view name = "Shadow.Kind";
    static constexpr std::pair<Shadow::Kind, std::string_view> cases[] = {
        { Shadow::Kind::inner, "inner" },
        { Shadow::Kind::outer, "outer" },
    };
};

} // namespace Quendle
