#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>

namespace Quendle {

class Decoder;
class SnapshotTilingInfo;

// What the push channel announces when the tiles of a snapshot are done: the snapshot's identifier
// and its new tiling. Decode-only; the application applies it to the loaded snapshot. Reached as
// Snapshot::Partial.
struct SnapshotPartial
{
    std::optional<Identifier> identifier; // "_id"
    std::shared_ptr<SnapshotTilingInfo> tilingInfo; // "tileInfo"

    static SnapshotPartial decode(const Decoder& decoder);
};

} // namespace Quendle
