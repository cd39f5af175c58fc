#pragma once

#include <Tarnwick/BlendMode.h>
#include <Tarnwick/Blur.h>
#include <Tarnwick/Border.h>
#include <Tarnwick/DashPattern.h>
#include <Tarnwick/Fill.h>
#include <Tarnwick/Shadow.h>
#include <Tarnwick/TextStyle.h>

#include <memory>
#include <optional>
#include <vector>

namespace Tarnwick {

// A layer's "style", or the "value" of a shared layer style.
struct Style
{
    double opacity = 1;
    std::optional<BlendMode> blendMode = BlendMode::normal;
    std::vector<Fill> fills;
    std::vector<Border> borders;
    std::vector<Shadow> shadows;
    std::vector<Shadow> innerShadows;
    std::optional<Blur> blur;
    std::optional<DashPattern> dashPattern;
    // Shared: most layers carry none, and copies of a style need not copy it.
    std::shared_ptr<const TextStyle> textStyle;

    static Style decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
