#pragma once

#include "SketchAdapterOptions.h"

#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Color;
}

namespace Tarnwick {

struct Color;

// The one place a Sketch colour becomes a model colour: components scaled to 0...255 and clamped,
// rounded to three decimals (whole numbers with roundColors); alpha clamped to 0...1 and rounded to
// three decimals. The given source identifier and name win over the colour's own when they are
// present and not empty.
std::shared_ptr<Quendle::Color> makeColor(const std::optional<std::string>& sourceIdentifier,
    const std::optional<std::string>& name, const Color& color, SketchAdapterOptions options);

} // namespace Tarnwick
