#pragma once

#include "SketchAdapterOptions.h"

#include <Quendle/Barrel.h>
#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>
#include <Quendle/VirtualComponentDump.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Color;
class Layer;
class LayerConstraints;
class Link;
class VersionCollection;
} // namespace Quendle

namespace Tarnwick {

class FontAxisDefaults;
class Path;
class SketchLayerTable;
class Source;
struct Layer;
struct ResizeConstraint;
struct SharedStyle;
struct SharedSwatch;

// Turns one unzipped Sketch document into new model objects for an export: its colours, its shared
// text styles and the screens and components of chosen artboards and symbol masters. Everything
// returned is new and owned by the caller; the adapter itself never changes after construction.
// Library documents are loaded on first need through their shared Path objects, so an adapter and
// the paths it holds are used from one thread at a time.
class SketchAdapter
{
public:
    using Options = SketchAdapterOptions;
    using SortKind = SketchAdapterSortKind;
    using ArtboardNames = std::map<std::string, std::string>;

    // A layer record together with the document it was read from.
    struct SourcedLayer
    {
        std::shared_ptr<const Layer> layer;
        const Source* source = nullptr;
    };

    struct ExportResult
    {
        std::vector<std::shared_ptr<Quendle::VersionCollection>> versionCollections;
        std::vector<std::shared_ptr<Quendle::VirtualComponentDump::Component>> virtualComponents;
    };

    // Loads the document at once; raises what loading raises, unchanged (a filesystem error when
    // a member cannot be read, a Quendle::DecodingError when one does not decode).
    // `axisDefaults`, when given, must outlive the adapter.
    SketchAdapter(const Path& documentPath, std::vector<std::shared_ptr<Path>> libraryPaths,
        std::optional<ArtboardNames> artboardNamesByIdentifier, Options options, SortKind sortKind,
        const FontAxisDefaults* axisDefaults = nullptr);
    ~SketchAdapter();
    SketchAdapter(const SketchAdapter&) = delete;
    SketchAdapter& operator=(const SketchAdapter&) = delete;

    // The document's swatches, the swatches it takes from libraries and every shared layer style
    // that amounts to one plain colour, without duplicates.
    std::vector<std::shared_ptr<Quendle::Color>> colors() const;
    // The shared text styles of the document (and of its libraries, with the library option), one
    // per source identifier, font names rebuilt from the document's font references.
    std::vector<Quendle::Barrel::CandidateTextStyle> textStyles() const;
    // One screen or component per chosen top-level artboard or symbol master, in the sort kind's
    // order, and the detached symbol instances met in them.
    ExportResult versionCollectionsAndVirtualComponents(const std::vector<std::string>& identifiers,
        const std::optional<std::string>& shareIdentifier = std::nullopt,
        const std::optional<std::string>& sourceFileName = std::nullopt) const;

    const Source& defaultSource() const { return *m_defaultSource; }
    const std::vector<std::shared_ptr<Path>>& libraryPaths() const { return m_libraryPaths; }
    Options options() const { return m_options; }
    SortKind sortKind() const { return m_sortKind; }

    // --- Pieces of the conversion, public for their own tests ---

    // The decoded library documents the document draws on, most used first.
    std::vector<const Source*> foreignLibrarySources() const;
    // The symbol master a symbol identifier names: in `source`, else through its library symbols
    // in the library documents, never visiting a document twice on one chain.
    std::optional<SourcedLayer> symbol(const std::string& symbolIdentifier, const Source& source,
        std::vector<const Source*> previousSources) const;
    // The layers with every layer nested in them, in pre-order, leaving out any layer that is one
    // of its own ancestors (by identifier).
    static std::vector<std::shared_ptr<const Layer>> flattenedLayers(
        const std::vector<std::shared_ptr<const Layer>>& layers,
        const std::vector<SourcedLayer>& parents, const Source& source);
    std::optional<std::string> textStyleName(const std::string& sharedStyleIdentifier) const;
    std::optional<std::string> layerStyleName(const std::string& sharedStyleIdentifier) const;
    std::optional<std::string> artboardName(const std::string& artboardIdentifier) const;
    // The layer rewritten before it becomes a model layer: generated identifier, cleaned text
    // runs, background fill, what it inherits from its ancestors, swatch references; its frame is
    // `frame`.
    Layer adjustedLayer(const Layer& layer, const Quendle::Rect& frame,
        const std::vector<SourcedLayer>& sublayerOf) const;
    static std::shared_ptr<Quendle::LayerConstraints> constraints(
        const ResizeConstraint& constraint, const std::string& relatedLayerSourceIdentifier);

private:
    struct Lookups;
    struct Conversion;
    struct ConversionLevel;
    struct ConversionResult;

    std::shared_ptr<Quendle::Color> candidateColor(
        const SharedStyle& style, const std::vector<SharedSwatch>& swatches) const;
    void convert(const std::vector<std::shared_ptr<const Layer>>& siblings,
        const ConversionLevel& level, Conversion& conversion, ConversionResult& result) const;

    std::unique_ptr<Source> m_defaultSource;
    std::vector<std::shared_ptr<Path>> m_libraryPaths;
    Options m_options;
    SortKind m_sortKind;
    const FontAxisDefaults* m_axisDefaults;
    std::unique_ptr<Lookups> m_lookups;
};

} // namespace Tarnwick
