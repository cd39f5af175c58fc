/*
 * Turns Sketch layer records into model layers and keeps, beside them, the few Sketch facts the
 * export still needs. makeLayer reads the record's style (opacity, blend mode, blur, fills,
 * borders, shadows), then its kind (shape corner radius, text runs or group), then per-corner
 * radii from its points, and builds the model layer in one call. Fills and borders share
 * modelFill, and color fills and gradients go through makeColor and makeGradient. When a
 * SketchLayerTable is given, the new model layer's traits are stored under its address, so
 * traits() must later be asked with that same object.
 */
#include "Color+Tarnwick.h"
#include "Layer+Tarnwick.h"
#include "Layer.h"
#include "NameRules.h"
#include "TestableValues.h"
#include "TextStyle+Tarnwick.h"

#include <Quendle/Blur.h>
#include <Quendle/Border.h>
#include <Quendle/Fill.h>
#include <Quendle/Gradient.h>
#include <Quendle/Layer.h>
#include <Quendle/RangedTextStyle.h>
#include <Quendle/Shadow.h>
#include <Quendle/TextStyle.h>

#include <algorithm>

namespace Tarnwick {

void SketchLayerTable::attach(const Quendle::Layer& modelLayer, const Layer& sketchLayer)
{
    Traits traits;
    traits.hasBitmap = sketchLayer.hasBitmap();
    if (sketchLayer.kind) {
        traits.isSymbolMaster = sketchLayer.kind->is<LayerKind::Symbol>();
        // Only a slice that has at least one export format counts, so exportsGroupOnly is recorded
        // only together with isExportedSlice; a symbol master or slice needs a kind at all.
        if (const auto* slice = sketchLayer.kind->get<LayerKind::Slice>();
            slice && !sketchLayer.exportFormats.empty()) {
            traits.isExportedSlice = true;
            traits.exportsGroupOnly = slice->exportsGroupOnly;
        }
    }
    // A model layer dropped during the conversion frees its address for a later one.
    if (traits == Traits {})
        m_notable.erase(&modelLayer);
    else
        m_notable[&modelLayer] = traits;
}

// The lookup is by address, so a copy of the model layer, or one never attached, gets all-false
// traits.
SketchLayerTable::Traits SketchLayerTable::traits(const Quendle::Layer& modelLayer) const
{
    const auto found = m_notable.find(&modelLayer);
    return found == m_notable.end() ? Traits {} : found->second;
}

namespace {

// An absent Sketch blend mode stays absent here rather than becoming normal.
std::optional<Quendle::BlendMode> modelMode(const std::optional<BlendMode>& mode)
{
    if (!mode)
        return std::nullopt;
    return modelBlendMode(*mode);
}

// Returns null for a disabled fill or one with neither color nor gradient; callers skip null, and
// for a border this drops the whole border.
std::shared_ptr<Quendle::Fill> modelFill(const Fill& fill, SketchAdapterOptions options)
{
    if (!fill.isEnabled)
        return nullptr;
    std::optional<Quendle::Fill::Kind> kind;
    if (const Color* color = fill.color())
        kind = makeColor(std::nullopt, std::nullopt, *color, options);
    else if (const Gradient* gradient = fill.gradient())
        kind = makeGradient(*gradient, options);
    else
        return nullptr;
    return std::make_shared<Quendle::Fill>(
        std::move(kind), fill.opacity, modelMode(fill.blendMode));
}

} // namespace

// A gradient whose Sketch kind is unset keeps an unset model kind; stops are converted in their
// original order, each color through makeColor.
std::shared_ptr<Quendle::Gradient> makeGradient(
    const Gradient& gradient, SketchAdapterOptions options)
{
    std::optional<Quendle::Gradient::Kind> kind;
    if (gradient.kind) {
        switch (*gradient.kind) {
        case Gradient::Kind::linear:
            kind = Quendle::Gradient::Kind::linear;
            break;
        case Gradient::Kind::radial:
            kind = Quendle::Gradient::Kind::radial;
            break;
        case Gradient::Kind::angular:
            kind = Quendle::Gradient::Kind::angular;
            break;
        }
    }
    std::vector<std::shared_ptr<Quendle::Gradient::Stop>> stops;
    stops.reserve(gradient.stops.size());
    for (const Gradient::Stop& stop : gradient.stops)
        stops.push_back(std::make_shared<Quendle::Gradient::Stop>(
            stop.position, makeColor(std::nullopt, std::nullopt, stop.color, options)));
    return std::make_shared<Quendle::Gradient>(kind,
        Quendle::Point { gradient.from.x, gradient.from.y },
        Quendle::Point { gradient.to.x, gradient.to.y }, std::nullopt, std::nullopt,
        std::move(stops), gradient.aspectRatio);
}

// Only one leading "-g-" is removed. A name of exactly "-g-", or one that lastPathComponent turns
// into nothing, yields "Untitled".
std::string modelLayerName(std::string_view sketchName, SketchAdapterOptions options)
{
    std::string_view name = sketchName;
    if (name.starts_with("-g-"))
        name.remove_prefix(3);
    std::string result = options.contains(SketchAdapterOptions::keepGroupedLayerNames)
        ? std::string(name)
        : lastPathComponent(name);
    return result.empty() ? std::string("Untitled") : result;
}

std::shared_ptr<Quendle::Layer> makeLayer(const std::shared_ptr<const Layer>& record,
    SketchAdapterOptions options, SketchLayerTable* table, const FontAxisDefaults* axisDefaults)
{
    const Layer& layer = *record;
    const bool fixed = options.contains(SketchAdapterOptions::useFixedIdentifiersAndDates);

    // Without a style the layer is opaque with normal blending; with a style but no blend mode,
    // blendMode becomes nullopt instead.
    double opacity = 1;
    std::optional<Quendle::BlendMode> blendMode = Quendle::BlendMode::normal;
    std::shared_ptr<Quendle::Blur> blur;
    std::vector<std::shared_ptr<Quendle::Fill>> fills;
    std::vector<std::shared_ptr<Quendle::Border>> borders;
    std::vector<std::shared_ptr<Quendle::Shadow>> shadows;
    if (const auto& style = layer.style) {
        opacity = style->opacity;
        blendMode = modelMode(style->blendMode);
        // A blur is kept only when present, enabled and of a known kind; any other kind leaves
        // blur null.
        if (style->blur && style->blur->isEnabled && style->blur->kind) {
            if (*style->blur->kind == Blur::Kind::gaussian)
                blur = std::make_shared<Quendle::Blur>(
                    Quendle::Blur::Kind::gaussian, style->blur->radius);
            else if (*style->blur->kind == Blur::Kind::background)
                blur = std::make_shared<Quendle::Blur>(
                    Quendle::Blur::Kind::background, style->blur->radius);
        }
        for (const Fill& fill : style->fills)
            if (auto model = modelFill(fill, options))
                fills.push_back(std::move(model));
        // The style has a single dash pattern, and every border built below receives the same one.
        std::optional<Quendle::Border::DashPattern> dash;
        if (style->dashPattern)
            dash = Quendle::Border::DashPattern { style->dashPattern->dash,
                style->dashPattern->gap };
        for (const Border& border : style->borders) {
            auto fill = modelFill(border.fill, options);
            if (!fill)
                continue;
            // Any position other than inside or outside maps to center.
            Quendle::Border::Position position = Quendle::Border::Position::center;
            if (border.position == Border::Position::inside)
                position = Quendle::Border::Position::inside;
            else if (border.position == Border::Position::outside)
                position = Quendle::Border::Position::outside;
            borders.push_back(std::make_shared<Quendle::Border>(
                position, border.thickness, std::nullopt, std::move(fill), dash));
        }
        // Disabled shadows are skipped; outer shadows are appended before inner ones, each list in
        // its own order.
        auto addShadows = [&](const std::vector<Shadow>& list, Quendle::Shadow::Kind kind) {
            for (const Shadow& shadow : list)
                if (shadow.isEnabled)
                    shadows.push_back(std::make_shared<Quendle::Shadow>(kind, shadow.x, shadow.y,
                        shadow.blurRadius, shadow.spread,
                        makeColor(std::nullopt, std::nullopt, shadow.color, options)));
        };
        addShadows(style->shadows, Quendle::Shadow::Kind::outer);
        addShadows(style->innerShadows, Quendle::Shadow::Kind::inner);
    }

    double cornerRadius = 0;
    // Starts as a shape, so a layer without a kind, or of a kind matched by none of the branches
    // below, becomes a shape with corner radius 0.
    std::optional<Quendle::Layer::Kind> kind = Quendle::Layer::Shape {};
    if (layer.kind) {
        if (const auto* shape = layer.kind->get<LayerKind::Shape>()) {
            cornerRadius = LayerPath::cornerRadius({ shape->path });
        } else if (const auto* group = layer.kind->get<LayerKind::ShapeGroup>()) {
            cornerRadius = LayerPath::cornerRadius(group->paths);
        } else if (const auto* text = layer.kind->get<LayerKind::Text>()) {
            // True when there is no style or none of its fills is enabled; for example, a text
            // layer whose only fill is disabled passes true to makeTextStyle for every run.
            const bool respectColor = !layer.style
                || std::none_of(layer.style->fills.begin(), layer.style->fills.end(),
                    [](const Fill& fill) { return fill.isEnabled; });
            Quendle::Layer::Text modelText { text->content, {} };
            for (const TextStyle& style : text->textStyles) {
                // A text style without a range cannot be placed in the text, so it is dropped.
                if (!style.range)
                    continue;
                modelText.rangedTextStyles.push_back(std::make_shared<Quendle::RangedTextStyle>(
                    *style.range, makeTextStyle(style, respectColor, options, axisDefaults)));
            }
            kind = std::move(modelText);
        } else if (layer.kind->childLayers()) {
            kind = Quendle::Layer::Group {};
        }
    }

    std::optional<Quendle::Layer::CornerRadii> cornerRadii;
    // Only the first four points are read. Equal radii such as 4, 4, 4, 4 leave cornerRadii unset,
    // while 4, 0, 4, 0 sets all four; fewer than four points never set them.
    if (layer.points && layer.points->size() >= 4) {
        const auto& p = *layer.points;
        if (!(p[0].cornerRadius == p[1].cornerRadius && p[1].cornerRadius == p[2].cornerRadius
                && p[2].cornerRadius == p[3].cornerRadius))
            cornerRadii = Quendle::Layer::CornerRadii { p[0].cornerRadius, p[1].cornerRadius,
                p[2].cornerRadius, p[3].cornerRadius };
    }

    // With useFixedIdentifiersAndDates the new layer gets testableIdentifier instead of a fresh
    // local one, while the Sketch identifier is passed on as it is. A layer counts as exportable
    // when it has any export format.
    auto model = Quendle::Layer::make(fixed ? testableIdentifier() : Quendle::Identifier::local(),
        modelLayerName(layer.name, options), Quendle::Identifier(layer.identifier), std::move(kind),
        Quendle::Rect(layer.frame.x, layer.frame.y, layer.frame.width, layer.frame.height),
        std::nullopt, layer.rotation, cornerRadius, cornerRadii, opacity, blendMode,
        std::move(blur), !layer.exportFormats.empty(), std::move(fills), std::move(borders),
        std::move(shadows), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
    // Attached only after the model layer exists, because the table is keyed by its address.
    if (table)
        table->attach(*model, layer);
    // An export identifier is set only when pluginUserInfo, brindlet and its exportIdentifier are
    // all present; in fixed mode it is replaced by testableIdentifier.
    if (layer.pluginUserInfo && layer.pluginUserInfo->brindlet
        && layer.pluginUserInfo->brindlet->exportIdentifier)
        model->setSketchExportIdentifier(fixed
            ? testableIdentifier()
            : Quendle::Identifier(*layer.pluginUserInfo->brindlet->exportIdentifier));
    return model;
}

} // namespace Tarnwick
