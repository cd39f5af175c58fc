#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>
#include <Quendle/SnapshotPartial.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Asset;
class Color;
class Decoder;
class Encoder;
class Grid;
class Layer;
class Link;
class SnapshotTilingInfo;
class SourceFile;
class Variable;
class Version;

// The rendered design of one version: its size and density, the image, the layer tree with its
// assets, links, grid and variables, and the file it was imported from. The snapshot owns its
// grid, assets, variables and layers and keeps them pointing back to it; whenever its top-level
// layers are set it also lists every layer of the tree (with absolute frames) and every group.
class Snapshot : public std::enable_shared_from_this<Snapshot>
{
    struct Token
    {
    };

public:
    // The design tool the design came from.
    enum class Source {
        bitmap,
        sketch,
        photoshop,
        figma,
        xd,
    };

    using TilingInfo = SnapshotTilingInfo;
    using Partial = SnapshotPartial;

    // The designated initialiser: stores everything, then wires the children and builds the
    // derived layer lists.
    static std::shared_ptr<Snapshot> make(Identifier identifier, Size size,
        std::optional<std::string> url, std::optional<double> densityScale,
        std::optional<Source> source, std::vector<Identifier> componentIdentifiers,
        std::vector<std::string> componentNames, std::shared_ptr<Color> backgroundColor,
        std::shared_ptr<Grid> grid, std::optional<std::vector<std::shared_ptr<Asset>>> assets,
        std::optional<std::vector<std::shared_ptr<Layer>>> layers,
        std::optional<std::vector<std::shared_ptr<Link>>> links,
        std::shared_ptr<SourceFile> sourceFile, std::shared_ptr<TilingInfo> tilingInfo,
        std::optional<std::vector<std::shared_ptr<Variable>>> variables);

    // Density and source problems never fail a snapshot; imported snapshots get a local
    // identifier.
    static std::shared_ptr<Snapshot> decode(const Decoder& decoder);
    // Never writes "_id", "path" or "density".
    void encode(Encoder& encoder) const;

    explicit Snapshot(Token);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // --- Children that point back to the snapshot ---
    const std::shared_ptr<Grid>& grid() const { return m_grid; }
    void setGrid(std::shared_ptr<Grid> grid);

    const std::optional<std::vector<std::shared_ptr<Asset>>>& assets() const { return m_assets; }
    void setAssets(std::optional<std::vector<std::shared_ptr<Asset>>> assets);
    template <class F> void modifyAssets(F&& change)
    {
        change(m_assets);
        wireAssets();
    }

    const std::optional<std::vector<std::shared_ptr<Variable>>>& variables() const
    {
        return m_variables;
    }
    void setVariables(std::optional<std::vector<std::shared_ptr<Variable>>> variables);
    template <class F> void modifyVariables(F&& change)
    {
        change(m_variables);
        wireVariables();
    }

    // Assigning the top-level layers (also in place) spreads the snapshot through the whole tree
    // and rebuilds both derived lists. Changes deeper in the tree rebuild nothing.
    const std::optional<std::vector<std::shared_ptr<Layer>>>& layers() const { return m_layers; }
    void setLayers(std::optional<std::vector<std::shared_ptr<Layer>>> layers);
    template <class F> void modifyLayers(F&& change)
    {
        change(m_layers);
        wireLayers();
    }

    // Every layer in flattening order, and every group after its nested groups; absent exactly
    // when the layers are.
    const std::optional<std::vector<std::shared_ptr<Layer>>>& flattenedLayers() const
    {
        return m_flattenedLayers;
    }
    const std::optional<std::vector<std::shared_ptr<Layer>>>& groupLayers() const
    {
        return m_groupLayers;
    }

    // The owning version; set by that version.
    std::shared_ptr<Version> version() const { return m_version.lock(); }
    void setVersion(const std::shared_ptr<Version>& version) { m_version = version; }

    // --- Plain properties: assigning them has no further effect ---
    Identifier identifier;
    Size size;
    std::optional<std::string> url;
    std::optional<double> densityScale;
    std::optional<Source> source;
    std::vector<Identifier> componentIdentifiers; // "componentIds"
    std::vector<std::string> componentNames;
    std::shared_ptr<Color> backgroundColor;
    std::optional<std::string> imagePath; // "path"
    std::optional<std::vector<std::shared_ptr<Link>>> links;
    std::shared_ptr<SourceFile> sourceFile;
    std::shared_ptr<TilingInfo> tilingInfo; // "tileInfo"
    // Working flags of a design import; never coded.
    bool isExportable = false;
    bool exportsBitmap = false;

private:
    void wireGrid();
    void wireAssets();
    void wireLayers();
    void wireVariables();

    std::shared_ptr<Grid> m_grid;
    std::optional<std::vector<std::shared_ptr<Asset>>> m_assets;
    std::optional<std::vector<std::shared_ptr<Layer>>> m_layers;
    std::optional<std::vector<std::shared_ptr<Variable>>> m_variables;
    std::optional<std::vector<std::shared_ptr<Layer>>> m_flattenedLayers;
    std::optional<std::vector<std::shared_ptr<Layer>>> m_groupLayers;
    std::weak_ptr<Version> m_version;
};

template <> struct EnumText<Snapshot::Source>
{
    static constexpr std::string_view name = "Snapshot.Source";
    static constexpr std::pair<Snapshot::Source, std::string_view> cases[] = {
        { Snapshot::Source::bitmap, "bitmap" },
        { Snapshot::Source::sketch, "sketch" },
        { Snapshot::Source::photoshop, "psd" },
        { Snapshot::Source::figma, "figma" },
        { Snapshot::Source::xd, "xd" },
    };
};

} // namespace Quendle
