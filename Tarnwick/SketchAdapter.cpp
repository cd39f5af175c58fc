/*
 * Converts a parsed design document into model objects: shared colours, candidate text styles,
 * and, for chosen artboards or symbol masters, screens or components with converted layer trees,
 * links and virtual components. A Lookups index is built once from the default source and answers
 * every later swatch, text-style, layer-style, artboard-name and font lookup.
 * versionCollectionsAndVirtualComponents drives the export: for each chosen board it gathers the
 * page layers that overlap it and runs the recursive convert with one Conversion shared across all
 * levels. convert adjusts each sibling through adjustedLayer, clips it against bounds and masks,
 * and pushes and pops the Conversion's ancestor stack and flip counters around each recursion. The
 * boards are then ordered by canvas position.
 */
#include "SketchAdapter.h"

#include "Color+Tarnwick.h"
#include "Component+Tarnwick.h"
#include "Layer+Tarnwick.h"
#include "Layer.h"
#include "NameRules.h"
#include "Path.h"
#include "PositionIndex.h"
#include "PrecedenceSort.h"
#include "Screen+Tarnwick.h"
#include "SketchAdapter+PositionOrder.h"
#include "Source.h"
#include "TextStyle+Tarnwick.h"

#include <Quendle/Color.h>
#include <Quendle/Destination.h>
#include <Quendle/Layer.h>
#include <Quendle/LayerArena.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Link.h>
#include <Quendle/RangedTextStyle.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SourceFile.h>
#include <Quendle/TextStyle.h>
#include <Quendle/Version.h>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

