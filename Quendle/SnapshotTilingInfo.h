#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Geometry.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;

// The service renders a large snapshot a second time as a grid of tiles once the version has been
// uploaded; this record carries the state and layout of that tiling. Reached as
// Snapshot::TilingInfo.
class SnapshotTilingInfo
{
public:
    enum class Status {
        processing,
        ready,
        error,
    };

    // Where one tile lies, counting rows from the top and columns from the left, both from 0.
    struct TilePosition
    {
        std::int64_t row = 0;
        std::int64_t column = 0;

        bool operator==(const TilePosition&) const = default;
    };

    // A status the service adds later is read as no status rather than failing the snapshot.
    static std::shared_ptr<SnapshotTilingInfo> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Tiles in one row: the rendered width over the tile width, rounded up. Zero when either size
    // is missing or the tile width is not a positive number, so a damaged record gives no tiles
    // instead of an endless or undefined layout.
    std::int64_t tilesPerRow() const;
    // The position of the tile at `index` in `urls`, or nullopt when there are no tiles.
    std::optional<TilePosition> tilePosition(std::size_t index) const;
    // The tiles are ready to be drawn instead of the single image: status ready, both sizes, the
    // addresses and a usable layout are all there.
    bool isReady() const;

    std::optional<Status> status;
    std::optional<Size> snapshotSize; // "snapshotWidth", "snapshotHeight"
    std::optional<Size> size; // one tile: "width", "height"
    std::optional<std::vector<std::string>> urls; // row by row from the top, left to right
};

template <> struct EnumText<SnapshotTilingInfo::Status>
{
    static constexpr std::string_view name = "Snapshot.TilingInfo.Status";
    static constexpr std::pair<SnapshotTilingInfo::Status, std::string_view> cases[] = {
        { SnapshotTilingInfo::Status::processing, "processing" },
        { SnapshotTilingInfo::Status::ready, "ready" },
        { SnapshotTilingInfo::Status::error, "error" },
    };
};

} // namespace Quendle
