/*
 * Reads and writes the tiling record of a snapshot and works out the grid layout from it. decode
 * fills each field on its own, so any subset of them may be missing, and encode writes a size only
 * when it is present. tilesPerRow is the single layout calculation. tilePosition and isReady both
 * build on it, so a record with no usable width yields no tile positions and is never ready.
 */
#include "SnapshotTilingInfo.h"

#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

#include <cmath>
#include <limits>

namespace Quendle {

namespace {

// Reads a width and, only when the width is there, its height; either missing gives no size.
std::optional<Size> decodeSize(
    const Decoder& decoder, std::string_view widthKey, std::string_view heightKey)
{
    const auto width = decoder.decodeIfPresent<double>(widthKey);
    if (!width)
        return std::nullopt;
    const auto height = decoder.decodeIfPresent<double>(heightKey);
    if (!height)
        return std::nullopt;
    return Size { *width, *height };
}

// More tiles in one row than this can only come from a damaged record.
constexpr double maximumTilesPerRow = std::numeric_limits<std::int32_t>::max();

} // namespace

std::shared_ptr<SnapshotTilingInfo> SnapshotTilingInfo::decode(const Decoder& decoder)
{
    auto info = std::make_shared<SnapshotTilingInfo>();
    info->status = decoder.decodeLenient<Status>("status");
    info->snapshotSize = decodeSize(decoder, "snapshotWidth", "snapshotHeight");
    info->size = decodeSize(decoder, "width", "height");
    // urls stays nullopt when the key is absent but becomes an empty vector when the array is
    // empty. isReady counts only the first case as missing.
    if (const auto urls = decoder.nestedIfPresent("urls")) {
        UnkeyedDecoder elements = urls->unkeyed();
        std::vector<std::string> values;
        values.reserve(elements.count());
        while (!elements.isAtEnd()) {
            const Decoder element = elements.next();
            values.push_back(decodeURL(element));
        }
        info->urls = std::move(values);
    }
    return info;
}

void SnapshotTilingInfo::encode(Encoder& encoder) const
{
    encoder.encode("status", status);
    // Width and height are written as a pair, matching decodeSize, which needs both of them to
    // give a size back.
    if (snapshotSize) {
        encoder.encode("snapshotWidth", snapshotSize->width);
        encoder.encode("snapshotHeight", snapshotSize->height);
    }
    if (size) {
        encoder.encode("width", size->width);
        encoder.encode("height", size->height);
    }
    encoder.encode("urls", urls);
}

std::int64_t SnapshotTilingInfo::tilesPerRow() const
{
    if (!snapshotSize || !size)
        return 0;
    // Written so that NaN fails the test too.
    if (!(size->width > 0) || !(snapshotSize->width > 0))
        return 0;
    // Example: a 1000-wide snapshot with 256-wide tiles gives ceil(3.90625) = 4 columns, and the
    // last column is only partly filled.
    const double tiles = std::ceil(snapshotSize->width / size->width);
    // The negated test also catches an infinite quotient from a very small tile width (1e308 /
    // 1e-10). It keeps the cast below within the range of int64.
    if (!(tiles <= maximumTilesPerRow))
        return 0;
    return static_cast<std::int64_t>(tiles);
}

std::optional<SnapshotTilingInfo::TilePosition> SnapshotTilingInfo::tilePosition(
    std::size_t index) const
{
    const std::int64_t columns = tilesPerRow();
    // Zero columns means there is no layout, so no index maps to a position.
    if (columns <= 0)
        return std::nullopt;
    const auto tile = static_cast<std::int64_t>(index);
    // Example: with 4 columns, index 9 gives row 9 / 4 = 2 and column 9 % 4 = 1.
    return TilePosition { tile / columns, tile % columns };
}

bool SnapshotTilingInfo::isReady() const
{
    // urls counts as present even when it holds an empty vector. The size checks come before
    // tilesPerRow, which checks them again.
    return status == Status::ready && snapshotSize && size && urls && tilesPerRow() > 0;
}

} // namespace Quendle
