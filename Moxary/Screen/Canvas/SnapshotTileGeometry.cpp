#include "SnapshotTileGeometry.h"

#include <Quendle/SnapshotTilingInfo.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

bool isPositive(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

std::optional<SnapshotTileGeometry> SnapshotTileGeometry::make(
    std::size_t tileCount, double tileWidth, double snapshotWidth)
{
    if (!isPositive(tileWidth) || !isPositive(snapshotWidth))
        return std::nullopt;
    const double columns = std::ceil(snapshotWidth / tileWidth);
    if (!std::isfinite(columns) || columns > 1e9)
        return std::nullopt;
    SnapshotTileGeometry geometry;
    geometry.tileCount = tileCount;
    geometry.densityScale = tileWidth / tileLength;
    geometry.columnCount = std::max<long long>(1, static_cast<long long>(columns));
    return geometry;
}

bool SnapshotTileGeometry::isUsable(const Quendle::SnapshotTilingInfo& info)
{
    return info.status == Quendle::SnapshotTilingInfo::Status::ready && info.size
        && info.snapshotSize && info.urls && !info.urls->empty() && isPositive(info.size->width)
        && isPositive(info.size->height) && isPositive(info.snapshotSize->width)
        && isPositive(info.snapshotSize->height);
}

std::vector<SnapshotTileGeometry::Tile> SnapshotTileGeometry::tiles(const QRectF& region) const
{
    std::vector<Tile> result;
    if (tileCount == 0 || columnCount <= 0)
        return result;
    const QRectF r = region.normalized();
    if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top())
        || !std::isfinite(r.bottom()))
        return result;
    const long long rowCount = (static_cast<long long>(tileCount) + columnCount - 1) / columnCount;
    // Only tiles that exist are visited, however large the region.
    const long long firstColumn
        = std::max<long long>(0, static_cast<long long>(std::max(0.0, r.left()) / tileLength));
    const long long lastColumn = std::min<long long>(
        columnCount - 1, static_cast<long long>(std::max(0.0, r.right()) / tileLength));
    const long long firstRow
        = std::max<long long>(0, static_cast<long long>(std::max(0.0, r.top()) / tileLength));
    const long long lastRow = std::min<long long>(
        rowCount - 1, static_cast<long long>(std::max(0.0, r.bottom()) / tileLength));
    for (long long row = firstRow; row <= lastRow; ++row) {
        for (long long column = firstColumn; column <= lastColumn; ++column) {
            const long long index = row * columnCount + column;
            if (index < static_cast<long long>(tileCount))
                result.push_back({ index, row, column });
        }
    }
    return result;
}

QRectF SnapshotTileGeometry::tileRect(const Tile& tile, const QSizeF& imagePixelSize) const
{
    return QRectF(tileLength * static_cast<double>(tile.column),
        tileLength * static_cast<double>(tile.row), imagePixelSize.width() / densityScale,
        imagePixelSize.height() / densityScale);
}

namespace SnapshotImageScaling {

std::optional<QSize> targetPixelSize(
    const QSizeF& viewSize, double scale, double magnification, int imagePixelWidth)
{
    const double factor = scale * magnification;
    const double width = viewSize.width() * factor;
    const double height = viewSize.height() * factor;
    if (!std::isfinite(width) || !std::isfinite(height) || width >= imagePixelWidth)
        return std::nullopt;
    if (width < 1 || height < 1)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QString cacheKey(const QString& key, const QSize& target)
{
    return key + QLatin1Char('.') + QString::number(target.width()) + QLatin1Char('.')
        + QString::number(target.height());
}

bool usesNearestFiltering(double magnification)
{
    return magnification > 2.5;
}

} // namespace SnapshotImageScaling

} // namespace Moxary
