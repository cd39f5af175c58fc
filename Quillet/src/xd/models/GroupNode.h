#pragma once

#include "BasicNode.h"

#include <vector>

namespace Quillet::xd::models {

class Node;

// A node that holds child nodes (artboards and the four containers).
struct GroupNode : BasicNode
{
    std::vector<Node> children;

    // The stored name begins with "-g-": the container is delivered flat.
    bool excludeSublayers() const { return hasFlattenPrefix(name); }
    // Selected itself, or anything below it is.
    bool containsSelected() const;
    // Any node below it carries an enabled image fill.
    bool containsBitmap() const;
};

} // namespace Quillet::xd::models