namespace Tarnwick {

namespace {

// cleanedTextStyles treats a run as excluded only when its font name equals this string exactly.
// Such a run then takes a neighbouring run's font, but only when at least one run in the layer is
// not excluded.
constexpr std::string_view excludedFontName = "AppleColorEmoji";

// Builds a model rect from the record's x, y, width and height. recordRect below reads the same
// four values back, so the two convert between record frames and model frames.
Quendle::Rect modelRect(const Rect& rect)
{
    return Quendle::Rect(rect.x, rect.y, rect.width, rect.height);
}
Rect recordRect(const Quendle::Rect& rect)
{
    return Rect { rect.origin.x, rect.origin.y, rect.size.width, rect.size.height };
}

// Core Graphics' null rectangle: what two rectangles without overlap intersect to.
const Quendle::Rect nullRect(
    std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0);

// The null marker is an infinite origin coordinate, as nullRect sets it. A rect with zero or
// negative size and a finite origin is not null here.
bool isNull(const Quendle::Rect& rect)
{
    return std::isinf(rect.origin.x) || std::isinf(rect.origin.y);
}

// Rectangles that share only an edge intersect to a rectangle of zero width or height.
Quendle::Rect intersection(const Quendle::Rect& a, const Quendle::Rect& b)
{
    // A null input gives a null result, so a chain of intersections stays null once any step
    // misses.
    if (isNull(a) || isNull(b))
        return nullRect;
    const double minX = std::max(a.minX(), b.minX());
    const double maxX = std::min(a.maxX(), b.maxX());
    const double minY = std::max(a.minY(), b.minY());
    const double maxY = std::min(a.maxY(), b.maxY());
    // The comparisons are negated so that NaN coordinates, which fail every comparison, also give
    // nullRect. Example: (0,0,10,10) with (10,0,5,10) gives a zero-width rect at x 10, while
    // (0,0,10,10) with (11,0,5,10) gives minX 11 above maxX 10 and so nullRect.
    if (!(minX <= maxX) || !(minY <= maxY))
        return nullRect;
    return Quendle::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Overlap of some area; a rectangle without width or height counts where it lies within.
bool overlaps(const Quendle::Rect& a, const Quendle::Rect& b)
{
    // Per axis, the spans overlap when their shared interval has positive length. A zero-length
    // shared interval counts only when one of the spans is itself zero-length. Example: [0,10] and
    // [10,20] meet only at 10, neither is degenerate, so false; [0,10] and [10,10] give true.
    auto axis = [](double minA, double maxA, double minB, double maxB) {
        const double low = std::max(minA, minB);
        const double high = std::min(maxA, maxB);
        return low < high || (low == high && (minA == maxA || minB == maxB));
    };
    return axis(a.minX(), a.maxX(), b.minX(), b.maxX())
        && axis(a.minY(), a.maxY(), b.minY(), b.maxY());
}

Quendle::Rect moved(const Quendle::Rect& rect, double dx, double dy)
{
    // A null rect comes back unchanged rather than shifted.
    if (isNull(rect))
        return rect;
    return Quendle::Rect(rect.origin.x + dx, rect.origin.y + dy, rect.size.width, rect.size.height);
}

// The pointer points into the layer's own plugin info and lives only as long as that layer. It is
// null when the layer has no plugin info or when that info has no brindlet entry.
const PluginUserInfo::Brindlet* brindletOf(const Layer& layer)
{
    return layer.pluginUserInfo && layer.pluginUserInfo->brindlet ? &*layer.pluginUserInfo->brindlet
                                                                  : nullptr;
}

// Only symbol masters and artboards carry these properties. A layer without a kind, or of any
// other kind, gives null, and callers use that null to tell whether a layer can be a board at all.
const ArtboardProperties* propertiesOf(const Layer& layer)
{
    if (!layer.kind)
        return nullptr;
    if (const auto* symbol = layer.kind->get<LayerKind::Symbol>())
        return symbol->properties.get();
    if (const auto* artboard = layer.kind->get<LayerKind::Artboard>())
        return artboard->properties.get();
    return nullptr;
}

// Only the opacity and the normal blend mode are set. It serves where a layer without a style must
// still take an inherited opacity, copied shadows or a board background.
Style plainStyle(double opacity)
{
    Style style;
    style.opacity = opacity;
    style.blendMode = BlendMode::normal;
    return style;
}

// The tint's swatch, name and components with the given alpha scaled by the tint's.
Color tinted(const Color& tint, double alpha)
{
    // Only the alpha changes: the swatch identifier, name and components all come from the tint.
    // Example: a gradient stop of alpha 0.8 under a tint of alpha 0.5 comes out at 0.4.
    Color result = tint;
    result.alpha = alpha * tint.alpha;
    return result;
}

// The opacity is scaled for every fill, even one without a kind. Example: fill opacity 0.5 under a
// tint fill of opacity 0.6 gives 0.3. A colour fill becomes the tint at the old colour's alpha. A
// gradient keeps its stops, but each stop's colour becomes the tint. Any other fill kind keeps its
// kind and gets only the scaled opacity.
Fill adjustedFill(const Fill& fill, const Color& tint, double tintOpacity)
{
    Fill result = fill;
    result.opacity = fill.opacity * tintOpacity;
    if (!fill.kind)
        return result;
    if (const Color* color = fill.color()) {
        result.kind = tinted(tint, color->alpha);
    } else if (const Gradient* gradient = fill.gradient()) {
        Gradient changed = *gradient;
        for (Gradient::Stop& stop : changed.stops)
            stop.color = tinted(tint, stop.color.alpha);
        result.kind = std::move(changed);
    }
    return result;
}

// ICU's White_Space property covers line breaks as well as spaces and tabs, so this one test trims
// both.
bool isWhitespaceOrNewline(UChar32 c)
{
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

} // namespace

// Indexes over the exported document, built once, so that every per-layer lookup is a hash
// lookup rather than a scan of the document's styles, swatches, fonts or artboards.
struct SketchAdapter::Lookups
{
    // Held by value because swatchByMatchingIdentifier stores pointers into this vector. It is
    // filled in the initialiser list before the constructor body builds that map, and it must not
    // grow afterwards.
    std::vector<SharedSwatch> allSwatches;
    // try_emplace keeps the first swatch for each canonical key. Swatches without a matching
    // override identifier are not indexed.
    std::unordered_map<std::string, const SharedSwatch*> swatchByMatchingIdentifier;
    // Maps a text style's matching override identifier to that style's own identifier.
    // adjustedLayer uses it to repoint a layer's shared text style reference.
    std::unordered_map<std::string, std::string> textStyleIdentifierByMatchingIdentifier;
    // Local text styles are inserted before foreign ones, so when two share an identifier the
    // local name wins.
    std::unordered_map<std::string, std::string> textStyleNameByIdentifier;
    // Foreign layer styles are entered under both their matching override identifier and their
    // identifier, so a lookup by either one finds the name.
    std::unordered_map<std::string, std::string> layerStyleNameByIdentifier;
    // Holds only the top-level artboard layers of each page of the default source; nested
    // artboards and symbol masters are not indexed.
    std::unordered_map<std::string, std::string> artboardNameByIdentifier;
    // Built from the document's font references. Font names on output text styles are replaced
    // only when this index returns an adjusted name.
    FontNameIndex fontNames;

    // Only the default source is read here. The libraries reached through library paths are not
    // indexed by this constructor.
    explicit Lookups(const Source& source)
        : allSwatches(source.document().allSwatches())
        , fontNames(source.document().fontReferences)
    {
        // Every map uses try_emplace on a canonical key, so across the loops below the first entry
        // for a key is kept and later duplicates are ignored.
        const Document& document = source.document();
        for (const SharedSwatch& swatch : allSwatches)
            if (swatch.matchingOverrideIdentifier)
                swatchByMatchingIdentifier.try_emplace(
                    canonicalKey(*swatch.matchingOverrideIdentifier), &swatch);
        for (const SharedTextStyle& style : document.allTextStyles())
            textStyleIdentifierByMatchingIdentifier.try_emplace(
                canonicalKey(style.matchingOverrideIdentifier), style.identifier);
        for (const SharedTextStyle& style : document.textStyles)
            textStyleNameByIdentifier.try_emplace(canonicalKey(style.identifier), style.name);
        for (const ForeignSharedTextStyle& foreign : document.foreignTextStyles)
            textStyleNameByIdentifier.try_emplace(
                canonicalKey(foreign.sharedTextStyle.identifier), foreign.sharedTextStyle.name);
        for (const SharedStyle& style : document.styles)
            layerStyleNameByIdentifier.try_emplace(canonicalKey(style.identifier), style.name);
        for (const ForeignSharedStyle& foreign : document.foreignStyles) {
            layerStyleNameByIdentifier.try_emplace(
                canonicalKey(foreign.sharedStyle.matchingOverrideIdentifier),
                foreign.sharedStyle.name);
            layerStyleNameByIdentifier.try_emplace(
                canonicalKey(foreign.sharedStyle.identifier), foreign.sharedStyle.name);
        }
        // Only layers directly on a page are scanned, and only those of artboard kind are kept.
        for (const Page& page : source.pages())
            for (const auto& layer : page.layers)
                if (layer->kind && layer->kind->is<LayerKind::Artboard>())
                    artboardNameByIdentifier.try_emplace(
                        canonicalKey(layer->identifier), layer->name);
    }
};

// The virtual components of one export call, in the order they were first met.
class VirtualComponentTable
{
public:
    // Returns the stored shared pointer itself, so a caller that changes the component changes the
    // entry in the table.
    std::shared_ptr<Quendle::VirtualComponentDump::Component> find(
        const Quendle::Identifier& identifier) const
    {
        const auto found = m_index.find(identifier);
        return found == m_index.end() ? nullptr : m_components[found->second];
    }
    // emplace never overwrites. If an identifier were inserted twice, the vector would gain the
    // second component but find would keep returning the first. convert calls find before insert,
    // so each identifier is added once.
    void insert(std::shared_ptr<Quendle::VirtualComponentDump::Component> component)
    {
        m_index.emplace(component->sourceIdentifier(), m_components.size());
        m_components.push_back(std::move(component));
    }
    // The components in insertion order, which is the order in which export first met them across
    // all boards.
    const std::vector<std::shared_ptr<Quendle::VirtualComponentDump::Component>>& components() const
    {
        return m_components;
    }

private:
    // Stores positions in m_components rather than pointers, so growth of the vector does not
    // invalidate the index.
    std::unordered_map<Quendle::Identifier, std::size_t> m_index;
    std::vector<std::shared_ptr<Quendle::VirtualComponentDump::Component>> m_components;
};

// What one chosen artboard's conversion shares across its levels.
struct SketchAdapter::Conversion
{
    // The chosen board whose tree is being converted. At the top level its identifier is the
    // related layer for resize constraints, and convert records virtual components only when this
    // layer is an artboard.
    SourcedLayer parentArtboard;
    const Source& source;
    // Added as a root layer source identifier to each virtual component met inside this board.
    Quendle::Identifier artboardIdentifier;
    // This reference and records below are owned by versionCollectionsAndVirtualComponents. They
    // outlive every Conversion and are shared by all boards of one export.
    VirtualComponentTable& virtualComponents;
    SketchLayerTable& records;
    // The containers descended through, outermost first, each as handed down (clipped frame).
    std::vector<SourcedLayer> sublayerOf;
    // Counts of flipped containers on the current path. convert raises them before recursing and
    // lowers them after, and it tests only their parity, mirroring a frame when the count is odd.
    int flippedHorizontally = 0;
    int flippedVertically = 0;
};

struct SketchAdapter::ConversionLevel
{
    // Clip rects in this level's coordinates. Each sibling's frame is intersected with every one
    // of them.
    std::vector<Quendle::Rect> bounds;
    // The mask in force at the start of the level. A sibling that breaks the mask falls back to it
    // instead of to the running mask.
    std::optional<Quendle::Rect> maskFrame;
    // The parent's unclipped size. It is set for every level below the top, and convert uses it to
    // mirror sibling frames when an odd number of containers are flipped.
    std::optional<Quendle::Size> superlayerResizedSize;
    // Added to every sibling's record frame. It moves the frame from the parent's unclipped origin
    // to the parent's clipped origin, where children are laid out.
    Quendle::Point offset;
    // Where this level's model frames start in the artboard's coordinates (for link frames).
    Quendle::Point origin;
};

struct SketchAdapter::ConversionResult
{
    // Model layers of one level. Children are moved into their group, so each level returns only
    // its own direct layers.
    std::vector<std::shared_ptr<Quendle::Layer>> layers;
    // Links gathered from the whole subtree. Each level appends its children's links, so all of a
    // board's links reach the snapshot.
    std::vector<std::shared_ptr<Quendle::Link>> links;
};

// Builds the Lookups index once from the default source. Library paths are only stored here; their
// sources are read later through sourceResult when colours, text styles or symbols need them.
SketchAdapter::SketchAdapter(const Path& documentPath,
    std::vector<std::shared_ptr<Path>> libraryPaths,
    std::optional<ArtboardNames> artboardNamesByIdentifier, Options options, SortKind sortKind,
    const FontAxisDefaults* axisDefaults)
    : m_defaultSource(std::make_unique<Source>(documentPath, std::move(artboardNamesByIdentifier)))
    , m_libraryPaths(std::move(libraryPaths))
    , m_options(options)
    , m_sortKind(sortKind)
    , m_axisDefaults(axisDefaults)
    , m_lookups(std::make_unique<Lookups>(*m_defaultSource))
{ }

// The destructor is defined here, where Lookups and Source are complete types, which their
// unique_ptr members need.
SketchAdapter::~SketchAdapter() = default;

// --- Colours ---

std::shared_ptr<Quendle::Color> SketchAdapter::candidateColor(
    const SharedStyle& shared, const std::vector<SharedSwatch>& swatches) const
{
    // A shared layer style becomes a colour only when it is a single enabled solid fill with
    // positive opacity and alpha, normal blending, and no enabled border, shadow, inner shadow or
    // blur. Any other style returns null.
    const Style& style = shared.style;
    if (style.blendMode != BlendMode::normal)
        return nullptr;
    if (std::any_of(style.borders.begin(), style.borders.end(),
            [](const Border& b) { return b.fill.isEnabled; })
        || std::any_of(
            style.shadows.begin(), style.shadows.end(), [](const Shadow& s) { return s.isEnabled; })
        || std::any_of(style.innerShadows.begin(), style.innerShadows.end(),
            [](const Shadow& s) { return s.isEnabled; })
        || (style.blur && style.blur->isEnabled))
        return nullptr;
    if (style.fills.size() != 1 || !style.fills[0].isEnabled || !(style.fills[0].opacity > 0))
        return nullptr;
    const Color* fillColor = style.fills[0].color();
    if (!fillColor || !(fillColor->alpha > 0))
        return nullptr;
    // The style's opacity is folded into the alpha. Example: fill alpha 0.5 with style opacity 0.8
    // gives 0.4.
    Color value = *fillColor;
    value.alpha = fillColor->alpha * style.opacity;
    // When the fill colour points at a swatch through a matching override identifier, the result
    // takes that swatch's identifier and name instead of the style's. The search is a linear scan
    // over all swatches.
    if (fillColor->sourceIdentifier) {
        for (const SharedSwatch& swatch : swatches)
            if (swatch.matchingOverrideIdentifier
                && isCanonicallyEqual(
                    *swatch.matchingOverrideIdentifier, *fillColor->sourceIdentifier))
                return makeColor(swatch.identifier, swatch.name, value, m_options);
    }
    // Without a matching swatch, the colour keeps its own source identifier, which may be absent,
    // under the shared style's name.
    return makeColor(fillColor->sourceIdentifier, shared.name, value, m_options);
}

std::vector<std::shared_ptr<Quendle::Color>> SketchAdapter::colors() const
{
    const Document& document = m_defaultSource->document();
    std::vector<std::shared_ptr<Quendle::Color>> candidates;
    // The order of gathering decides which duplicate survives below: local swatches first, then
    // foreign swatches, local styles, and last either the library documents' swatches and styles
    // or the foreign styles.
    for (const SharedSwatch& swatch : document.swatches)
        candidates.push_back(makeColor(swatch.identifier, swatch.name, swatch.color, m_options));
    for (const ForeignSharedSwatch& foreign : document.foreignSwatches)
        candidates.push_back(makeColor(foreign.sharedSwatch.identifier, foreign.sharedSwatch.name,
            foreign.sharedSwatch.color, m_options));
    const std::vector<SharedSwatch>& swatches = m_lookups->allSwatches;
    auto addStyles = [&](const auto& styles, auto&& sharedStyleOf) {
        for (const auto& entry : styles)
            if (auto color = candidateColor(sharedStyleOf(entry), swatches))
                candidates.push_back(std::move(color));
    };
    auto itself = [](const SharedStyle& style) -> const SharedStyle& { return style; };
    addStyles(document.styles, itself);
    if (m_options.contains(Options::exportColorsAndTextStylesFromLibraryPaths)) {
        for (const Source* library : foreignLibrarySources()) {
            for (const SharedSwatch& swatch : library->document().swatches)
                candidates.push_back(
                    makeColor(swatch.identifier, swatch.name, swatch.color, m_options));
            addStyles(library->document().styles, itself);
        }
    } else {
        addStyles(
            document.foreignStyles, [](const ForeignSharedStyle& foreign) -> const SharedStyle& {
                return foreign.sharedStyle;
            });
    }

    // Sameness mixes identifier equality with tolerant value comparison and has no key to hash;
    // documents hold few colours, so the pairwise scan stays cheap.
    std::vector<std::shared_ptr<Quendle::Color>> result;
    // The first equal colour keeps its slot. A later equal candidate replaces it in that same slot
    // only when the later one has a name and the kept one has none. Example: an unnamed style
    // colour at position 0 is later met again as a named swatch, so position 0 now holds the named
    // swatch.
    for (auto& candidate : candidates) {
        const auto kept = std::find_if(result.begin(), result.end(),
            [&](const auto& color) { return color->isSame(*candidate); });
        if (kept == result.end())
            result.push_back(std::move(candidate));
        else if (candidate->name() && !(*kept)->name())
            *kept = std::move(candidate);
    }
    return result;
}

// Returns the loaded sources of the libraries that the document's foreign symbols, text styles and
// styles refer to, with the libraries referred to most often first.
std::vector<const Source*> SketchAdapter::foreignLibrarySources() const
{
    const Document& document = m_defaultSource->document();
    std::vector<std::string> identifiers;
    std::unordered_map<std::string, std::size_t> counts;
    auto count = [&](const std::string& identifier) {
        // The post-increment returns the old count, so an identifier is listed the first time it
        // is seen and only counted after that.
        if (counts[identifier]++ == 0)
            identifiers.push_back(identifier);
    };
    for (const auto& entry : document.foreignSymbols)
        count(entry.libraryIdentifier);
    for (const auto& entry : document.foreignTextStyles)
        count(entry.libraryIdentifier);
    for (const auto& entry : document.foreignStyles)
        count(entry.libraryIdentifier);
    // Orders the identifiers by reference count, highest first. Example: a library with 3 foreign
    // entries comes before one with 1.
    precedenceSort(identifiers,
        [&](const std::string& a, const std::string& b) { return counts[a] > counts[b]; });

    std::vector<const Source*> result;
    // Every library path whose document kind reports the identifier contributes its source. Paths
    // whose sourceResult holds no Source are skipped. Two paths with the same library identifier
    // both contribute.
    for (const std::string& identifier : identifiers)
        for (const auto& path : m_libraryPaths)
            if (path->documentKind().libraryIdentifier() == identifier)
                if (const auto* source
                    = std::get_if<std::shared_ptr<Source>>(&path->sourceResult()))
                    result.push_back(source->get());
    return result;
}

// --- Text styles ---

std::vector<Quendle::Barrel::CandidateTextStyle> SketchAdapter::textStyles() const
{
    // The gathered pointers point into the default document or into library documents, whose
    // sources outlive this call.
    const Document& document = m_defaultSource->document();
    std::vector<const SharedTextStyle*> gathered;
    for (const SharedTextStyle& style : document.textStyles)
        gathered.push_back(&style);
    // With this option, library text styles come only from libraries that the document's foreign
    // text styles name, and the foreign copies held in the document are not used.
    if (m_options.contains(Options::exportColorsAndTextStylesFromLibraryPaths)) {
        std::unordered_set<std::string> used;
        for (const auto& foreign : document.foreignTextStyles)
            used.insert(foreign.libraryIdentifier);
        for (const auto& path : m_libraryPaths) {
            const auto& identifier = path->documentKind().libraryIdentifier();
            if (!identifier || !used.contains(*identifier))
                continue;
            if (const auto* source = std::get_if<std::shared_ptr<Source>>(&path->sourceResult()))
                for (const SharedTextStyle& style : (*source)->document().textStyles)
                    gathered.push_back(&style);
        }
    } else {
        for (const auto& foreign : document.foreignTextStyles)
            gathered.push_back(&foreign.sharedTextStyle);
    }

    std::vector<Quendle::Barrel::CandidateTextStyle> result;
    std::unordered_set<std::string> sourceIdentifiers;
    for (const SharedTextStyle* shared : gathered) {
        // Works on a copy, so repointing its colour to a swatch leaves the document's style
        // unchanged.
        TextStyle style = shared->textStyle;
        // A colour that refers to a swatch through a matching override identifier takes that
        // swatch's identifier and name.
        if (style.color && style.color->sourceIdentifier) {
            const auto found = m_lookups->swatchByMatchingIdentifier.find(
                canonicalKey(*style.color->sourceIdentifier));
            if (found != m_lookups->swatchByMatchingIdentifier.end()) {
                style.color->sourceIdentifier = found->second->identifier;
                style.color->name = found->second->name;
            }
        }
        // Each candidate's source identifier is its shared style's; the first one wins.
        if (!sourceIdentifiers.insert(canonicalKey(shared->identifier)).second)
            continue;
        Quendle::Barrel::CandidateTextStyle candidate;
        // A shared style with an empty name is emitted as "Untitled".
        candidate.name = shared->name.empty() ? std::string("Untitled") : shared->name;
        candidate.sourceIdentifier = Quendle::Identifier(shared->identifier);
        candidate.textStyle = makeTextStyle(style, true, m_options, m_axisDefaults);
        // makeTextStyle's font name is replaced only when the document's font index gives an
        // adjusted name for it.
        if (auto fontName = m_lookups->fontNames.adjustedFontName(candidate.textStyle->fontName()))
            candidate.textStyle->setFontName(std::move(*fontName));
        result.push_back(std::move(candidate));
    }
    return result;
}

// --- Symbols, flattening and names ---

std::optional<SketchAdapter::SourcedLayer> SketchAdapter::symbol(
    const std::string& symbolIdentifier, const Source& source,
    std::vector<const Source*> previousSources) const
{
    // previousSources is taken by value, so each branch of the search carries its own chain.
    // Meeting a source already on the chain ends that branch with nullopt, which stops cycles
    // between libraries that refer to each other.
    if (std::any_of(previousSources.begin(), previousSources.end(),
            [&](const Source* previous) { return *previous == source; }))
        return std::nullopt;
    previousSources.push_back(&source);
    // A master held by the searched source itself wins over any foreign copy.
    const auto& index = source.symbolsByIdentifier();
    if (const auto found = index.find(symbolIdentifier); found != index.end())
        return SourcedLayer { found->second, &source };
    const ForeignSymbol* entry = nullptr;
    // Otherwise the search looks for the foreign symbol whose local copy has a master with the
    // requested identifier. The first match is used.
    for (const ForeignSymbol& foreign : source.document().foreignSymbols) {
        const auto* master = foreign.symbol && foreign.symbol->kind
            ? foreign.symbol->kind->get<LayerKind::Symbol>()
            : nullptr;
        if (master && isCanonicallyEqual(master->identifier, symbolIdentifier)) {
            entry = &foreign;
            break;
        }
    }
    if (!entry)
        return std::nullopt;
    // The original symbol's identifier is the one searched for inside the library, since the local
    // copy's identifier is not used there.
    const auto* original = entry->originalSymbol && entry->originalSymbol->kind
        ? entry->originalSymbol->kind->get<LayerKind::Symbol>()
        : nullptr;
    if (!original)
        return std::nullopt;
    // The library paths with a matching library identifier are tried in order, and the first one
    // that resolves the symbol wins.
    for (const auto& path : m_libraryPaths) {
        if (path->documentKind().libraryIdentifier() != entry->libraryIdentifier)
            continue;
        const auto* library = std::get_if<std::shared_ptr<Source>>(&path->sourceResult());
        if (!library)
            continue;
        if (auto found = symbol(original->identifier, **library, previousSources))
            return found;
    }
    // When no library resolves it, the local copy of the foreign symbol is returned as if it came
    // from this source. Once both a matching entry and its original master exist, the result is
    // never nullopt.
    return SourcedLayer { entry->symbol, &source };
}

namespace {

// Walks the layers in pre-order, leaving out layers that are their own ancestors, until
// `visit` returns true. The walk is bounded by the decoder's nesting limit.
template <class Visit>
bool walkFlattened(const std::vector<std::shared_ptr<const Layer>>& layers,
    std::unordered_map<std::string, int>& ancestors, Visit&& visit)
{
    for (const auto& layer : layers) {
        // The identifiers are counted so that nested layers with the same identifier are tracked.
        // A layer whose identifier is already on the path is skipped together with its whole
        // subtree.
        if (ancestors.contains(layer->identifier))
            continue;
        if (visit(layer))
            return true;
        const auto* children = layer->kind ? layer->kind->childLayers() : nullptr;
        if (!children || children->empty())
            continue;
        // The increment and the decrement pair up even when the subtree stops the walk, so the map
        // again holds only the current path when this call returns.
        ++ancestors[layer->identifier];
        const bool stopped = walkFlattened(*children, ancestors, visit);
        // The entry is erased at zero so that contains() sees only identifiers still on the path.
        if (--ancestors[layer->identifier] == 0)
            ancestors.erase(layer->identifier);
        if (stopped)
            return true;
    }
    return false;
}

// Seeds the walk with the containers outside the walked list. A layer that repeats the identifier
// of one of those containers is then skipped at the top level as well.
std::unordered_map<std::string, int> ancestorIdentifiers(
    const std::vector<SketchAdapter::SourcedLayer>& parents)
{
    std::unordered_map<std::string, int> identifiers;
    for (const auto& parent : parents)
        ++identifiers[parent.layer->identifier];
    return identifiers;
}

bool anyFlattenedHasBitmap(const std::vector<std::shared_ptr<const Layer>>& layers,
    const std::vector<SketchAdapter::SourcedLayer>& parents)
{
    auto ancestors = ancestorIdentifiers(parents);
    // Stops at the first layer that carries a bitmap.
    return walkFlattened(layers, ancestors, [](const auto& layer) { return layer->hasBitmap(); });
}

} // namespace

std::vector<std::shared_ptr<const Layer>> SketchAdapter::flattenedLayers(
    const std::vector<std::shared_ptr<const Layer>>& layers,
    const std::vector<SourcedLayer>& parents, const Source&)
{
    // Lists every reachable layer in pre-order, each container before its children.
    std::vector<std::shared_ptr<const Layer>> result;
    auto ancestors = ancestorIdentifiers(parents);
    walkFlattened(layers, ancestors, [&](const auto& layer) {
        result.push_back(layer);
        return false;
    });
    return result;
}

std::optional<std::string> SketchAdapter::textStyleName(const std::string& identifier) const
{
    // Lookups use the canonical key, so identifiers that differ only in the way canonicalKey
    // normalises them find the same name.
    const auto found = m_lookups->textStyleNameByIdentifier.find(canonicalKey(identifier));
    return found == m_lookups->textStyleNameByIdentifier.end() ? std::nullopt
                                                               : std::optional(found->second);
}

std::optional<std::string> SketchAdapter::layerStyleName(const std::string& identifier) const
{
    const auto found = m_lookups->layerStyleNameByIdentifier.find(canonicalKey(identifier));
    return found == m_lookups->layerStyleNameByIdentifier.end() ? std::nullopt
                                                                : std::optional(found->second);
}

std::optional<std::string> SketchAdapter::artboardName(const std::string& identifier) const
{
    // Names passed in at construction take priority and are looked up by the identifier exactly as
    // given. The fallback index is searched by canonical key.
    if (const auto& names = m_defaultSource->artboardNamesByIdentifier()) {
        if (const auto found = names->find(identifier); found != names->end())
            return found->second;
    }
    const auto found = m_lookups->artboardNameByIdentifier.find(canonicalKey(identifier));
    return found == m_lookups->artboardNameByIdentifier.end() ? std::nullopt
                                                              : std::optional(found->second);
}

// --- Layer adjustment ---

std::shared_ptr<Quendle::LayerConstraints> SketchAdapter::constraints(
    const ResizeConstraint& constraint, const std::string& relatedLayerSourceIdentifier)
{
    using SizingMode = Quendle::LayerConstraints::SizingMode;
    // The first two arguments of each model constraint are the negations of the edge bits, and the
    // size bit chooses stretch over fixed. Example: a raw value with only the left and width bits
    // set gives a horizontal constraint of (false, true, stretch).
    auto isSet = [&](std::int64_t bit) { return (constraint.rawValue & bit) != 0; };
    Quendle::LayerConstraints::Constraint horizontal(!isSet(ResizeConstraint::left),
        !isSet(ResizeConstraint::right),
        isSet(ResizeConstraint::width) ? SizingMode::stretch : SizingMode::fixed);
    Quendle::LayerConstraints::Constraint vertical(!isSet(ResizeConstraint::top),
        !isSet(ResizeConstraint::bottom),
        isSet(ResizeConstraint::height) ? SizingMode::stretch : SizingMode::fixed);
    return std::make_shared<Quendle::LayerConstraints>(
        horizontal, vertical, Quendle::Identifier(relatedLayerSourceIdentifier));
}

namespace {

struct TextRun
{
    // The style carries its range once the run has been kept. range holds the trimmed span in
    // UTF-16 units of the content.
    TextStyle textStyle;
    Quendle::Range range;
};

// The runs of a text layer, trimmed of surrounding whitespace, with emoji runs in a real
// font, equal neighbours merged and a lone trailing character folded into the run before it.
std::vector<TextStyle> cleanedTextStyles(const LayerKind::Text& text)
{
    // The code treats style ranges as indices into this UTF-16 string, so lengths and locations
    // are compared in UTF-16 units.
    const icu::UnicodeString content = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.content.data(), static_cast<int32_t>(text.content.size())));
    const std::int64_t length = content.length();
    // When no style has a range, every style spans the whole content and is not trimmed. When any
    // style has one, the styles without a range are dropped.
    const bool hasRanges = std::any_of(text.textStyles.begin(), text.textStyles.end(),
        [](const TextStyle& style) { return style.range.has_value(); });

    std::vector<TextRun> runs;
    for (const TextStyle& style : text.textStyles) {
        if (!hasRanges) {
            runs.push_back({ style, { 0, length } });
            continue;
        }
        if (!style.range)
            continue;
        const auto [location, runLength] = *style.range;
        // Ranges outside the content are dropped. Comparing runLength with length - location
        // avoids computing location + runLength, which could overflow.
        if (location < 0 || runLength < 0 || location > length || runLength > length - location)
            continue;
        std::int64_t begin = location;
        std::int64_t end = location + runLength;
        // moveIndex32 steps over whole code points, so trimming never splits a surrogate pair.
        // Example: a range of location 0 and length 5 over "  ab " gives begin 2 and end 4, a run
        // of length 2.
        while (begin < end && isWhitespaceOrNewline(content.char32At(static_cast<int32_t>(begin))))
            begin = content.moveIndex32(static_cast<int32_t>(begin), 1);
        while (end > begin) {
            const int32_t previous = content.moveIndex32(static_cast<int32_t>(end), -1);
            if (previous < begin || !isWhitespaceOrNewline(content.char32At(previous)))
                break;
            end = previous;
        }
        // A run that is all whitespace is dropped.
        if (begin >= end)
            continue;
        TextRun run { style, { begin, end - begin } };
        run.textStyle.range = run.range;
        runs.push_back(std::move(run));
    }

    auto isExcluded = [](const TextRun& run) { return run.textStyle.fontName == excludedFontName; };
    const auto excludedCount = std::count_if(runs.begin(), runs.end(), isExcluded);
    // Fonts are replaced only when some runs, but not all, use the excluded font. When every run
    // uses it, the runs keep it.
    if (excludedCount > 0 && excludedCount < static_cast<std::ptrdiff_t>(runs.size())) {
        // Each excluded run takes the font of the nearest allowed run, looking back first.
        std::vector<std::optional<std::size_t>> allowedBefore(runs.size());
        std::optional<std::size_t> last;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            allowedBefore[i] = last;
            if (!isExcluded(runs[i]))
                last = i;
        }
        std::optional<std::size_t> next;
        std::vector<std::optional<std::size_t>> allowedAfter(runs.size());
        for (std::size_t i = runs.size(); i-- > 0;) {
            allowedAfter[i] = next;
            if (!isExcluded(runs[i]))
                next = i;
        }
        // Fonts are read from a snapshot. Example: with runs of fonts A, excluded, B, the middle
        // run takes A, the nearest allowed run before it; a leading excluded run takes the first
        // allowed run after it.
        std::vector<std::string> fontNames;
        for (const TextRun& run : runs)
            fontNames.push_back(run.textStyle.fontName);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!isExcluded(runs[i]))
                continue;
            if (const auto source = allowedBefore[i] ? allowedBefore[i] : allowedAfter[i])
                runs[i].textStyle.fontName = fontNames[*source];
        }
    }

    std::vector<TextRun> merged;
    for (TextRun& run : runs) {
        // An equal neighbour is absorbed by stretching the earlier run to the later run's end,
        // which also covers any whitespace trimmed between them. Example: {0,3} followed by an
        // equal run at {5,2} gives {0,7}.
        if (!merged.empty() && merged.back().textStyle == run.textStyle) {
            TextRun& previous = merged.back();
            previous.range.length = run.range.location + run.range.length - previous.range.location;
            continue;
        }
        merged.push_back(std::move(run));
    }

    std::vector<TextStyle> styles;
    styles.reserve(merged.size());
    for (TextRun& run : merged) {
        // The final ranges are written back onto the styles. In the no-range case this is where
        // each style first gets its whole-content range.
        run.textStyle.range = run.range;
        styles.push_back(std::move(run.textStyle));
    }
    // A final one-character run that matches the run before it, apart from letter spacing, is
    // folded into that run. Example: {0,7} and {7,1} become {0,8}.
    if (styles.size() >= 2 && styles.back().range->length == 1
        && styles[styles.size() - 2].isSameWithTextStyleIgnoringLetterSpacing(styles.back())) {
        styles.pop_back();
        styles.back().range->length += 1;
    }
    return styles;
}

} // namespace

