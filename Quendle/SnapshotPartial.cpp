/*
 * Turns a decoded record into a SnapshotPartial, and either key may be missing.
 */
#include "SnapshotPartial.h"

#include "Decoder.h"
#include "SnapshotTilingInfo.h"

namespace Quendle {

SnapshotPartial SnapshotPartial::decode(const Decoder& decoder)
{
    SnapshotPartial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    // A missing "tileInfo" gives a null pointer, not an empty tiling.
    partial.tilingInfo = decoder.decodeIfPresent<std::shared_ptr<SnapshotTilingInfo>>("tileInfo")
                             .value_or(nullptr);
    return partial;
}

} // namespace Quendle
