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

// What the export still needs to know, after the conversion, of the Sketch layer each model layer
// was built from. The model knows nothing of Sketch records, so this travels beside the model
// layer instead of inside it. Only the few layers that differ from an ordinary one (bitmaps,
// exported slices, symbol masters) are stored, and no record is kept alive: a table over a large
// page would otherwise hold a copy of every converted layer until the export ends.
class SketchLayerTable
{
public:
    struct Traits
    {
        bool hasBitmap = false;
        bool isSymbolMaster = false;
        // A slice with export formats, and whether it exports only the group around it.
        bool isExportedSlice = false;
        bool exportsGroupOnly = false;

        bool operator==(const Traits&) const = default;
    };

    void attach(const Quendle::Layer& modelLayer, const Layer& sketchLayer);
    // All false for a model layer that was not built from a Sketch layer or has nothing of note.
    Traits traits(const Quendle::Layer& modelLayer) const;

private:
    std::unordered_map<const Quendle::Layer*, Traits> m_notable;
};

// The one place a Sketch layer becomes a model layer: name, identifiers, frame, style, corner
// radii, kind and text runs. A group, artboard or symbol master becomes a group without
// sublayers; the caller supplies them. The record's traits are attached in `table` when one is
// given.
std::shared_ptr<Quendle::Layer> makeLayer(const std::shared_ptr<const Layer>& layer,
    SketchAdapterOptions options, SketchLayerTable* table = nullptr,
    const FontAxisDefaults* axisDefaults = nullptr);

std::shared_ptr<Quendle::Gradient> makeGradient(
    const Gradient& gradient, SketchAdapterOptions options);

// The name a model layer shows: without a leading "-g-", only the last path component unless
// keepGroupedLayerNames, and "Untitled" for nothing.
std::string modelLayerName(std::string_view sketchName, SketchAdapterOptions options);

} // namespace Tarnwick
