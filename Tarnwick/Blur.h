/*
 * A blur effect: an on/off flag, a radius and an optional kind whose enumerator values equal the
 * stored "type" integers.
 */
#pragma once

#include <optional>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct Blur
{
    enum class Kind {
        gaussian = 0,
        motion = 1,
        zoom = 2,
        background = 3,
    };

    bool isEnabled = false;
    double radius = 0;
    std::optional<Kind> kind; // "type"

    static Blur decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
