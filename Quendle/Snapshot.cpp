/*
 * Builds, codes and maintains a version's snapshot. make and decode both create the object inside
 * a shared_ptr, fill its fields, then run the four wire steps. Those steps call shared_from_this,
 * so they work only once a shared_ptr owns the snapshot. Each setter and each modify template in
 * the header re-runs the matching wire step, so replaced children point back at this snapshot.
 * wireLayers also rebuilds the flattened and group lists from the top-level layers.
 */
#include "Snapshot.h"

#include "Asset.h"
#include "Color.h"
#include "Decoder.h"
#include "DensityScale.h"
#include "Encoder.h"
#include "Grid.h"
#include "Layer.h"
#include "Link.h"
#include "SnapshotTilingInfo.h"
#include "SourceFile.h"
#include "URLCoding.h"
#include "Variable.h"
#include "Version.h"

namespace Quendle {

// Token is a private type that outside code cannot name; make and decode use it to create
// snapshots inside a shared_ptr, which the wire steps need.
Snapshot::Snapshot(Token)
{ }

Snapshot::~Snapshot() = default;

std::shared_ptr<Snapshot> Snapshot::make(Identifier identifier, Size size,
    std::optional<std::string> url, std::optional<double> densityScale,
    std::optional<Source> source, std::vector<Identifier> componentIdentifiers,
    std::vector<std::string> componentNames, std::shared_ptr<Color> backgroundColor,
    std::shared_ptr<Grid> grid, std::optional<std::vector<std::shared_ptr<Asset>>> assets,
    std::optional<std::vector<std::shared_ptr<Layer>>> layers,
    std::optional<std::vector<std::shared_ptr<Link>>> links, std::shared_ptr<SourceFile> sourceFile,
    std::shared_ptr<TilingInfo> tilingInfo,
    std::optional<std::vector<std::shared_ptr<Variable>>> variables)
{
    // Created through make_shared before any wiring, because shared_from_this would fail on an
    // object no shared_ptr owns yet.
    auto snapshot = std::make_shared<Snapshot>(Token {});
    snapshot->identifier = std::move(identifier);
    snapshot->size = size;
    snapshot->url = std::move(url);
    snapshot->densityScale = densityScale;
    snapshot->source = source;
    snapshot->componentIdentifiers = std::move(componentIdentifiers);
    snapshot->componentNames = std::move(componentNames);
    snapshot->backgroundColor = std::move(backgroundColor);
    snapshot->m_grid = std::move(grid);
    snapshot->m_assets = std::move(assets);
    snapshot->m_layers = std::move(layers);
    snapshot->links = std::move(links);
    snapshot->sourceFile = std::move(sourceFile);
    snapshot->tilingInfo = std::move(tilingInfo);
    snapshot->m_variables = std::move(variables);
    // Wiring runs only after every field is stored, so each child sees a fully filled snapshot.
    snapshot->wireGrid();
    snapshot->wireAssets();
    snapshot->wireLayers();
    snapshot->wireVariables();
    return snapshot;
}

std::shared_ptr<Snapshot> Snapshot::decode(const Decoder& decoder)
{
    auto snapshot = std::make_shared<Snapshot>(Token {});
    // For an import source the ternary never evaluates the "_id" branch, so a missing or odd "_id"
    // cannot fail the import.
    snapshot->identifier
        = decoder.isFromImportSource() ? Identifier::local() : decoder.decode<Identifier>("_id");
    // Width and height are both required; there is no default size.
    snapshot->size = Size { decoder.decode<double>("width"), decoder.decode<double>("height") };
    snapshot->url = decodeURLIfPresent(decoder, "url");
    snapshot->densityScale = decodeDensityScale(decoder);
    snapshot->source = decoder.decodeLenient<Source>("source");
    snapshot->componentIdentifiers
        = decoder.decodeIfPresent<std::vector<Identifier>>("componentIds", {});
    snapshot->componentNames
        = decoder.decodeIfPresent<std::vector<std::string>>("componentNames", {});
    snapshot->backgroundColor
        = decoder.decodeIfPresent<std::shared_ptr<Color>>("backgroundColor").value_or(nullptr);
    snapshot->m_grid = decoder.decodeIfPresent<std::shared_ptr<Grid>>("grid").value_or(nullptr);
    // Assets, layers, links and variables stay optional, so a missing key stays distinct from an
    // empty list; missing layers also leave both derived lists absent.
    snapshot->m_assets = decoder.decodeIfPresent<std::vector<std::shared_ptr<Asset>>>("assets");
    snapshot->m_layers = decoder.decodeIfPresent<std::vector<std::shared_ptr<Layer>>>("layers");
    snapshot->links = decoder.decodeIfPresent<std::vector<std::shared_ptr<Link>>>("links");
    // Read from "path" but never written back by encode.
    snapshot->imagePath = decoder.decodeIfPresent<std::string>("path");
    snapshot->sourceFile
        = decoder.decodeIfPresent<std::shared_ptr<SourceFile>>("sourceFile").value_or(nullptr);
    snapshot->tilingInfo
        = decoder.decodeIfPresent<std::shared_ptr<TilingInfo>>("tileInfo").value_or(nullptr);
    snapshot->m_variables
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<Variable>>>("variables");
    snapshot->wireGrid();
    snapshot->wireAssets();
    snapshot->wireLayers();
    snapshot->wireVariables();
    return snapshot;
}

// Only the stored fields are written. The flattened and group lists are rebuilt from "layers" on
// decode, and the import flags and version link are left out.
void Snapshot::encode(Encoder& encoder) const
{
    encoder.encode("width", size.width);
    encoder.encode("height", size.height);
    encoder.encode("url", url);
    encoder.encode("densityScale", densityScale);
    encoder.encode("source", source);
    encoder.encode("componentIds", componentIdentifiers);
    encoder.encode("componentNames", componentNames);
    encoder.encode("backgroundColor", backgroundColor);
    encoder.encode("grid", m_grid);
    encoder.encode("assets", m_assets);
    encoder.encode("layers", m_layers);
    encoder.encode("links", links);
    encoder.encode("sourceFile", sourceFile);
    encoder.encode("tileInfo", tilingInfo);
    encoder.encode("variables", m_variables);
}

// Each setter stores first and wires second; a null grid or an absent list has nothing to wire.
void Snapshot::setGrid(std::shared_ptr<Grid> grid)
{
    m_grid = std::move(grid);
    wireGrid();
}

void Snapshot::setAssets(std::optional<std::vector<std::shared_ptr<Asset>>> assets)
{
    m_assets = std::move(assets);
    wireAssets();
}

void Snapshot::setVariables(std::optional<std::vector<std::shared_ptr<Variable>>> variables)
{
    m_variables = std::move(variables);
    wireVariables();
}

void Snapshot::setLayers(std::optional<std::vector<std::shared_ptr<Layer>>> layers)
{
    m_layers = std::move(layers);
    wireLayers();
}

// The grid gets the snapshot's shared pointer as its owner.
void Snapshot::wireGrid()
{
    if (m_grid)
        m_grid->setSnapshot(shared_from_this());
}

// An absent list is a no-op. Otherwise every asset receives the same pointer taken once before the
// loop.
void Snapshot::wireAssets()
{
    if (!m_assets)
        return;
    const auto self = shared_from_this();
    for (const auto& asset : *m_assets)
        asset->setSnapshot(self);
}

void Snapshot::wireVariables()
{
    if (!m_variables)
        return;
    const auto self = shared_from_this();
    for (const auto& variable : *m_variables)
        variable->setSnapshot(self);
}

// Unlike the other wire steps, this one also clears state. Setting layers to nullopt after a tree
// was present resets both derived lists, so they never outlive the layers they came from.
void Snapshot::wireLayers()
{
    if (!m_layers) {
        m_flattenedLayers.reset();
        m_groupLayers.reset();
        return;
    }
    const auto self = shared_from_this();
    for (const auto& layer : *m_layers)
        layer->setSnapshot(self);
    // Both lists live as long as the snapshot: they give back the room they grew into.
    m_flattenedLayers = Layer::flattenedLayers(*m_layers, Point { 0, 0 });
    m_flattenedLayers->shrink_to_fit();
    // Built from the same top-level layers, right after the flattened list, so the two lists
    // always reflect the same tree.
    m_groupLayers = Layer::groupLayers(*m_layers);
    m_groupLayers->shrink_to_fit();
}

} // namespace Quendle