Layer SketchAdapter::adjustedLayer(const Layer& original, const Quendle::Rect& frame,
    const std::vector<SourcedLayer>& sublayerOf) const
{
    // Works on a copy, so the document's layer is never changed.
    Layer layer = original;
    // The generated identifier replaces the layer's own for everything made from this adjusted
    // layer.
    if (const auto* brindlet = brindletOf(layer); brindlet && brindlet->generatedIdentifier)
        layer.identifier = *brindlet->generatedIdentifier;

    LayerKind::Text* text = layer.kind ? std::get_if<LayerKind::Text>(&layer.kind->value) : nullptr;
    if (text) {
        // A shared text style referred to by its matching override identifier is repointed to that
        // style's own identifier.
        if (layer.sharedStyleIdentifier) {
            const auto& map = m_lookups->textStyleIdentifierByMatchingIdentifier;
            if (const auto found = map.find(canonicalKey(*layer.sharedStyleIdentifier));
                found != map.end())
                layer.sharedStyleIdentifier = found->second;
        }
        // Text runs are replaced with their cleaned form before any tinting or recolouring below,
        // so those steps see the merged, trimmed runs.
        text->textStyles = cleanedTextStyles(*text);
    }

    // Artboards and symbol masters lose their own style. They get an opaque plain style whose only
    // fill, when there is one, is the background colour. Only artboards also lose their export
    // formats; symbol masters keep theirs.
    if (const ArtboardProperties* properties = propertiesOf(layer)) {
        Style style = plainStyle(1.0);
        if (properties->backgroundColor) {
            Fill fill;
            fill.isEnabled = true;
            fill.opacity = 1.0;
            fill.blendMode = BlendMode::normal;
            fill.kind = *properties->backgroundColor;
            style.fills.push_back(std::move(fill));
        }
        layer.style = std::move(style);
        if (layer.kind->is<LayerKind::Artboard>())
            layer.exportFormats.clear();
    }

    // Only the direct container passes down its opacity and shadows. convert pushes adjusted
    // containers onto sublayerOf, so that container's opacity already includes its own ancestors'.
    // Example: layer 0.5 under a container at 0.8 gives 0.4.
    if (!sublayerOf.empty()) {
        const Layer& parent = *sublayerOf.back().layer;
        if (parent.style && parent.style->opacity < 1.0) {
            if (layer.style)
                layer.style->opacity *= parent.style->opacity;
            else
                layer.style = plainStyle(parent.style->opacity);
        }
        // The container's frame here is its clipped frame. Its shadows are appended to this
        // layer's only when this layer has exactly that width and height.
        if (parent.frame.width == frame.size.width && parent.frame.height == frame.size.height
            && parent.style && !parent.style->shadows.empty()) {
            if (!layer.style)
                layer.style = plainStyle(1.0);
            layer.style->shadows.insert(layer.style->shadows.end(), parent.style->shadows.begin(),
                parent.style->shadows.end());
        }
        // The scan runs from the outermost container inward, so the outermost group with any
        // enabled fill gives the tint.
        const Layer* tintGroup = nullptr;
        for (const SourcedLayer& ancestor : sublayerOf) {
            const Layer& candidate = *ancestor.layer;
            if (candidate.kind && candidate.kind->is<LayerKind::Group>() && candidate.style
                && std::any_of(candidate.style->fills.begin(), candidate.style->fills.end(),
                    [](const Fill& fill) { return fill.isEnabled; })) {
                tintGroup = &candidate;
                break;
            }
        }
        // The tint is that group's first fill. It applies only when that fill is a solid colour
        // and this layer already has a style.
        const Fill* tintFill = tintGroup ? &tintGroup->style->fills.front() : nullptr;
        const Color* tint = tintFill ? tintFill->color() : nullptr;
        if (tint && layer.style) {
            if (text)
                for (TextStyle& style : text->textStyles)
                    style.color = tinted(*tint, style.color ? style.color->alpha : 1.0);
            for (Fill& fill : layer.style->fills)
                fill = adjustedFill(fill, *tint, tintFill->opacity);
            for (Border& border : layer.style->borders)
                border.fill = adjustedFill(border.fill, *tint, tintFill->opacity);
        }
    }

    // Solid colours that point at a swatch through a matching override identifier take that
    // swatch's identifier and name. Text run colours, solid fills and solid border fills are
    // handled; gradient stops are left as they are.
    auto reidentify = [&](Color& color) {
        if (!color.sourceIdentifier)
            return;
        const auto& map = m_lookups->swatchByMatchingIdentifier;
        if (const auto found = map.find(canonicalKey(*color.sourceIdentifier));
            found != map.end()) {
            color.sourceIdentifier = found->second->identifier;
            color.name = found->second->name;
        }
    };
    if (text)
        for (TextStyle& style : text->textStyles)
            if (style.color)
                reidentify(*style.color);
    if (layer.style) {
        for (Fill& fill : layer.style->fills)
            if (fill.kind && std::holds_alternative<Color>(*fill.kind))
                reidentify(std::get<Color>(*fill.kind));
        for (Border& border : layer.style->borders)
            if (border.fill.kind && std::holds_alternative<Color>(*border.fill.kind))
                reidentify(std::get<Color>(*border.fill.kind));
    }

    // The frame is the one convert computed, moved into the clipped parent's coordinates and
    // mirrored when needed, rather than the document's frame.
    layer.frame = recordRect(frame);
    return layer;
}

