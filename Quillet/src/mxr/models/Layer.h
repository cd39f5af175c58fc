#pragma once

#include "Blur.h"
#include "Border.h"
#include "Color.h"
#include "Fill.h"
#include "InteractionLevel.h"
#include "LayerType.h"
#include "Rect.h"
#include "Shadow.h"
#include "StyleRange.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillet::mxr::models {

// One output layer. A group always has a child list (possibly empty); a leaf has none, and the
// two are written differently.
struct Layer
{
    std::string sourceId;
    std::optional<std::string> componentName;
    LayerType type = LayerType::Shape;
    std::string name;
    bool exportable = false;
    std::optional<InteractionLevel> interactionLevel;
    double borderRadius = 0;
    std::optional<Blur> blur;
    double opacity = 1.0;
    Rect rect;
    std::optional<std::string> content;
    std::optional<Color> color;
    std::vector<Border> borders;
    std::vector<Fill> fills;
    std::vector<Shadow> shadows;
    std::vector<StyleRange> textStyles;
    std::optional<std::vector<Layer>> layers;
    // Never written: copied into the asset entry of an exportable layer.
    bool isBitmap = false;

    bool operator==(const Layer&) const = default;
};

} // namespace Quillet::mxr::models
