/*
 * Converts XD node trees into output layers. Each node is clipped to its parent's visible
 * rectangle, and its rect is given relative to that parent. layersFromXd skips hidden nodes and
 * sends each node through layerFromXd: shapes and text go to layerFromXdShape, and groups, mask
 * groups and symbol instances go to groupLayer. groupLayer calls layersFromXd again with its own
 * clipped rectangle as the new parent, so each level is clipped by all its ancestors. The
 * component name map is passed unchanged down the whole tree.
 */
#include "LayerConversion.h"

#include "StyleConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillet::mxr::models {

namespace {

// The part of `bounds` inside `parent`, in document space; none when they do not meet or the
// intersection is empty in both directions. Touching edges count as meeting.
std::optional<Rect> visibleRect(const xd::models::Bounds& b, const Rect& p)
{
    // Two ranges meet when either's start lies inside the other's span. Example: b.x 10, w 5 and
    // p.x 0, width 10 meet because 10 lies in [0, 10]. That touch then gives left 10, right 10 and
    // width 0.
    const bool horizontal
        = (b.x >= p.x && b.x <= p.x + p.width) || (p.x >= b.x && p.x <= b.x + b.w);
    const bool vertical = (b.y >= p.y && b.y <= p.y + p.height) || (p.y >= b.y && p.y <= b.y + b.h);
    if (!horizontal || !vertical)
        return std::nullopt;
    const double left = std::max(b.x, p.x);
    const double top = std::max(b.y, p.y);
    const double right = std::min(b.x + b.w, p.x + p.width);
    const double bottom = std::min(b.y + b.h, p.y + p.height);
    const Rect visible { left, top, right - left, bottom - top };
    // A touch on one edge gives zero width but a positive height, and that sliver is kept. Only a
    // rect that is empty in both directions is dropped.
    if (visible.width == 0.0 && visible.height == 0.0)
        return std::nullopt;
    return visible;
}

// Example: visible (110, 50) inside a parent at (100, 40) gives (10, 10). The size is unchanged.
Rect relativeTo(const Rect& visible, const Rect& parent)
{
    return { visible.x - parent.x, visible.y - parent.y, visible.width, visible.height };
}

// One radius when the four corners agree, else 0: the output holds one radius per layer.
double uniformRadius(double a, double b, double c, double d)
{
    // The tolerance is the absolute double epsilon, so only near-identical radii count as equal.
    // Radii of 4 and 4.001 give 0.
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    if (std::abs(a - b) < epsilon && std::abs(b - c) < epsilon && std::abs(c - d) < epsilon)
        return a;
    return 0.0;
}

double borderRadius(const xd::models::Shape& shape)
{
    if (const auto* rect = std::get_if<xd::models::Rect>(&shape.value)) {
        const auto& r = rect->cornerRadius;
        // The order of the four corners does not affect the check; when they agree, the top-left
        // value is returned.
        return uniformRadius(r.tl, r.tr, r.bl, r.br);
    }
    if (const auto* polygon = std::get_if<xd::models::Polygon>(&shape.value)) {
        const auto& r = polygon->cornerRadii;
        // A four-cornered polygon may still carry fewer radii than corners.
        if (polygon->cornerCount == 4 && r.size() >= 4)
            return uniformRadius(r[0], r[1], r[2], r[3]);
    }
    return 0.0;
}

std::optional<Layer> groupLayer(const xd::models::GroupNode& group, bool isMaskGroup, bool isSymbol,
    const Rect& parent, const ComponentNames* componentNames)
{
    const auto visible = visibleRect(group.bounds, parent);
    if (!visible)
        return std::nullopt;
    Layer layer;
    layer.sourceId = group.id;
    // A component name is set only for a symbol instance, only when a map is given, and only when
    // the map has an entry for its id.
    if (isSymbol && componentNames) {
        const auto found = componentNames->find(group.id);
        if (found != componentNames->end())
            layer.componentName = found->second;
    }
    layer.type = LayerType::Group;
    layer.name = std::string(group.displayName());
    layer.exportable = group.isExportable();
    layer.isBitmap = group.containsBitmap();
    layer.opacity = group.opacity;
    layer.rect = relativeTo(*visible, parent);
    // Groups always get radius 0, whatever their shape.
    layer.borderRadius = 0.0;

    std::vector<Layer> children;
    // With sublayers excluded, the group still gets an empty child list. It is written as a group
    // with layers [], and its interaction level is bottom unless it is exportable.
    if (!group.excludeSublayers())
        children = layersFromXd(group.children, *visible, componentNames);
    // A mask group's mask comes last in XD and first in the output.
    if (isMaskGroup && !children.empty())
        std::rotate(children.begin(), children.end() - 1, children.end());
    layer.layers = std::move(children);

    // Exportable wins and gives top; excluded sublayers alone give bottom; otherwise no level is
    // set and none is written.
    if (layer.exportable)
        layer.interactionLevel = InteractionLevel::Top;
    else if (group.excludeSublayers())
        layer.interactionLevel = InteractionLevel::Bottom;
    return layer;
}

} // namespace

