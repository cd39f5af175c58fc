/*
 * Decodes, encodes and maintains Layer trees. Decode and encode count their nesting in
 * thread-local depths through DepthScope and throw once a tree goes past Layer::maxTreeDepth.
 * Decode reads every key in one KeyedMembers pass and then points each child of a group at the new
 * layer. Properties most layers lack live in a Rare record made on first use, reached through
 * getters and setters generated by macros. Destruction, snapshot spreading, flattening and the
 * group walk use explicit stacks instead of recursion, and flattening caches every layer's
 * absolute frames by adding the origins of the enclosing groups.
 */
#include "Layer.h"

#include "Blur.h"
#include "Decoder.h"
#include "DecodingContext.h"
#include "Encoder.h"
#include "LayerArena.h"
#include "RangedTextStyle.h"
#include "Shadow.h"

#include <Quendle/Border.h>
#include <Quendle/Fill.h>
#include <Quendle/VariableReference.h>

#include <string>

namespace Quendle {

namespace {

// Depth of the layer being decoded or encoded on this thread. Sublayers are read and written
// through the generic array coding, which cannot pass a depth along.
thread_local int decodingDepth = 0;
thread_local int encodingDepth = 0;

// Raises the counter on construction and lowers it on destruction, including during unwinding when
// a nested decode or encode throws, so a failure leaves the thread's depth as it was before.
// Copying is deleted so that each increment has exactly one matching decrement.
class DepthScope
{
public:
    explicit DepthScope(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

// Built once at static initialisation; with maxTreeDepth at 256 the text names 256 levels.
const std::string tooDeepMessage
    = "Layer tree is nested deeper than " + std::to_string(Layer::maxTreeDepth) + " levels.";

// Shifts a rect and keeps its size; for example, origin (10, 5) moved by (100, 20) becomes (110,
// 25).
Rect moved(const Rect& rect, Point offset)
{
    return Rect(
        rect.origin.x + offset.x, rect.origin.y + offset.y, rect.size.width, rect.size.height);
}

// Answers the children of a group kind, or nullptr when there is no kind or the kind is a text or
// a shape. The pointer points into the variant, so it no longer holds once the kind is reassigned.
std::vector<std::shared_ptr<Layer>>* sublayers(std::optional<Layer::Kind>& kind)
{
    if (!kind)
        return nullptr;
    auto* group = std::get_if<Layer::Group>(&*kind);
    return group ? &group->layers : nullptr;
}

// Writes nothing for an absent identifier or a local one.
void encodeUnlessLocal(
    Encoder& encoder, std::string_view key, const std::optional<Identifier>& identifier)
{
    if (identifier && !identifier->isLocal())
        encoder.encode(key, *identifier);
}

// Every key a layer may have, read in one pass over the layer's members (see KeyedMembers).
constexpr KeyedMembers::Keys layerKeys { "_id", "name", "sourceId", "type", "content", "textStyles",
    "layers", "componentId", "componentName", "componentProperties", "fromLibrary", "libraryName",
    "interactionLevel", "rect", "renderRect", "rotation", "borderRadius", "cornerRadius", "opacity",
    "blendMode", "blur", "exportable", "fills", "borders", "shadows", "styleName", "styleSourceId",
    "textStyleName", "textStyleSourceId", "layout", "layoutAlignment", "layoutGrow", "constraints",
    "variableReferences" };
namespace LayerKey {
// Indices into layerKeys in the same order. A key added to one list must go at the same position
// in the other, or every later lookup reads the wrong member.
enum LayerKey : std::size_t {
    id,
    name,
    sourceId,
    type,
    content,
    textStyles,
    layers,
    componentId,
    componentName,
    componentProperties,
    fromLibrary,
    libraryName,
    interactionLevel,
    rect,
    renderRect,
    rotation,
    borderRadius,
    cornerRadius,
    opacity,
    blendMode,
    blur,
    exportable,
    fills,
    borders,
    shadows,
    styleName,
    styleSourceId,
    textStyleName,
    textStyleSourceId,
    layout,
    layoutAlignment,
    layoutGrow,
    constraints,
    variableReferences,
};
}

} // namespace

Layer::CornerRadii Layer::CornerRadii::decode(const Decoder& decoder)
{
    CornerRadii radii;
    // All four corners use decode rather than decodeIfPresent, so each of them is required.
    radii.topLeft = decoder.decode<double>("topLeft");
    radii.topRight = decoder.decode<double>("topRight");
    radii.bottomRight = decoder.decode<double>("bottomRight");
    radii.bottomLeft = decoder.decode<double>("bottomLeft");
    return radii;
}

void Layer::CornerRadii::encode(Encoder& encoder) const
{
    // Writes the same four keys that decode reads.
    encoder.encode("topLeft", topLeft);
    encoder.encode("topRight", topRight);
    encoder.encode("bottomRight", bottomRight);
    encoder.encode("bottomLeft", bottomLeft);
}

Layer::Layer(Token)
{ }

Layer::~Layer()
{
    // Releasing a tree recursively would use one stack frame per level; hand the sublayers that
    // only this tree holds to a list instead, so that every layer dies with no children left.
    auto* children = sublayers(m_kind);
    if (!children || children->empty())
        return;
    // Moving the children out leaves this layer's group with an empty list.
    std::vector<std::shared_ptr<Layer>> pending = std::move(*children);
    while (!pending.empty()) {
        std::shared_ptr<Layer> layer = std::move(pending.back());
        pending.pop_back();
        // A layer still held elsewhere keeps its subtree and is only dropped from the list. It
        // dies later with its last owner and runs this loop itself.
        if (layer.use_count() != 1)
            continue;
        // For a chain A, B, C owned only by their parents: A's destructor takes B, moves C into
        // pending and lets B go with no children; C is then handled the same way, so no more than
        // one Layer destructor is ever on the stack.
        if (auto* grandchildren = sublayers(layer->m_kind)) {
            for (auto& child : *grandchildren)
                pending.push_back(std::move(child));
            // Clearing removes the moved-from pointers, so the child's destructor at the end of
            // this iteration finds an empty list and returns at once.
            grandchildren->clear();
        }
    }
}

std::shared_ptr<Layer> Layer::make(Identifier identifier, std::string name,
    Identifier sourceIdentifier, std::optional<Kind> kind, Rect frame,
    std::optional<Rect> renderFrame, std::optional<double> rotation, double cornerRadius,
    std::optional<CornerRadii> cornerRadii, double opacity, std::optional<BlendMode> blendMode,
    std::shared_ptr<Blur> blur, bool isExportable,
    std::optional<std::vector<std::shared_ptr<Fill>>> fills,
    std::optional<std::vector<std::shared_ptr<Border>>> borders,
    std::optional<std::vector<std::shared_ptr<Shadow>>> shadows,
    std::optional<std::string> styleName, std::optional<Identifier> styleSourceIdentifier,
    std::optional<std::string> textStyleName, std::optional<Identifier> textStyleSourceIdentifier,
    std::shared_ptr<Layout> layout, std::optional<Layout::Alignment> layoutAlignment,
    std::optional<std::int64_t> layoutGrow, std::shared_ptr<Constraints> constraints,
    std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences)
{
    // Rare properties below go through their setters, so a layer whose rare values are all absent
    // gets no Rare record.
    auto layer = allocate(LayerArena::Scope::current());
    layer->identifier = std::move(identifier);
    layer->name = std::move(name);
    layer->sourceIdentifier = std::move(sourceIdentifier);
    layer->m_kind = std::move(kind);
    layer->frame = frame;
    layer->setRenderFrame(renderFrame);
    layer->setRotation(rotation);
    layer->cornerRadius = cornerRadius;
    layer->setCornerRadii(cornerRadii);
    layer->opacity = opacity;
    layer->blendMode = blendMode;
    layer->setBlur(std::move(blur));
    layer->isExportable = isExportable;
    layer->fills = std::move(fills);
    layer->setBorders(std::move(borders));
    layer->setShadows(std::move(shadows));
    layer->setStyleName(std::move(styleName));
    layer->setStyleSourceIdentifier(std::move(styleSourceIdentifier));
    layer->setTextStyleName(std::move(textStyleName));
    layer->setTextStyleSourceIdentifier(std::move(textStyleSourceIdentifier));
    layer->setLayout(std::move(layout));
    layer->layoutAlignment = layoutAlignment;
    layer->setLayoutGrow(layoutGrow);
    layer->setConstraints(std::move(constraints));
    layer->setVariableReferences(std::move(variableReferences));
    // Parents are set only after allocation because parent is a weak_ptr and needs the layer to be
    // owned by a shared_ptr already.
    if (auto* children = sublayers(layer->m_kind)) {
        for (const auto& child : *children)
            child->parent = layer;
    }
    return layer;
}

// Token is private, so only Layer's own members can construct a layer. With an arena,
// allocate_shared takes the single block holding both the control block and the layer from
// LayerArena::Allocator.
std::shared_ptr<Layer> Layer::allocate(LayerArena* arena)
{
    if (!arena)
        return std::make_shared<Layer>(Token {});
    return std::allocate_shared<Layer>(LayerArena::Allocator<Layer>(*arena), Token {});
}

std::shared_ptr<Layer> Layer::decode(const Decoder& decoder)
{
    // The scope counts this layer before the check, so a top-level layer is depth 1. A tree
    // exactly maxTreeDepth levels deep decodes; one more level throws.
    DepthScope scope(decodingDepth);
    if (decodingDepth > maxTreeDepth)
        throw decoder.dataCorruptedError(tooDeepMessage);

    // A decoded layer comes from the decoder's arena rather than the arena of the thread's scope.
    auto layer = allocate(decoder.arena());
    // The calls on fields below look up members by LayerKey index.
    const KeyedMembers fields(decoder, layerKeys);
    // Layers from an import source get a fresh local identifier, and their stored _id is not read;
    // encode never writes _id.
    if (decoder.isFromImportSource())
        layer->identifier = Identifier::local();
    else
        layer->identifier = fields.decode<Identifier>(LayerKey::id);
    layer->name = fields.decode<std::string_view>(LayerKey::name);
    layer->sourceIdentifier = fields.decode<Identifier>(LayerKey::sourceId);

    // A type other than shape, text or group leaves the kind empty, and then content, textStyles,
    // layers and the component keys are not read.
    if (auto type = fields.decodeLenient<std::string_view>(LayerKey::type)) {
        if (*type == "shape") {
            layer->m_kind = Shape {};
        } else if (*type == "text") {
            Text text;
            text.content = fields.decode<std::string>(LayerKey::content);
            text.rangedTextStyles = fields.decode<std::vector<std::shared_ptr<RangedTextStyle>>>(
                LayerKey::textStyles);
            layer->m_kind = std::move(text);
        } else if (*type == "group") {
            Group group;
            // The sublayers go through the generic vector decoding, which calls Layer::decode
            // again for each of them; decodingDepth carries the nesting across that call.
            group.layers = fields.decode<std::vector<std::shared_ptr<Layer>>>(LayerKey::layers);
            group.componentIdentifier = fields.decodeIfPresent<Identifier>(LayerKey::componentId);
            group.componentName = fields.decodeIfPresent<std::string>(LayerKey::componentName);
            group.componentProperties
                = fields.decodeIfPresent<std::vector<std::shared_ptr<Component::Property>>>(
                    LayerKey::componentProperties);
            // A library name takes priority and gives a library source whatever fromLibrary says.
            // Without a name, fromLibrary true gives a library source with no name and false a
            // local source. With neither key the source stays empty.
            const auto fromLibrary = fields.decodeIfPresent<bool>(LayerKey::fromLibrary);
            auto libraryName = fields.decodeIfPresent<std::string>(LayerKey::libraryName);
            if (libraryName)
                group.componentSource = Component::Source::library(std::move(libraryName));
            else if (fromLibrary)
                group.componentSource = *fromLibrary ? Component::Source::library(std::nullopt)
                                                     : Component::Source::local();
            group.interactionLevel
                = fields.decodeLenient<InteractionLevel>(LayerKey::interactionLevel);
            layer->m_kind = std::move(group);
        }
    }

    layer->frame = fields.decode<Rect>(LayerKey::rect);
    // Values are read in the order of the keys, so that the first error a layer raises is the
    // same whichever properties it has.
    layer->setRenderFrame(fields.decodeLenient<Rect>(LayerKey::renderRect));
    layer->setRotation(fields.decodeIfPresent<double>(LayerKey::rotation));
    // An absent borderRadius becomes 0, and an absent exportable below becomes false.
    layer->cornerRadius = fields.decodeIfPresent<double>(LayerKey::borderRadius, 0.0);
    layer->setCornerRadii(fields.decodeIfPresent<CornerRadii>(LayerKey::cornerRadius));
    layer->opacity = fields.decode<double>(LayerKey::opacity);
    layer->blendMode = fields.decodeLenient<BlendMode>(LayerKey::blendMode);
    // value_or(nullptr) turns an absent blur into a null pointer, which setBlur keeps out of the
    // Rare record.
    layer->setBlur(fields.decodeIfPresent<std::shared_ptr<Blur>>(LayerKey::blur).value_or(nullptr));
    layer->isExportable = fields.decodeIfPresent<bool>(LayerKey::exportable, false);
    layer->fills = fields.decodeIfPresent<std::vector<std::shared_ptr<Fill>>>(LayerKey::fills);
    layer->setBorders(
        fields.decodeIfPresent<std::vector<std::shared_ptr<Border>>>(LayerKey::borders));
    layer->setShadows(
        fields.decodeIfPresent<std::vector<std::shared_ptr<Shadow>>>(LayerKey::shadows));
    layer->setStyleName(fields.decodeIfPresent<std::string>(LayerKey::styleName));
    layer->setStyleSourceIdentifier(fields.decodeIfPresent<Identifier>(LayerKey::styleSourceId));
    layer->setTextStyleName(fields.decodeIfPresent<std::string>(LayerKey::textStyleName));
    layer->setTextStyleSourceIdentifier(
        fields.decodeIfPresent<Identifier>(LayerKey::textStyleSourceId));
    layer->setLayout(
        fields.decodeIfPresent<std::shared_ptr<Layout>>(LayerKey::layout).value_or(nullptr));
    layer->layoutAlignment = fields.decodeLenient<Layout::Alignment>(LayerKey::layoutAlignment);
    layer->setLayoutGrow(fields.decodeIfPresent<std::int64_t>(LayerKey::layoutGrow));
    layer->setConstraints(
        fields.decodeIfPresent<std::shared_ptr<Constraints>>(LayerKey::constraints)
            .value_or(nullptr));
    layer->setVariableReferences(
        fields.decodeIfPresent<std::vector<std::shared_ptr<VariableReference>>>(
            LayerKey::variableReferences));

    // Children's snapshots are left unset here.
    if (auto* children = sublayers(layer->m_kind)) {
        for (const auto& child : *children)
            child->parent = layer;
    }
    return layer;
}

void Layer::encode(Encoder& encoder) const
{
    // Counted the same way as decoding: a top-level layer is depth 1, and a group's sublayers are
    // encoded through the generic vector encoding, which reenters here.
    DepthScope scope(encodingDepth);
    if (encodingDepth > maxTreeDepth)
        throw encoder.error(tooDeepMessage);

    encoder.encode("name", name);
    // A local source identifier is left out of the output.
    if (!sourceIdentifier.isLocal())
        encoder.encode("sourceId", sourceIdentifier);
    if (m_kind) {
        if (const auto* text = std::get_if<Text>(&*m_kind)) {
            encoder.encode("type", "text");
            encoder.encode("content", text->content);
            encoder.encode("textStyles", text->rangedTextStyles);
        } else if (std::holds_alternative<Shape>(*m_kind)) {
            encoder.encode("type", "shape");
        } else if (const auto* group = std::get_if<Group>(&*m_kind)) {
            encoder.encode("type", "group");
            encoder.encode("layers", group->layers);
            encodeUnlessLocal(encoder, "componentId", group->componentIdentifier);
            encoder.encode("componentName", group->componentName);
            // This mirrors the decode rule. A library source writes libraryName and fromLibrary
            // true, and a local one writes only fromLibrary false.
            if (group->componentSource) {
                if (group->componentSource->isLibrary)
                    encoder.encode("libraryName", group->componentSource->libraryName);
                encoder.encode("fromLibrary", group->componentSource->isLibrary);
            }
            encoder.encode("componentProperties", group->componentProperties);
            encoder.encode("interactionLevel", group->interactionLevel);
        }
    }
    // The rare getters answer shared empty values for a layer without a record, so encoding never
    // creates one.
    encoder.encode("rect", frame);
    encoder.encode("renderRect", renderFrame());
    encoder.encode("rotation", rotation());
    encoder.encode("borderRadius", cornerRadius);
    encoder.encode("cornerRadius", cornerRadii());
    encoder.encode("opacity", opacity);
    encoder.encode("blendMode", blendMode);
    encoder.encode("blur", blur());
    encoder.encode("exportable", isExportable);
    encoder.encode("fills", fills);
    encoder.encode("borders", borders());
    encoder.encode("shadows", shadows());
    encoder.encode("styleName", styleName());
    encodeUnlessLocal(encoder, "styleSourceId", styleSourceIdentifier());
    encoder.encode("textStyleName", textStyleName());
    encodeUnlessLocal(encoder, "textStyleSourceId", textStyleSourceIdentifier());
    encoder.encode("layout", layout());
    encoder.encode("layoutAlignment", layoutAlignment);
    encoder.encode("layoutGrow", layoutGrow());
    encoder.encode("constraints", constraints());
    encoder.encode("variableReferences", variableReferences());
}

// The record is created from const members too, since m_rare is mutable; cacheAbsoluteRenderFrame
// depends on that.
Layer::Rare& Layer::rare() const
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

namespace {

// A function-local static gives getters a reference that stays valid after the call when a layer
// has no record; one empty object serves every layer.
template <class T> const std::optional<T>& absentRareValue()
{
    static const std::optional<T> value;
    return value;
}

template <class T> const std::shared_ptr<T>& nullRarePointer()
{
    static const std::shared_ptr<T> value;
    return value;
}

} // namespace

// Reading a property of a layer without the record answers the empty value; clearing one makes
// no record.
#define QUENDLE_RARE_OPTIONAL(Type, getter, setter)                                                \
    const std::optional<Type>& Layer::getter() const                                               \
    {                                                                                              \
        return m_rare ? m_rare->getter.optional() : absentRareValue<Type>();                       \
    }                                                                                              \
    void Layer::setter(std::optional<Type> value)                                                  \
    {                                                                                              \
        if (value || m_rare)                                                                       \
            rare().getter = std::move(value);                                                      \
    }
// Works like the optional variant, with a null pointer as the empty value. Setting an empty value
// on a layer that already has a record stores it in the record, and the record is never freed.
#define QUENDLE_RARE_SHARED(Type, getter, setter)                                                  \
    const std::shared_ptr<Type>& Layer::getter() const                                             \
    {                                                                                              \
        return m_rare ? m_rare->getter : nullRarePointer<Type>();                                  \
    }                                                                                              \
    void Layer::setter(std::shared_ptr<Type> value)                                                \
    {                                                                                              \
        if (value || m_rare)                                                                       \
            rare().getter = std::move(value);                                                      \
    }

// Each line defines the getter and setter of the Rare member with the same name.
// sketchExportIdentifier is the only one that neither make nor decode sets.
QUENDLE_RARE_OPTIONAL(Rect, renderFrame, setRenderFrame)
QUENDLE_RARE_OPTIONAL(double, rotation, setRotation)
QUENDLE_RARE_OPTIONAL(Layer::CornerRadii, cornerRadii, setCornerRadii)
QUENDLE_RARE_SHARED(Blur, blur, setBlur)
QUENDLE_RARE_OPTIONAL(std::vector<std::shared_ptr<Border>>, borders, setBorders)
QUENDLE_RARE_OPTIONAL(std::vector<std::shared_ptr<Shadow>>, shadows, setShadows)
QUENDLE_RARE_OPTIONAL(std::string, styleName, setStyleName)
QUENDLE_RARE_OPTIONAL(Identifier, styleSourceIdentifier, setStyleSourceIdentifier)
QUENDLE_RARE_OPTIONAL(std::string, textStyleName, setTextStyleName)
QUENDLE_RARE_OPTIONAL(Identifier, textStyleSourceIdentifier, setTextStyleSourceIdentifier)
QUENDLE_RARE_SHARED(Layout, layout, setLayout)
QUENDLE_RARE_OPTIONAL(std::int64_t, layoutGrow, setLayoutGrow)
QUENDLE_RARE_SHARED(Layer::Constraints, constraints, setConstraints)
QUENDLE_RARE_OPTIONAL(
    std::vector<std::shared_ptr<VariableReference>>, variableReferences, setVariableReferences)
QUENDLE_RARE_OPTIONAL(Identifier, sketchExportIdentifier, setSketchExportIdentifier)

#undef QUENDLE_RARE_OPTIONAL
#undef QUENDLE_RARE_SHARED

const Layer::Group* Layer::group() const
{
    // Answers nullptr both when there is no kind and when the kind is not a group.
    return m_kind ? std::get_if<Group>(&*m_kind) : nullptr;
}

const Layer::Text* Layer::text() const
{
    return m_kind ? std::get_if<Text>(&*m_kind) : nullptr;
}

// Static because the children must point back at the shared_ptr that owns the layer. Unlike make,
// wiring also copies this layer's snapshot into the whole new subtree.
void Layer::setKind(const std::shared_ptr<Layer>& layer, std::optional<Kind> kind)
{
    layer->m_kind = std::move(kind);
    layer->wireSublayers(layer);
}

// For each child: set its parent, copy the snapshot, then spread it through that child's own
// subtree only.
void Layer::wireSublayers(const std::shared_ptr<Layer>& self)
{
    auto* children = sublayers(m_kind);
    if (!children)
        return;
    for (const auto& child : *children) {
        child->parent = self;
        child->m_snapshot = m_snapshot;
        child->spreadSnapshot();
    }
}

void Layer::setSnapshot(const std::shared_ptr<Snapshot>& snapshot)
{
    m_snapshot = snapshot;
    spreadSnapshot();
}

void Layer::spreadSnapshot()
{
    // Depth first from the back of the list; the order does not matter because each child simply
    // takes its parent's m_snapshot, so the whole subtree ends up with this layer's snapshot.
    std::vector<Layer*> pending { this };
    while (!pending.empty()) {
        Layer* layer = pending.back();
        pending.pop_back();
        if (auto* children = sublayers(layer->m_kind)) {
            for (const auto& child : *children) {
                child->m_snapshot = layer->m_snapshot;
                pending.push_back(child.get());
            }
        }
    }
}

// Adds the frame origin of every ancestor. For example, a frame at (5, 5) in a group at (10, 0)
// inside a group at (100, 50) gives (115, 55). Moving an ancestor later leaves the cached value
// unchanged.
Rect Layer::absoluteFrame() const
{
    if (m_hasAbsoluteFrame)
        return m_absoluteFrame;
    Rect result = frame;
    for (auto ancestor = parent.lock(); ancestor; ancestor = ancestor->parent.lock())
        result = moved(result, ancestor->frame.origin);
    cacheAbsoluteFrame(result);
    return result;
}

void Layer::setAbsoluteFrame(const Rect& frame)
{
    cacheAbsoluteFrame(frame);
}

void Layer::cacheAbsoluteFrame(const Rect& frame) const
{
    m_absoluteFrame = frame;
    m_hasAbsoluteFrame = true;
}

std::optional<Rect> Layer::absoluteRenderFrame() const
{
    // The flag marks the answer as known even when it is empty, so a layer without a render frame
    // is computed once and later reads do not touch the record.
    if (m_knowsAbsoluteRenderFrame)
        return m_rare ? m_rare->absoluteRenderFrame.optional() : std::nullopt;
    std::optional<Rect> result = renderFrame();
    // Without a render frame the result stays empty and the ancestors are not walked.
    if (result) {
        for (auto ancestor = parent.lock(); ancestor; ancestor = ancestor->parent.lock())
            result = moved(*result, ancestor->frame.origin);
    }
    cacheAbsoluteRenderFrame(result);
    return result;
}

void Layer::setAbsoluteRenderFrame(const std::optional<Rect>& frame)
{
    cacheAbsoluteRenderFrame(frame);
}

void Layer::cacheAbsoluteRenderFrame(const std::optional<Rect>& frame) const
{
    m_knowsAbsoluteRenderFrame = true;
    // An empty result on a layer without a record only sets the flag, so layers without render
    // frames get no Rare record.
    if (frame || m_rare)
        rare().absoluteRenderFrame = frame;
}

Layer::Flattening Layer::flattenedLayersAndComponentIdentifiersAndNames(
    const std::vector<std::shared_ptr<Layer>>& layers, Point origin)
{
    // One entry per group being walked; a group with the top level is appended when its
    // sublayers are done.
    struct Level
    {
        const std::vector<std::shared_ptr<Layer>>* layers;
        std::size_t next;
        Point origin;
        std::shared_ptr<Layer> appendWhenDone;
    };

    Flattening result;
    std::vector<Level> levels;
    levels.push_back(Level { &layers, 0, origin, nullptr });
    while (!levels.empty()) {
        Level& level = levels.back();
        // A finished level appends its group only for the top level, so a top group G holding
        // shapes a and b yields a, b, G, while a bottom group yields G, a, b.
        if (level.next == level.layers->size()) {
            if (level.appendWhenDone)
                result.flattenedLayers.push_back(std::move(level.appendWhenDone));
            levels.pop_back();
            continue;
        }
        // The index moves forward before any push, so when a child level is popped its parent
        // resumes at the next sibling.
        const std::shared_ptr<Layer>& layer = (*level.layers)[level.next++];
        const Point levelOrigin = level.origin;
        // With origin (0, 0), a group at (10, 10) and a child at (2, 3), the group's level origin
        // is (10, 10) and the child's absolute frame starts at (12, 13).
        const Rect absolute = moved(layer->frame, levelOrigin);
        layer->setAbsoluteFrame(absolute);
        const std::optional<Rect>& renderFrame = layer->renderFrame();
        layer->setAbsoluteRenderFrame(renderFrame
                ? std::optional<Rect>(moved(*renderFrame, levelOrigin))
                : std::optional<Rect>());

        const Group* group = layer->group();
        if (!group) {
            result.flattenedLayers.push_back(layer);
            continue;
        }
        // The sets drop duplicates, so an instance appearing many times is counted once.
        if (group->componentIdentifier)
            result.componentIdentifiers.insert(*group->componentIdentifier);
        if (group->componentName)
            result.componentNames.insert(*group->componentName);
        std::shared_ptr<Layer> appendWhenDone;
        // A group without an interaction level is not listed at all; only its descendants are.
        if (group->interactionLevel == InteractionLevel::bottom)
            result.flattenedLayers.push_back(layer);
        else if (group->interactionLevel == InteractionLevel::top)
            appendWhenDone = layer;
        // `level` may dangle once the vector grows.
        levels.push_back(Level { &group->layers, 0, absolute.origin, std::move(appendWhenDone) });
    }
    return result;
}

std::vector<std::shared_ptr<Layer>> Layer::flattenedLayers(
    const std::vector<std::shared_ptr<Layer>>& layers, Point origin)
{
    // The frames are still cached on every layer, and the component sets are thrown away.
    return flattenedLayersAndComponentIdentifiersAndNames(layers, origin).flattenedLayers;
}

// The same stack walk as flattening, without frames. Each group is appended when its level
// finishes, so G2 nested in G1 yields G2 and then G1. The level for the top-level list carries no
// group and appends nothing, and non-group layers are skipped.
std::vector<std::shared_ptr<Layer>> Layer::groupLayers(
    const std::vector<std::shared_ptr<Layer>>& layers)
{
    struct Level
    {
        const std::vector<std::shared_ptr<Layer>>* layers;
        std::size_t next;
        std::shared_ptr<Layer> group;
    };

    std::vector<std::shared_ptr<Layer>> result;
    std::vector<Level> levels;
    levels.push_back(Level { &layers, 0, nullptr });
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.layers->size()) {
            if (level.group)
                result.push_back(std::move(level.group));
            levels.pop_back();
            continue;
        }
        const std::shared_ptr<Layer>& layer = (*level.layers)[level.next++];
        if (const Group* group = layer->group())
            levels.push_back(Level { &group->layers, 0, layer });
    }
    return result;
}

} // namespace Quendle
