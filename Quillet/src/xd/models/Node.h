#pragma once

#include "Artboard.h"
#include "Containers.h"
#include "Shapes.h"

#include <variant>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// One element of a "pasteboard" or "children" list, chosen by "type".
class Node
{
public:
    std::variant<Artboard, Container, Shape> value;

    static Node decode(json::Decoder& decoder);

    const BasicNode& basic() const;
    // The node as a holder of children, or null for a shape.
    const GroupNode* group() const;
    // The node as a styled leaf, or null for an artboard or container.
    const GraphicalNode* graphical() const;

    // The node, or anything below it, is selected.
    bool isSelected() const;
    // The node, or anything below it, carries an enabled image fill.
    bool hasBitmap() const;
};

} // namespace Quillet::xd::models
