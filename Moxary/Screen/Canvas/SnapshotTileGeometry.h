#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace Quendle {
class SnapshotTilingInfo;
}

namespace Moxary {

// How a tiled snapshot lies in the image view: every tile covers 2000 × 2000 view points, tile
// images carry densityScale pixels per point, and tiles are numbered row by row.
struct SnapshotTileGeometry
{
    static constexpr double tileLength = 2000;

    std::size_t tileCount = 0;
    double densityScale = 1;
    long long columnCount = 0;

    // The geometry of tiles of the given pixel width cutting a snapshot of the given pixel width;
    // none for sizes that are not positive numbers.
    static std::optional<SnapshotTileGeometry> make(
        std::size_t tileCount, double tileWidth, double snapshotWidth);
    // Ready tiles: status ready with a positive tile size, a positive snapshot size and URLs.
    static bool isUsable(const Quendle::SnapshotTilingInfo& info);

    struct Tile
    {
        long long index;
        long long row;
        long long column;
    };
    // The tiles that a region of the view needs, row by row; only existing tiles.
    std::vector<Tile> tiles(const QRectF& region) const;
    // Where a tile's image goes: its top-left corner, its pixel size over the density.
    QRectF tileRect(const Tile& tile, const QSizeF& imagePixelSize) const;
};

// The downscaled copy of a single snapshot image: the pixel size the view shows it at, and the
// cache key of that copy.
namespace SnapshotImageScaling {

// None when the view shows the image at (or above) its own resolution.
std::optional<QSize> targetPixelSize(
    const QSizeF& viewSize, double scale, double magnification, int imagePixelWidth);
QString cacheKey(const QString& key, const QSize& target);
// Nearest-neighbour filtering above 2.5×, where smoothing blurs the design's pixels.
bool usesNearestFiltering(double magnification);

// A smaller copy (never larger than the image), each pixel the average of the area it covers,
// made on the calling thread alone: copies are made in the background, and Qt's smooth scaling
// would spread them over the painting threads that the GUI thread waits for while it paints.
// Straight alpha is premultiplied; formats other than 32-bit ones are converted a strip at a time.
QImage areaAveraged(const QImage& image, const QSize& target);
// Every factor-th pixel of every factor-th row, on the calling thread alone: a quick stand-in.
QImage sampled(const QImage& image, int factor);

} // namespace SnapshotImageScaling

} // namespace Moxary
