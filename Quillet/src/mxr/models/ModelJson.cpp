/*
 * Writes each output model as JSON through a JsonWriter, with one appendJson overload per type.
 * The overloads call each other for nested values, so one Screen or Component writes its whole
 * snapshot, layer tree and styles. Keys are written in a fixed order. Optional members are left
 * out when unset, and lists are always written even when empty, except a snapshot's links and a
 * leaf layer's layers. Enumerations go through their toString functions, and fixed values such as
 * blend modes, the shadow type and the snapshot source are written as literals.
 */
#include "ModelJson.h"

#include "Asset.h"
#include "AssetContent.h"
#include "Component.h"
#include "Layer.h"
#include "Screen.h"
#include "Snapshot.h"

#include <Quillet/src/json/JsonWriter.h>

#include <cmath>
#include <limits>

namespace Quillet::mxr::models {

namespace {

// Each element goes through the appendJson overload for its type inside one array; an empty list
// gives [].
template <typename T> void appendList(JsonWriter& writer, const std::vector<T>& list)
{
    writer.beginArray();
    for (const auto& element : list)
        appendJson(writer, element);
    writer.endArray();
}

// Strings are written directly as JSON strings, since no appendJson overload takes a std::string.
void appendTextList(JsonWriter& writer, const std::vector<std::string>& list)
{
    writer.beginArray();
    for (const auto& element : list)
        writer.string(element);
    writer.endArray();
}

void appendPoint(JsonWriter& writer, const Point& point)
{
    writer.beginObject();
    writer.key("x");
    writer.number(point.x);
    writer.key("y");
    writer.number(point.y);
    writer.endObject();
}

void appendGradient(JsonWriter& writer, const Gradient& gradient)
{
    // The type is always written as "linear", as LinearGradient is the variant's only alternative.
    const auto& linear = std::get<LinearGradient>(gradient);
    writer.beginObject();
    writer.key("type");
    writer.string("linear");
    writer.key("from");
    appendPoint(writer, linear.from);
    writer.key("to");
    appendPoint(writer, linear.to);
    writer.key("colorStops");
    appendList(writer, linear.colorStops);
    writer.endObject();
}

void appendFill(JsonWriter& writer, const Fill& fill)
{
    writer.beginObject();
    // A colour fill always gets blend mode "normal". Any other fill is the gradient alternative
    // and carries only its gradient.
    if (const auto* color = std::get_if<ColorFill>(&fill)) {
        writer.key("fillType");
        writer.string("color");
        writer.key("color");
        appendJson(writer, color->color);
        writer.key("opacity");
        writer.number(color->opacity);
        writer.key("blendMode");
        writer.string("normal");
    } else {
        writer.key("fillType");
        writer.string("gradient");
        writer.key("gradient");
        appendGradient(writer, std::get<GradientFill>(fill).gradient);
    }
    writer.endObject();
}

// Spacing that is zero up to rounding noise is left out rather than written as 0.
bool isNegligible(double value)
{
    // Example: 1e-17 and -1e-17 are negligible, so nothing is written, while 0.01 is written.
    return std::fabs(value) < std::numeric_limits<double>::epsilon();
}

} // namespace

// All four fields are always written; isBitmap is copied from the layer's flag.
void appendJson(JsonWriter& writer, const Asset& asset)
{
    writer.beginObject();
    writer.key("layerId");
    writer.string(asset.layerId);
    writer.key("displayName");
    writer.string(asset.displayName);
    writer.key("layerName");
    writer.string(asset.layerName);
    writer.key("isBitmap");
    writer.boolean(asset.isBitmap);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const AssetContent& content)
{
    writer.beginObject();
    writer.key("id");
    writer.string(content.id);
    writer.key("format");
    writer.string(toString(content.format));
    writer.key("scale");
    writer.number(content.scale);
    writer.key("path");
    writer.string(content.path);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Blur& blur)
{
    writer.beginObject();
    writer.key("type");
    writer.string(toString(blur.type));
    writer.key("radius");
    writer.number(blur.radius);
    writer.endObject();
}

// A border is always written as a solid colour with blend mode "normal", since Border holds only
// one colour.
void appendJson(JsonWriter& writer, const Border& border)
{
    writer.beginObject();
    writer.key("fillType");
    writer.string("color");
    writer.key("position");
    writer.string(toString(border.position));
    writer.key("thickness");
    writer.number(border.thickness);
    writer.key("color");
    appendJson(writer, border.color);
    writer.key("opacity");
    writer.number(border.opacity);
    writer.key("blendMode");
    writer.string("normal");
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Color& color)
{
    writer.beginObject();
    // The name appears only for named colours, such as library swatches. The channels are written
    // as unsigned integers and alpha as a number.
    if (color.name) {
        writer.key("name");
        writer.string(*color.name);
    }
    writer.key("r");
    writer.unsignedInteger(color.r);
    writer.key("g");
    writer.unsignedInteger(color.g);
    writer.key("b");
    writer.unsignedInteger(color.b);
    writer.key("a");
    writer.number(color.a);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const ColorStop& stop)
{
    writer.beginObject();
    writer.key("color");
    appendJson(writer, stop.color);
    writer.key("position");
    writer.number(stop.position);
    writer.endObject();
}

// The snapshot is nested in a latestVersion object, the same shape as a Screen's.
void appendJson(JsonWriter& writer, const Component& component)
{
    writer.beginObject();
    writer.key("sourceId");
    writer.string(component.sourceId);
    writer.key("name");
    writer.string(component.name);
    writer.key("latestVersion");
    writer.beginObject();
    writer.key("snapshot");
    appendJson(writer, component.latestVersion.snapshot);
    writer.endObject();
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Destination& destination)
{
    writer.beginObject();
    // The name is left out when unset, as it is for a link back to the previous screen.
    if (destination.name) {
        writer.key("name");
        writer.string(*destination.name);
    }
    writer.key("type");
    writer.string(toString(destination.type));
    writer.endObject();
}

// The vertical part is always written; the horizontal part appears only for grids that have rows,
// such as square grids.
void appendJson(JsonWriter& writer, const Grid& grid)
{
    writer.beginObject();
    writer.key("horizontalOffset");
    writer.number(grid.horizontalOffset);
    writer.key("vertical");
    writer.beginObject();
    writer.key("gutterWidth");
    writer.number(grid.vertical.gutterWidth);
    writer.key("columnWidth");
    writer.number(grid.vertical.columnWidth);
    writer.key("numberOfCols");
    writer.unsignedInteger(grid.vertical.numberOfCols);
    writer.key("guttersOnOutside");
    writer.boolean(grid.vertical.guttersOnOutside);
    writer.endObject();
    if (grid.horizontal) {
        writer.key("horizontal");
        writer.beginObject();
        writer.key("gutterHeight");
        writer.number(grid.horizontal->gutterHeight);
        writer.key("rowHeight");
        writer.number(grid.horizontal->rowHeight);
        writer.endObject();
    }
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Layer& layer)
{
    writer.beginObject();
    writer.key("sourceId");
    writer.string(layer.sourceId);
    // Only symbol instances found in the map carry a component name.
    if (layer.componentName) {
        writer.key("componentName");
        writer.string(*layer.componentName);
    }
    writer.key("type");
    writer.string(toString(layer.type));
    writer.key("name");
    writer.string(layer.name);
    // exportable is written only when true; a false value leaves the key out.
    if (layer.exportable) {
        writer.key("exportable");
        writer.boolean(true);
    }
    if (layer.interactionLevel) {
        writer.key("interactionLevel");
        writer.string(toString(*layer.interactionLevel));
    }
    writer.key("borderRadius");
    writer.number(layer.borderRadius);
    if (layer.blur) {
        writer.key("blur");
        appendJson(writer, *layer.blur);
    }
    writer.key("opacity");
    writer.number(layer.opacity);
    writer.key("rect");
    appendJson(writer, layer.rect);
    if (layer.content) {
        writer.key("content");
        writer.string(*layer.content);
    }
    if (layer.color) {
        writer.key("color");
        appendJson(writer, *layer.color);
    }
    writer.key("borders");
    appendList(writer, layer.borders);
    writer.key("fills");
    // Fills go through appendFill, which writes the variant's tag and then its members.
    writer.beginArray();
    for (const auto& fill : layer.fills)
        appendFill(writer, fill);
    writer.endArray();
    writer.key("shadows");
    appendList(writer, layer.shadows);
    writer.key("textStyles");
    appendList(writer, layer.textStyles);
    // A leaf writes no layers key, while a group writes one even when empty, which is how the two
    // are told apart.
    if (layer.layers) {
        writer.key("layers");
        appendList(writer, *layer.layers);
    }
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Link& link)
{
    writer.beginObject();
    writer.key("sourceId");
    writer.string(link.sourceId);
    writer.key("rect");
    appendJson(writer, link.rect);
    writer.key("destination");
    appendJson(writer, link.destination);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Rect& rect)
{
    writer.beginObject();
    writer.key("x");
    writer.number(rect.x);
    writer.key("y");
    writer.number(rect.y);
    writer.key("width");
    writer.number(rect.width);
    writer.key("height");
    writer.number(rect.height);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Screen& screen)
{
    writer.beginObject();
    writer.key("sourceId");
    writer.string(screen.sourceId);
    writer.key("name");
    writer.string(screen.name);
    writer.key("latestVersion");
    writer.beginObject();
    writer.key("snapshot");
    appendJson(writer, screen.latestVersion.snapshot);
    writer.endObject();
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Shadow& shadow)
{
    writer.beginObject();
    writer.key("type");
    // The shadow type is always written as "outer".
    writer.string("outer");
    writer.key("offsetX");
    writer.number(shadow.offsetX);
    writer.key("offsetY");
    writer.number(shadow.offsetY);
    writer.key("blurRadius");
    writer.number(shadow.blurRadius);
    writer.key("spread");
    writer.number(shadow.spread);
    writer.key("color");
    appendJson(writer, shadow.color);
    writer.key("opacity");
    writer.number(shadow.opacity);
    writer.key("blendMode");
    writer.string("normal");
    writer.endObject();
}

void appendJson(JsonWriter& writer, const Snapshot& snapshot)
{
    writer.beginObject();
    writer.key("width");
    writer.number(snapshot.width);
    writer.key("height");
    writer.number(snapshot.height);
    if (snapshot.backgroundColor) {
        writer.key("backgroundColor");
        appendJson(writer, *snapshot.backgroundColor);
    }
    writer.key("assets");
    appendList(writer, snapshot.assets);
    // links appear only when the snapshot has at least one, unlike assets and layers, which are
    // always written.
    if (!snapshot.links.empty()) {
        writer.key("links");
        appendList(writer, snapshot.links);
    }
    writer.key("layers");
    appendList(writer, snapshot.layers);
    writer.key("componentNames");
    appendTextList(writer, snapshot.componentNames);
    writer.key("source");
    // The source is always written as "xd".
    writer.string("xd");
    if (snapshot.grid) {
        writer.key("grid");
        appendJson(writer, *snapshot.grid);
    }
    writer.endObject();
}

void appendJson(JsonWriter& writer, const StyleRange& range)
{
    writer.beginObject();
    writer.key("range");
    writer.beginObject();
    writer.key("location");
    // The location and length are written as unsigned integers inside a nested range object.
    writer.unsignedInteger(range.range.location);
    writer.key("length");
    writer.unsignedInteger(range.range.length);
    writer.endObject();
    writer.key("style");
    appendJson(writer, range.style);
    writer.endObject();
}

void appendJson(JsonWriter& writer, const TextStyle& style)
{
    writer.beginObject();
    if (style.sourceId) {
        writer.key("sourceId");
        writer.string(*style.sourceId);
    }
    if (style.name) {
        writer.key("name");
        writer.string(*style.name);
    }
    writer.key("fontSize");
    writer.number(style.fontSize);
    writer.key("fontFace");
    writer.string(style.fontFace);
    if (style.textAlign) {
        writer.key("textAlign");
        writer.string(toString(*style.textAlign));
    }
    // Letter spacing and line height are left out when zero or nearly so, rather than written as
    // 0.
    if (!isNegligible(style.letterSpacing)) {
        writer.key("letterSpacing");
        writer.number(style.letterSpacing);
    }
    if (!isNegligible(style.lineHeight)) {
        writer.key("lineHeight");
        writer.number(style.lineHeight);
    }
    // A transform of None is left out; any other value is written through toString.
    if (style.textTransform != TextTransform::None) {
        writer.key("textTransform");
        writer.string(toString(style.textTransform));
    }
    if (style.color) {
        writer.key("color");
        appendJson(writer, *style.color);
    }
    writer.endObject();
}

} // namespace Quillet::mxr::models
