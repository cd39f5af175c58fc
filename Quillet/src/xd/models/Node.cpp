/*
 * Decodes a pasteboard or child node by its "type" tag and gives uniform views of it. basic, group
 * and graphical pick the shared base out of whichever variant alternative is held. isSelected and
 * hasBitmap route through those views to the group's or the leaf's own answer.
 */
#include "Node.h"

#include <Quillet/src/json/Tagged.h>

namespace Quillet::xd::models {

namespace {
constexpr std::string_view nodeNames[] = { "artboard", "container", "shape" };
}

Node Node::decode(json::Decoder& decoder)
{
    json::Tagged tagged = decoder.readTagged("type", nodeNames);
    json::Decoder& rest = tagged.rest();
    // The indexes follow nodeNames: 0 is artboard and 1 is container, while 2, "shape", falls to
    // the default.
    switch (tagged.index) {
    case 0:
        return { Artboard::decode(rest) };
    case 1:
        return { Container::decode(rest) };
    default:
        return { Shape::decode(rest) };
    }
}

const BasicNode& Node::basic() const
{
    if (const auto* group = this->group())
        return *group;
    // A node that is neither an artboard nor a container holds a Shape, so graphical() is not null
    // here.
    return *graphical();
}

const GroupNode* Node::group() const
{
    if (const auto* artboard = std::get_if<Artboard>(&value))
        return artboard;
    if (const auto* container = std::get_if<Container>(&value))
        return &container->node();
    return nullptr;
}

const GraphicalNode* Node::graphical() const
{
    if (const auto* shape = std::get_if<Shape>(&value))
        return &shape->node();
    return nullptr;
}

bool Node::isSelected() const
{
    if (const auto* group = this->group())
        return group->containsSelected();
    return graphical()->isSelected();
}

bool Node::hasBitmap() const
{
    if (const auto* artboard = std::get_if<Artboard>(&value)) {
        // Only an artboard has its own fill checked before its children; containers go straight to
        // containsBitmap.
        if (artboard->styles.fill && artboard->styles.fill->isEnabledImage())
            return true;
        return artboard->containsBitmap();
    }
    if (const auto* group = this->group())
        return group->containsBitmap();
    return graphical()->hasBitmap();
}

} // namespace Quillet::xd::models
