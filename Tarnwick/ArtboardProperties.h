#pragma once

#include <Tarnwick/Color.h>
#include <Tarnwick/Layout.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct Layer;

// What an artboard or symbol master holds beyond the common layer keys.
struct ArtboardProperties
{
    std::vector<std::shared_ptr<const Layer>> layers;
    std::optional<Color> backgroundColor; // only when it is shown and exported
    std::optional<Layout> layout;
    double horizontalOffset = 0; // "horizontalRulerData" → "base"

    static ArtboardProperties decode(const Quendle::Decoder& layerObject);
};

} // namespace Tarnwick