// --- Layer tree conversion ---

void SketchAdapter::convert(const std::vector<std::shared_ptr<const Layer>>& siblings,
    const ConversionLevel& level, Conversion& conversion, ConversionResult& result) const
{
    // Returns early for an empty level, so no sort, map or mask work is done.
    if (siblings.empty())
        return;
    struct Adjusted
    {
        std::shared_ptr<Layer> layer;
        Quendle::Rect frame;
        // Siblings still to be converted from this adjustment; the last one takes it over
        // instead of copying it, since a layer record is large.
        std::size_t uses = 0;
    };

    // First pass, left to right: where a document repeats an identifier among siblings, the
    // rightmost one's adjustment serves them all.
    std::vector<std::size_t> order(siblings.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Orders the siblings by the left edge of their record frames. This is the order in which the
    // first pass adjusts them, so among siblings with one identifier the adjustment stored last is
    // the rightmost one's.
    precedenceSort(order, [&](std::size_t a, std::size_t b) {
        return modelRect(siblings[a]->frame).minX() < modelRect(siblings[b]->frame).minX();
    });
    std::vector<Adjusted> adjusted(siblings.size());
    std::unordered_map<std::string, std::size_t> byIdentifier;
    for (std::size_t index : order) {
        const Layer& sibling = *siblings[index];
        // Each frame is moved by the level's offset into the coordinates of the parent's clipped
        // origin.
        Quendle::Rect frame = moved(modelRect(sibling.frame), level.offset.x, level.offset.y);
        // Frames are mirrored only below the top level. Example: with an odd horizontal flip
        // count, a parent width of 100 and a frame from x 10 to 30, the new x is 100 - 30 = 70.
        if (level.superlayerResizedSize && !conversion.sublayerOf.empty()) {
            if (conversion.flippedHorizontally % 2 == 1)
                frame.origin.x = level.superlayerResizedSize->width - frame.maxX();
            if (conversion.flippedVertically % 2 == 1)
                frame.origin.y = level.superlayerResizedSize->height - frame.maxY();
        }
        // Every sibling is adjusted, even one whose entry is later overwritten by a sibling with
        // the same identifier.
        adjusted[index]
            = { std::make_shared<Layer>(adjustedLayer(sibling, frame, conversion.sublayerOf)),
                  frame };
        byIdentifier[sibling.identifier] = index;
    }
    // After this, each kept entry's use count equals the number of siblings sharing its
    // identifier.
    for (const auto& sibling : siblings)
        ++adjusted[byIdentifier.at(sibling->identifier)].uses;

    // The mask that applies to the next sibling. It starts as the level's mask and is replaced by
    // the clipped frame of each masking sibling.
    std::optional<Quendle::Rect> runningMask = level.maskFrame;
    for (const auto& original : siblings) {
        const Layer& sibling = *original;
        // Every sibling was stored above, so the lookup always succeeds.
        Adjusted& entry = adjusted[byIdentifier.at(sibling.identifier)];
        // `a` stays valid when `entry` hands its layer over below: the handed-down pointer keeps
        // the same object, and what it changes there (frame, name, export formats) is read from
        // `a` only before the change.
        const std::shared_ptr<Layer> adjustedHere = entry.layer;
        const Layer& a = *adjustedHere;
        const Quendle::Rect f = entry.frame;
        // The last use drops the entry's own reference, so handedDown can reuse this object
        // instead of copying the large layer record.
        const bool lastUse = --entry.uses == 0;
        if (lastUse)
            entry.layer.reset();
        // Ephemeral siblings are skipped entirely. They still use up one count, but they neither
        // change the mask nor produce a layer or a link.
        if (const auto* brindlet = brindletOf(a); brindlet && brindlet->isEphemeral.value_or(false))
            continue;
        // A sibling that breaks the mask is clipped only by the level's mask, and whatever mask it
        // sets passes on to the siblings that follow.
        const std::optional<Quendle::Rect> mask = a.breaksMask ? level.maskFrame : runningMask;
        Quendle::Rect clipped = modelRect(a.frame);
        for (const Quendle::Rect& bound : level.bounds)
            clipped = intersection(clipped, bound);
        if (mask)
            clipped = intersection(clipped, *mask);
        // Siblings clipped away completely, or to an empty rect, are skipped and leave the running
        // mask unchanged. A zero-width rect with height still passes.
        if (isNull(clipped) || (clipped.size.width == 0 && clipped.size.height == 0))
            continue;
        // This runs before the visibility check, so an invisible masking layer still masks the
        // siblings after it.
        runningMask = a.masks ? std::optional(clipped) : mask;
        if (!a.isVisible)
            continue;

        // Only the last sibling of a repeated identifier may change the shared adjustment.
        const std::shared_ptr<Layer> handedDown
            = lastUse ? adjustedHere : std::make_shared<Layer>(a);
        // Changing the record frame here is safe for `a` only because `a`'s frame was already read
        // into `clipped` above.
        handedDown->frame = recordRect(clipped);
        ConversionLevel child;
        // Children are moved by the gap between the unclipped and the clipped origin. Example: a
        // group at x -20 clipped to x 0 gives children an offset of -20.
        child.offset = { f.minX() - clipped.minX(), f.minY() - clipped.minY() };
        child.superlayerResizedSize = f.size;
        if (runningMask)
            child.maskFrame = moved(*runningMask, -clipped.minX(), -clipped.minY());
        // Origins add up level by level, so link frames end up in the board's coordinates.
        child.origin = { level.origin.x + clipped.minX(), level.origin.y + clipped.minY() };

        std::shared_ptr<Quendle::Layer> model;
        const LayerKind* kind = a.kind ? &*a.kind : nullptr;
        const bool isContainer = kind && kind->childLayers();
        // A hotspot gets no model layer, but it can still yield a link further down.
        if (kind && kind->is<LayerKind::Hotspot>()) {
            // A hotspot only carries a link.
        } else if (!isContainer) {
            model = makeLayer(handedDown, m_options, &conversion.records, m_axisDefaults);
            // A leaf exports a bitmap only when it has export formats and itself carries a bitmap.
            model->exportsBitmap = !a.exportFormats.empty() && handedDown->hasBitmap();
        } else {
            // Artboards and symbol masters clip their children to their own clipped box. Groups
            // pass down only the inherited bounds.
            const bool cutsContent = !kind->is<LayerKind::Group>();
            if (cutsContent)
                child.bounds.push_back(Quendle::Rect(0, 0, clipped.width(), clipped.height()));
            // The inherited bounds are moved into the child's coordinates, so each child is
            // clipped by every ancestor as well.
            for (const Quendle::Rect& bound : level.bounds)
                child.bounds.push_back(moved(bound, -clipped.minX(), -clipped.minY()));

            // The group's own data first: a detached symbol instance may take the master's name
            // and export formats before its model layer is made.
            std::optional<Quendle::Identifier> componentIdentifier;
            std::optional<std::string> componentName;
            std::optional<Quendle::Component::Source> componentSource;
            const PluginUserInfo::Brindlet* brindlet = brindletOf(a);
            if (kind->is<LayerKind::Group>()) {
                if (brindlet) {
                    componentIdentifier = brindlet->componentIdentifier;
                    if (brindlet->componentName) {
                        std::string_view name = *brindlet->componentName;
                        // A "-g-" prefix is stripped from the brindlet's component name.
                        if (name.starts_with("-g-"))
                            name.remove_prefix(3);
                        componentName = std::string(name);
                    }
                }
                // The detached symbol identifier is used only when the brindlet gave no component
                // name. The master is searched for from the conversion's source with an empty
                // chain.
                if (a.pluginUserInfo && !componentName && a.pluginUserInfo->anima
                    && a.pluginUserInfo->anima->detachedSymbolIdentifier) {
                    if (auto master = symbol(*a.pluginUserInfo->anima->detachedSymbolIdentifier,
                            conversion.source, {})) {
                        const Layer& masterLayer = *master.value().layer;
                        // Export formats are copied from the master only when the instance has
                        // none of its own.
                        if (handedDown->exportFormats.empty() && !masterLayer.exportFormats.empty())
                            handedDown->exportFormats = masterLayer.exportFormats;
                        if (!m_options.contains(Options::useSymbolInstanceNames))
                            handedDown->name = masterLayer.name;
                        componentName = versionCollectionName(
                            masterLayer.name, !m_options.contains(Options::keepGroupedSymbolNames));
                        componentIdentifier = Quendle::Identifier(masterLayer.identifier);
                    }
                }
                // A component source is set only when an identifier or a name was found. It names
                // a library when the brindlet has a library name, and is local otherwise.
                if (componentIdentifier || componentName)
                    componentSource = brindlet && brindlet->libraryName
                        ? Quendle::Component::Source::library(brindlet->libraryName)
                        : Quendle::Component::Source::local();
            }

            // The container is pushed onto the ancestor stack and the flip counts before the
            // recursion, and removed again after it. The children therefore see it as their direct
            // parent, and its siblings do not.
            conversion.sublayerOf.push_back({ handedDown, &conversion.source });
            conversion.flippedHorizontally += handedDown->isFlippedHorizontal ? 1 : 0;
            conversion.flippedVertically += handedDown->isFlippedVertical ? 1 : 0;
            ConversionResult children;
            convert(*kind->childLayers(), child, conversion, children);
            conversion.flippedHorizontally -= handedDown->isFlippedHorizontal ? 1 : 0;
            conversion.flippedVertically -= handedDown->isFlippedVertical ? 1 : 0;
            conversion.sublayerOf.pop_back();

            // The model layer is made only after the children are converted, so it picks up the
            // name and export formats that the detached-symbol step may have changed.
            model = makeLayer(handedDown, m_options, &conversion.records, m_axisDefaults);
            Quendle::Layer::Group group;
            const std::vector<SourcedLayer>& parents = conversion.sublayerOf;
            if (kind->is<LayerKind::Group>()) {
                const bool hasExports = !handedDown->exportFormats.empty();
                // A group exports a bitmap only when it has export formats and any descendant,
                // walked without layers that repeat an ancestor's identifier, carries a bitmap.
                model->exportsBitmap
                    = hasExports && anyFlattenedHasBitmap(*kind->childLayers(), parents);
                group.componentIdentifier = componentIdentifier;
                group.componentName = componentName;
                group.componentSource = componentSource;
                // A group named with the "-g-" prefix keeps none of its converted children as
                // layers, but the children's links are still passed on below.
                if (handedDown->name.starts_with("-g-")) {
                    group.interactionLevel = Quendle::Layer::InteractionLevel::bottom;
                } else {
                    group.layers = std::move(children.layers);
                    if (hasExports)
                        group.interactionLevel = Quendle::Layer::InteractionLevel::top;
                    else if (brindlet && brindlet->isInteractive.value_or(false))
                        group.interactionLevel = Quendle::Layer::InteractionLevel::bottom;
                }
                // Virtual components are recorded only for groups inside an artboard that have
                // both an identifier and a name. Groups inside an exported symbol master are not
                // recorded.
                const bool inArtboard = conversion.parentArtboard.layer->kind
                    && conversion.parentArtboard.layer->kind->is<LayerKind::Artboard>();
                if (inArtboard && componentIdentifier && componentName) {
                    // A component already in the table gets this board added to its roots, but
                    // only when it already has a set of roots.
                    if (auto existing = conversion.virtualComponents.find(*componentIdentifier)) {
                        if (auto roots = existing->rootLayerSourceIdentifiers()) {
                            roots->insert(conversion.artboardIdentifier);
                            existing->setRootLayerSourceIdentifiers(std::move(roots));
                        }
                    } else {
                        conversion.virtualComponents.insert(
                            std::make_shared<Quendle::VirtualComponentDump::Component>(
                                *componentIdentifier, *componentName, nullptr,
                                std::unordered_set<Quendle::Identifier> {
                                    conversion.artboardIdentifier }));
                    }
                }
            } else if (const auto* artboard = kind->get<LayerKind::Artboard>()) {
                group.layers = std::move(children.layers);
                // An artboard with a background colour is placed at the bottom interaction level.
                if (artboard->properties->backgroundColor)
                    group.interactionLevel = Quendle::Layer::InteractionLevel::bottom;
            } else if (const auto* master = kind->get<LayerKind::Symbol>()) {
                // A symbol master's bitmap check walks the master's own layers with the outer
                // ancestor stack.
                model->exportsBitmap = !a.exportFormats.empty()
                    && anyFlattenedHasBitmap(master->properties->layers, parents);
                group.componentName = versionCollectionName(
                    handedDown->name, !m_options.contains(Options::keepGroupedSymbolNames));
                group.componentIdentifier = Quendle::Identifier(master->identifier);
                // A "-g-" name drops the master's children as layers, as it does for groups.
                if (a.name.starts_with("-g-")) {
                    group.interactionLevel = Quendle::Layer::InteractionLevel::bottom;
                } else {
                    group.layers = std::move(children.layers);
                    if (!a.exportFormats.empty())
                        group.interactionLevel = Quendle::Layer::InteractionLevel::top;
                    else if (master->properties->backgroundColor)
                        group.interactionLevel = Quendle::Layer::InteractionLevel::bottom;
                }
            }
            // The group kind is set only after the model layer exists. Children's links are
            // appended whatever the container kind.
            Quendle::Layer::setKind(model, std::move(group));
            for (auto& link : children.links)
                result.links.push_back(std::move(link));
        }

        if (model) {
            // Font names on the model's text runs are adjusted here as well, because makeLayer
            // builds new text styles from the record.
            if (model->kind() && std::holds_alternative<Quendle::Layer::Text>(*model->kind())) {
                const auto& fonts = m_lookups->fontNames;
                for (const auto& ranged :
                    std::get<Quendle::Layer::Text>(*model->kind()).rangedTextStyles)
                    if (auto name = fonts.adjustedFontName(ranged->textStyle->fontName()))
                        ranged->textStyle->setFontName(std::move(*name));
            }
            // A text layer's shared style is recorded as a text style reference; any other layer's
            // is recorded as a layer style reference.
            if (a.sharedStyleIdentifier) {
                const Quendle::Identifier identifier(*a.sharedStyleIdentifier);
                if (model->text()) {
                    model->setTextStyleSourceIdentifier(identifier);
                    model->setTextStyleName(textStyleName(*a.sharedStyleIdentifier));
                } else {
                    model->setStyleSourceIdentifier(identifier);
                    model->setStyleName(layerStyleName(*a.sharedStyleIdentifier));
                }
            }
            // Constraints refer to the direct container, or to the chosen board at the top level.
            if (sibling.resizeConstraint)
                model->setConstraints(constraints(*sibling.resizeConstraint,
                    conversion.sublayerOf.empty() ? conversion.parentArtboard.layer->identifier
                                                  : conversion.sublayerOf.back().layer->identifier));
            if (model->text() && sibling.style && sibling.style->textStyle
                && sibling.style->textStyle->verticalAlignment) {
                using Vertical = Quendle::TextStyle::VerticalAlignment;
                const auto value = *sibling.style->textStyle->verticalAlignment;
                // A vertical alignment other than top or center is mapped to bottom. The same
                // alignment is set on every text run.
                const Vertical vertical = value == TextStyle::VerticalAlignment::top
                    ? Vertical::top
                    : (value == TextStyle::VerticalAlignment::center ? Vertical::center
                                                                     : Vertical::bottom);
                for (const auto& ranged : model->text()->rangedTextStyles)
                    ranged->textStyle->setVerticalAlignment(vertical);
            }
            result.layers.push_back(model);
        }

        if (a.connection && a.connection->destinationArtboardIdentifier) {
            const std::string& destinationIdentifier = *a.connection->destinationArtboardIdentifier;
            std::shared_ptr<Quendle::Destination> destination;
            // "back" links to the previous screen. Any other destination needs a known artboard
            // name, otherwise no link is made.
            if (destinationIdentifier == "back") {
                destination
                    = std::make_shared<Quendle::Destination>(Quendle::Destination::Previous {});
            } else if (auto name = artboardName(destinationIdentifier)) {
                destination = std::make_shared<Quendle::Destination>(Quendle::Destination::Screen {
                    *name, Quendle::Identifier(destinationIdentifier) });
            }
            // The link frame is the clipped frame moved into board coordinates. A hotspot's link
            // has no source identifier, since it has no model layer.
            if (destination)
                result.links.push_back(std::make_shared<Quendle::Link>(std::nullopt,
                    model ? std::optional(model->sourceIdentifier) : std::nullopt,
                    moved(clipped, level.origin.x, level.origin.y), std::move(destination)));
        }
    }
}

// --- The export ---

namespace {

std::vector<std::string> sortedNames(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end()); // a fixed start, so that equal names come out alike
    // The final order compares names case-insensitively and numerically.
    precedenceSort(names, [](const std::string& a, const std::string& b) {
        return compareCaseInsensitiveNumeric(a, b) < 0;
    });
    return names;
}

} // namespace