std::optional<Layer> layerFromXdShape(const xd::models::Shape& shape, const Rect& parent)
{
    const xd::models::GraphicalNode& node = shape.node();
    const auto visible = visibleRect(node.bounds, parent);
    if (!visible)
        return std::nullopt;
    Layer layer;
    layer.sourceId = node.id;
    layer.type = LayerType::Shape;
    layer.name = std::string(node.displayName());
    layer.exportable = node.isExportable();
    layer.isBitmap = node.hasBitmap();
    layer.opacity = node.opacity;
    layer.rect = relativeTo(*visible, parent);
    // The output holds at most one border and one shadow per shape, taken from the node's single
    // stroke and shadow.
    if (auto border = borderFromXd(node.stroke()))
        layer.borders.push_back(*border);
    layer.fills = fillsFromXd(node.fill());
    if (auto shadow = shadowFromXd(node.shadow()))
        layer.shadows.push_back(*shadow);
    layer.blur = blurFromXd(node.objectBlur(), node.backgroundBlur());
    layer.borderRadius = borderRadius(shape);

    if (const auto* text = std::get_if<xd::models::Text>(&shape.value)) {
        // Text overrides the shape's type and name but keeps its rect, opacity, border, shadow,
        // blur and radius.
        layer.type = LayerType::Text;
        layer.name = text->nameNormalized();
        layer.content = text->text;
        // A text's fill reaches the output only as the colour of its runs.
        layer.fills.clear();
        layer.textStyles = styleRangesFromXd(*text);
    }
    return layer;
}

std::optional<Layer> layerFromXd(
    const xd::models::Node& node, const Rect& parent, const ComponentNames* componentNames)
{
    // Shapes need no component names, since only groups can be symbol instances.
    if (const auto* shape = std::get_if<xd::models::Shape>(&node.value))
        return layerFromXdShape(*shape, parent);
    const auto* container = std::get_if<xd::models::Container>(&node.value);
    if (!container)
        return std::nullopt; // an artboard nested in a tree gives nothing
    return groupLayer(container->node(),
        std::holds_alternative<xd::models::MaskGroup>(container->value),
        std::holds_alternative<xd::models::Symbol>(container->value), parent, componentNames);
}

std::vector<Layer> layersFromXd(const std::vector<xd::models::Node>& nodes, const Rect& parent,
    const ComponentNames* componentNames)
{
    std::vector<Layer> layers;
    // Reserves room for every node, hidden ones included, so the result may use less than it
    // reserved.
    layers.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (!node.basic().isVisible())
            continue;
        if (auto layer = layerFromXd(node, parent, componentNames))
            layers.push_back(std::move(*layer));
    }
    return layers;
}

} // namespace Quillet::mxr::models
