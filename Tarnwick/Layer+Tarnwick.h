#pragma once

#include "SketchAdapterOptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quendle {
class Gradient;
class Layer;
} // namespace Quendle

namespace Tarnwick {

class FontAxisDefaults;
struct Gradient;
struct Layer;

// The Sketch layer each model layer was built from. The model knows nothing of Sketch records, so
// the record travels beside the model layer instead of inside it; it is shared, never copied.
// Whoever builds model layers keeps the table for as long as it needs to look records up.
class SketchLayerTable
{
public:
    void attach(const Quendle::Layer& modelLayer, std::shared_ptr<const Layer> sketchLayer);
    // Null for a model layer that was not built from a Sketch layer.
    const Layer* sketchLayer(const Quendle::Layer& modelLayer) const;

private:
    std::unordered_map<const Quendle::Layer*, std::shared_ptr<const Layer>> m_records;
};

// The one place a Sketch layer becomes a model layer: name, identifiers, frame, style, corner
// radii, kind and text runs. A group, artboard or symbol master becomes a group without
// sublayers; the caller supplies them. The record is attached in `table` when one is given.
std::shared_ptr<Quendle::Layer> makeLayer(const std::shared_ptr<const Layer>& layer,
    SketchAdapterOptions options, SketchLayerTable* table = nullptr,
    const FontAxisDefaults* axisDefaults = nullptr);

std::shared_ptr<Quendle::Gradient> makeGradient(
    const Gradient& gradient, SketchAdapterOptions options);

// The name a model layer shows: without a leading "-g-", only the last path component unless
// keepGroupedLayerNames, and "Untitled" for nothing.
std::string modelLayerName(std::string_view sketchName, SketchAdapterOptions options);

} // namespace Tarnwick