SketchAdapter::ExportResult SketchAdapter::versionCollectionsAndVirtualComponents(
    const std::vector<std::string>& identifiers, const std::optional<std::string>& shareIdentifier,
    const std::optional<std::string>& sourceFileName) const
{
    // Chosen identifiers are matched by canonical key, the same key the lookup tables use.
    std::unordered_set<std::string> chosen;
    for (const std::string& identifier : identifiers)
        chosen.insert(canonicalKey(identifier));

    // The model layers of this export are cut from one arena, freed with the last of them.
    const Quendle::LayerArena::Scope layerArena;
    // This table and records are shared by every board of this export, so a component met on
    // several boards is kept once with all of them as roots.
    VirtualComponentTable virtualComponents;
    SketchLayerTable records;
    std::vector<ArtboardPair> pairs;
    for (const Page& page : m_defaultSource->pages()) {
        // Made for the first chosen artboard of the page.
        std::optional<PositionIndex> pageIndex;
        // Only layers directly on a page can be chosen, and only artboards or symbol masters go
        // on, as the properties check below requires.
        for (std::size_t position = 0; position < page.layers.size(); ++position) {
            const auto& chosenLayer = page.layers[position];
            if (!chosenLayer->kind || !chosen.contains(canonicalKey(chosenLayer->identifier)))
                continue;
            const ArtboardProperties* properties = propertiesOf(*chosenLayer);
            if (!properties)
                continue;
            const bool isSymbol = chosenLayer->kind->is<LayerKind::Symbol>();

            std::shared_ptr<Quendle::VersionCollection> collection;
            // A symbol becomes a component only with this option. A component is exportable when
            // its master has export formats; a screen never is.
            if (isSymbol && m_options.contains(Options::convertSymbolsToComponents)) {
                collection = makeComponent(*chosenLayer, m_options);
                collection->latestVersion()->snapshot()->isExportable
                    = !chosenLayer->exportFormats.empty();
            } else {
                collection = makeScreen(*chosenLayer, m_options);
                collection->latestVersion()->snapshot()->isExportable = false;
            }
            const std::shared_ptr<Quendle::Snapshot>& snapshot
                = collection->latestVersion()->snapshot();
            // The source file records the document, the page and the board's origin on that page.
            snapshot->sourceFile = std::make_shared<Quendle::SourceFile>(
                Quendle::Identifier(m_defaultSource->document().identifier), sourceFileName,
                Quendle::Identifier(page.identifier), page.name, std::nullopt,
                Quendle::Point { chosenLayer->frame.x, chosenLayer->frame.y },
                shareIdentifier ? std::optional(Quendle::Identifier(*shareIdentifier))
                                : std::nullopt);

            // The artboard's own layers with copies of the page layers that overlap it, moved into
            // its coordinates: those below it first, those above it last.
            const Quendle::Rect frame = modelRect(chosenLayer->frame);
            // The position index is built once per page, and only when the page has a chosen
            // board.
            if (!pageIndex) {
                std::vector<Quendle::Rect> frames;
                frames.reserve(page.layers.size());
                for (const auto& layer : page.layers)
                    frames.push_back(modelRect(layer->frame));
                pageIndex.emplace(frames);
            }
            const std::vector<std::size_t> nearby = pageIndex->candidates(frame);
            // upper_bound needs the candidate indices in ascending order. It splits them into page
            // layers before this board's position, which are drawn below it, and those after it,
            // which are drawn above.
            const auto firstAbove = std::upper_bound(nearby.begin(), nearby.end(), position);
            auto overlapping = [&](auto begin, auto end, auto& into) {
                for (auto i = begin; i != end; ++i) {
                    if (*i == position)
                        continue;
                    const Layer& other = *page.layers[*i];
                    // Slices on the page are not copied. Candidates from the index that do not
                    // truly overlap the board are dropped too.
                    if (other.kind && other.kind->is<LayerKind::Slice>())
                        continue;
                    if (!overlaps(modelRect(other.frame), frame))
                        continue;
                    // Each copy is moved into board coordinates. The page layer itself is left
                    // unchanged.
                    auto copy = std::make_shared<Layer>(other);
                    copy->frame.x -= frame.minX();
                    copy->frame.y -= frame.minY();
                    into.push_back(std::move(copy));
                }
            };
            std::vector<std::shared_ptr<const Layer>> layers;
            overlapping(nearby.begin(), firstAbove, layers);
            layers.insert(layers.end(), properties->layers.begin(), properties->layers.end());
            overlapping(firstAbove, nearby.end(), layers);

            Conversion conversion { { chosenLayer, m_defaultSource.get() }, *m_defaultSource,
                Quendle::Identifier(chosenLayer->identifier), virtualComponents, records, {}, 0,
                0 };
            ConversionLevel top;
            // The top-level clip is the board's own box at the origin, so nothing drawn outside
            // the board survives.
            top.bounds.push_back(
                Quendle::Rect(0, 0, chosenLayer->frame.width, chosenLayer->frame.height));
            ConversionResult converted;
            convert(layers, top, conversion, converted);

            auto flattening = Quendle::Layer::flattenedLayersAndComponentIdentifiersAndNames(
                converted.layers, Quendle::Point {});
            std::vector<Quendle::Rect> bitmapFrames;
            std::vector<const Quendle::Layer*> bitmapLayers;
            for (const auto& layer : flattening.flattenedLayers) {
                // records keeps each model layer's traits from its source layer. Bitmap layers and
                // their absolute frames are collected in step, at the same positions.
                if (records.traits(*layer).hasBitmap) {
                    bitmapFrames.push_back(layer->absoluteFrame());
                    bitmapLayers.push_back(layer.get());
                }
            }
            snapshot->exportsBitmap = !bitmapFrames.empty();

            // Every model layer carries its Sketch layer's identifier as its source identifier.
            auto bitmapFramesWithin = [&](const Quendle::Layer& group) {
                // Matches layers by source identifier, so a bitmap layer counts as inside a group
                // when its identifier occurs among the group's flattened members.
                std::unordered_set<std::string> inside;
                if (const auto* members = group.group())
                    for (const auto& layer : Quendle::Layer::flattenedLayers(
                             members->layers, group.absoluteFrame().origin))
                        inside.insert(layer->sourceIdentifier.rawValue);
                std::vector<Quendle::Rect> frames;
                for (std::size_t i = 0; i < bitmapLayers.size(); ++i)
                    if (inside.contains(bitmapLayers[i]->sourceIdentifier.rawValue))
                        frames.push_back(bitmapFrames[i]);
                return frames;
            };
            for (const auto& layer : flattening.flattenedLayers) {
                const SketchLayerTable::Traits traits = records.traits(*layer);
                // Only exported slices get their bitmap flag set here.
                if (!traits.isExportedSlice)
                    continue;
                std::vector<Quendle::Rect> candidates;
                // A group-only slice looks at bitmaps within its direct parent group. Any other
                // slice looks within its nearest symbol master ancestor, or at every bitmap on the
                // board when it has none.
                if (traits.exportsGroupOnly) {
                    const auto parent = layer->parent.lock();
                    if (parent && parent->group())
                        candidates = bitmapFramesWithin(*parent);
                } else {
                    std::shared_ptr<Quendle::Layer> master;
                    for (auto ancestor = layer->parent.lock(); ancestor;
                         ancestor = ancestor->parent.lock()) {
                        if (records.traits(*ancestor).isSymbolMaster) {
                            master = ancestor;
                            break;
                        }
                    }
                    candidates
                        = master && master->group() ? bitmapFramesWithin(*master) : bitmapFrames;
                }
                const Quendle::Rect own = layer->absoluteFrame();
                // A slice exports a bitmap only when its frame overlaps some candidate bitmap.
                // Frames that merely touch at an edge do not count.
                layer->exportsBitmap = std::any_of(candidates.begin(), candidates.end(),
                    [&](const Quendle::Rect& candidate) { return overlaps(candidate, own); });
            }

            // The converted layers move into the snapshot, so converted.layers is not read after
            // this point.
            snapshot->setLayers(std::move(converted.layers));
            snapshot->links = std::move(converted.links);
            // Component names and identifiers are sorted, so the output does not depend on the
            // order of the set they come from.
            snapshot->componentNames = sortedNames(
                { flattening.componentNames.begin(), flattening.componentNames.end() });
            std::vector<std::string> componentIdentifiers;
            for (const auto& identifier : flattening.componentIdentifiers)
                componentIdentifiers.push_back(identifier.rawValue);
            snapshot->componentIdentifiers.clear();
            for (std::string& identifier : sortedNames(std::move(componentIdentifiers)))
                snapshot->componentIdentifiers.emplace_back(std::move(identifier));
            // Each pair keeps the board's page-coordinate frame, which the position ordering
            // reads.
            pairs.push_back({ collection, frame });
        }
    }

    ExportResult result;
    // Ordering happens once, after all pages, so boards from every page are sorted together.
    result.versionCollections = orderedVersionCollections(pairs, m_sortKind);
    // Virtual components come out in the order they were first met across all boards.
    result.virtualComponents = virtualComponents.components();
    return result;
}

} // namespace Tarnwick
