#pragma once

#include <Quendle/EnumText.h>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Quendle {

class Decoder;
class Encoder;

// The blur effect of a layer: on the layer itself or on what lies behind it.
class Blur
{
public:
    enum class Kind {
        gaussian,
        background,
    };

    Blur(std::optional<Kind> kind, double radius);

    // An unknown "type" gives no kind; "radius" is required.
    static std::shared_ptr<Blur> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Kind> kind;
    double radius = 0;
};

template <> struct EnumText<Blur::Kind>
{
    static constexpr std::string_view name = "Blur.Kind";
    static constexpr std::pair<Blur::Kind, std::string_view> cases[] = {
        { Blur::Kind::gaussian, "gaussian" },
        { Blur::Kind::background, "background" },
    };
};

} // namespace Quendle
