#pragma once

#include <Quendle/BlendMode.h>
#include <Quendle/Component.h>
#include <Quendle/EnumText.h>
#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>
#include <Quendle/IdentifierText.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Layout.h>
#include <Quendle/OutOfLine.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace Quendle {

class Blur;
class Border;
class Decoder;
class Encoder;
class Fill;
class LayerArena;
class RangedTextStyle;
class Shadow;
class Snapshot;
class VariableReference;

// One layer of a snapshot's layer tree: a shape, a text with its style runs, or a group that owns
// its sublayers. Frames are relative to the parent group (to the snapshot for a top-level layer);
// the walks below compute every layer's frame in the snapshot's coordinates once and cache it.
//
// Every sublayer refers back to its group (`parent`) and every layer to its snapshot, both weakly.
// Trees are bounded: decoding and encoding refuse trees deeper than maxTreeDepth, and the walks,
// the snapshot spreading and destruction work without recursion, so a tree built in code of any
// depth cannot exhaust the stack.
class Layer
{
    struct Token
    {
    };

public:
    // Levels of nesting a decoded or encoded layer tree may have.
    static constexpr int maxTreeDepth = 256;

    // Where a group stands in the flattened list relative to its sublayers.
    enum class InteractionLevel : std::uint8_t {
        top,
        bottom,
    };

    struct CornerRadii
    {
        double topLeft = 0;
        double topRight = 0;
        double bottomRight = 0;
        double bottomLeft = 0;

        static CornerRadii decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    using Constraints = LayerConstraints;

    struct Text
    {
        std::string content;
        std::vector<std::shared_ptr<RangedTextStyle>> rangedTextStyles; // "textStyles"
    };

    // Only instances of components carry the component's fields, so those are kept apart.
    struct Group
    {
        std::vector<std::shared_ptr<Layer>> layers;
        OutOfLine<Identifier> componentIdentifier;
        OutOfLine<std::string> componentName;
        OutOfLine<Component::Source> componentSource;
        OutOfLine<std::vector<std::shared_ptr<Component::Property>>> componentProperties;
        std::optional<InteractionLevel> interactionLevel;
    };

    struct Shape
    {
    };

    using Kind = std::variant<Text, Group, Shape>;

    // What the flattening walk returns.
    struct Flattening
    {
        std::vector<std::shared_ptr<Layer>> flattenedLayers;
        std::unordered_set<Identifier> componentIdentifiers;
        std::unordered_set<std::string> componentNames;
    };

    // The designated initialiser: stores everything and makes the new layer the parent of the
    // sublayers of a group kind (their snapshot is left alone).
    static std::shared_ptr<Layer> make(Identifier identifier, std::string name,
        Identifier sourceIdentifier, std::optional<Kind> kind, Rect frame,
        std::optional<Rect> renderFrame, std::optional<double> rotation, double cornerRadius,
        std::optional<CornerRadii> cornerRadii, double opacity, std::optional<BlendMode> blendMode,
        std::shared_ptr<Blur> blur, bool isExportable,
        std::optional<std::vector<std::shared_ptr<Fill>>> fills,
        std::optional<std::vector<std::shared_ptr<Border>>> borders,
        std::optional<std::vector<std::shared_ptr<Shadow>>> shadows,
        std::optional<std::string> styleName, std::optional<Identifier> styleSourceIdentifier,
        std::optional<std::string> textStyleName,
        std::optional<Identifier> textStyleSourceIdentifier, std::shared_ptr<Layout> layout,
        std::optional<Layout::Alignment> layoutAlignment, std::optional<std::int64_t> layoutGrow,
        std::shared_ptr<Constraints> constraints,
        std::optional<std::vector<std::shared_ptr<VariableReference>>> variableReferences);

    // Sets the parents of the whole decoded tree; snapshots are set when the snapshot takes the
    // top-level layers.
    static std::shared_ptr<Layer> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    explicit Layer(Token);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // --- The kind; assigning or changing a group wires its sublayers ---
    // The setters take the layer's own shared pointer, which the sublayers refer back to (a layer
    // does not keep a reference to itself).
    const std::optional<Kind>& kind() const { return m_kind; }
    static void setKind(const std::shared_ptr<Layer>& layer, std::optional<Kind> kind);
    // Changes the kind in place, then wires the sublayers as an assignment does.
    template <class F> static void modifyKind(const std::shared_ptr<Layer>& layer, F&& change)
    {
        change(layer->m_kind);
        layer->wireSublayers(layer);
    }
    // The sublayers when this is a group, else nullptr.
    const Group* group() const;
    const Text* text() const;

    // --- The snapshot; assigning it passes it on to the whole subtree ---
    std::shared_ptr<Snapshot> snapshot() const { return m_snapshot.lock(); }
    void setSnapshot(const std::shared_ptr<Snapshot>& snapshot);

    // --- Frames in the coordinates of the last walk's origin ---
    // Computed from the parent chain when no walk has set it, then cached; never invalidated.
    Rect absoluteFrame() const;
    void setAbsoluteFrame(const Rect& frame);
    std::optional<Rect> absoluteRenderFrame() const;
    void setAbsoluteRenderFrame(const std::optional<Rect>& frame);

    // --- Walks over lists of top-level layers ---
    // Every non-group layer in source order, depth first; a group only when it has an interaction
    // level (after its descendants for top, before them for bottom); also the component
    // identifiers and names of every instance. Caches both absolute frames of every layer.
    static Flattening flattenedLayersAndComponentIdentifiersAndNames(
        const std::vector<std::shared_ptr<Layer>>& layers, Point origin);
    static std::vector<std::shared_ptr<Layer>> flattenedLayers(
        const std::vector<std::shared_ptr<Layer>>& layers, Point origin);
    // Every group, descendants before their group.
    static std::vector<std::shared_ptr<Layer>> groupLayers(
        const std::vector<std::shared_ptr<Layer>>& layers);

