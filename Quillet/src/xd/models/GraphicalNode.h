#pragma once

#include "BasicNode.h"
#include "Styles.h"

namespace Quillet::xd::models {

// A leaf node that carries its own styles (the shapes and text).
struct GraphicalNode : BasicNode
{
    Styles styles;

    const std::optional<Fill>& fill() const { return styles.fill; }
    const std::optional<Stroke>& stroke() const { return styles.stroke(); }
    const std::optional<Shadow>& shadow() const { return styles.shadow(); }
    const std::optional<TextStyle>& textStyles() const { return styles.textStyles(); }
    const std::optional<ObjectBlur>& objectBlur() const { return styles.objectBlur(); }
    const std::optional<BackgroundBlur>& backgroundBlur() const { return styles.backgroundBlur(); }
    // An enabled image fill.
    bool hasBitmap() const;

    friend bool operator==(const GraphicalNode&, const GraphicalNode&) = default;
};

} // namespace Quillet::xd::models