    // --- Plain properties: assigning them has no further effect ---
    // A document has many layers and most of them carry only a few properties, so the ones most
    // layers lack are kept together in one record made when the first of them is set; reading
    // one the layer lacks answers an empty value. The rest are ordered to leave no padding.
    Identifier identifier;
    // Most names are short, so they are kept in the object like identifiers' texts (up to 39
    // bytes) instead of taking a heap block each; it reads like a constant std::string.
    IdentifierText name;
    Identifier sourceIdentifier;
    Rect frame;
    double cornerRadius = 0; // "borderRadius"
    double opacity = 1;
    std::optional<std::vector<std::shared_ptr<Fill>>> fills;
    std::weak_ptr<Layer> parent;

    const std::optional<Rect>& renderFrame() const;
    void setRenderFrame(std::optional<Rect> frame);
    const std::optional<double>& rotation() const;
    void setRotation(std::optional<double> rotation);
    // "cornerRadius"
    const std::optional<CornerRadii>& cornerRadii() const;
    void setCornerRadii(std::optional<CornerRadii> radii);
    const std::shared_ptr<Blur>& blur() const;
    void setBlur(std::shared_ptr<Blur> blur);
    const std::optional<std::vector<std::shared_ptr<Border>>>& borders() const;
    void setBorders(std::optional<std::vector<std::shared_ptr<Border>>> borders);
    const std::optional<std::vector<std::shared_ptr<Shadow>>>& shadows() const;
    void setShadows(std::optional<std::vector<std::shared_ptr<Shadow>>> shadows);
    const std::optional<std::string>& styleName() const;
    void setStyleName(std::optional<std::string> name);
    const std::optional<Identifier>& styleSourceIdentifier() const;
    void setStyleSourceIdentifier(std::optional<Identifier> identifier);
    const std::optional<std::string>& textStyleName() const;
    void setTextStyleName(std::optional<std::string> name);
    const std::optional<Identifier>& textStyleSourceIdentifier() const;
    void setTextStyleSourceIdentifier(std::optional<Identifier> identifier);
    const std::shared_ptr<Layout>& layout() const;
    void setLayout(std::shared_ptr<Layout> layout);
    const std::optional<std::int64_t>& layoutGrow() const;
    void setLayoutGrow(std::optional<std::int64_t> grow);
    const std::shared_ptr<Constraints>& constraints() const;
    void setConstraints(std::shared_ptr<Constraints> constraints);
    const std::optional<std::vector<std::shared_ptr<VariableReference>>>&
    variableReferences() const;
    void setVariableReferences(
        std::optional<std::vector<std::shared_ptr<VariableReference>>> references);
    // Set by the Sketch adapter; never coded.
    const std::optional<Identifier>& sketchExportIdentifier() const;
    void setSketchExportIdentifier(std::optional<Identifier> identifier);

    std::optional<BlendMode> blendMode;
    std::optional<Layout::Alignment> layoutAlignment;
    bool isExportable = false;
    // Set by the Sketch adapter; never coded.
    bool exportsBitmap = false;

private:
    // Every layer of a decoded document comes from the document's arena; made layers from the
    // arena of the scope open on this thread, if any.
    static std::shared_ptr<Layer> allocate(LayerArena* arena);
    void cacheAbsoluteFrame(const Rect& frame) const;
    void cacheAbsoluteRenderFrame(const std::optional<Rect>& frame) const;
    void wireSublayers(const std::shared_ptr<Layer>& self);
    void spreadSnapshot();

    // The properties most layers lack. The larger values are out of line again, so that a layer
    // with one of them does not pay for all.
    struct Rare
    {
        OutOfLine<Rect> renderFrame;
        OutOfLine<double> rotation;
        OutOfLine<CornerRadii> cornerRadii;
        std::shared_ptr<Blur> blur;
        OutOfLine<std::vector<std::shared_ptr<Border>>> borders;
        OutOfLine<std::vector<std::shared_ptr<Shadow>>> shadows;
        OutOfLine<std::string> styleName;
        OutOfLine<Identifier> styleSourceIdentifier;
        OutOfLine<std::string> textStyleName;
        OutOfLine<Identifier> textStyleSourceIdentifier;
        std::shared_ptr<Layout> layout;
        OutOfLine<std::int64_t> layoutGrow;
        std::shared_ptr<Constraints> constraints;
        OutOfLine<std::vector<std::shared_ptr<VariableReference>>> variableReferences;
        OutOfLine<Identifier> sketchExportIdentifier;
        // The cache of the absolute render frame, when the layer has a render frame.
        OutOfLine<Rect> absoluteRenderFrame;
    };
    // The record, made on first use.
    Rare& rare() const;

    // The caches of the absolute frames, each valid when its flag is set (the render frame's, like
    // the render frame itself, is mostly absent and kept with the rare properties). The flags
    // share the word of the fields above.
    mutable bool m_hasAbsoluteFrame = false;
    mutable bool m_knowsAbsoluteRenderFrame = false;
    mutable std::unique_ptr<Rare> m_rare;
    std::optional<Kind> m_kind;
    std::weak_ptr<Snapshot> m_snapshot;
    mutable Rect m_absoluteFrame;
};

template <> struct EnumText<Layer::InteractionLevel>
{
    static constexpr std::string_view name = "Layer.InteractionLevel";
    static constexpr std::pair<Layer::InteractionLevel, std::string_view> cases[] = {
        { Layer::InteractionLevel::top, "top" },
        { Layer::InteractionLevel::bottom, "bottom" },
    };
};

} // namespace Quendle
