/*
 * Maps a snapshot cut into square tiles of tileLength document units onto the tiles a visible
 * region needs, and scales snapshot images down for display. make derives the column count and
 * density scale from the tile and snapshot widths, tiles lists the existing tiles overlapping a
 * region in row-major index order, and tileRect places one tile from its image's pixel size.
 * SnapshotImageScaling decides whether a smaller image is needed and builds it either by area
 * averaging with fractional edge weights or by keeping every factor-th pixel. Both scalers read
 * images that are not in a 32-bit format through strips converted on demand.
 */
#include "SnapshotTileGeometry.h"

#include <Quendle/SnapshotTilingInfo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Moxary {

namespace {

bool isPositive(double value)
{
    // NaN and infinities fail isfinite, so they are rejected along with zero and negative values.
    return std::isfinite(value) && value > 0;
}

} // namespace

std::optional<SnapshotTileGeometry> SnapshotTileGeometry::make(
    std::size_t tileCount, double tileWidth, double snapshotWidth)
{
    if (!isPositive(tileWidth) || !isPositive(snapshotWidth))
        return std::nullopt;
    // Example: a 1000-wide snapshot in 256-wide tiles needs ceil(3.90625) = 4 columns; a
    // non-finite or very large ratio is refused before the conversion to an integer.
    const double columns = std::ceil(snapshotWidth / tileWidth);
    if (!std::isfinite(columns) || columns > 1e9)
        return std::nullopt;
    SnapshotTileGeometry geometry;
    geometry.tileCount = tileCount;
    // Tile image pixels per document unit: a tile twice tileLength wide gives 2, so tileRect
    // halves its pixel size.
    geometry.densityScale = tileWidth / tileLength;
    geometry.columnCount = std::max<long long>(1, static_cast<long long>(columns));
    return geometry;
}

bool SnapshotTileGeometry::isUsable(const Quendle::SnapshotTilingInfo& info)
{
    // A ready status alone is not enough: the sizes and a non-empty URL list must all be present,
    // and every size finite and positive.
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
    // Rows round up: 10 tiles in 4 columns make 3 rows, the last holding two tiles.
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
            // The last row can be partial: with 10 tiles in 4 columns, row 2 column 2 would be
            // index 10 and is skipped.
            if (index < static_cast<long long>(tileCount))
                result.push_back({ index, row, column });
        }
    }
    return result;
}

QRectF SnapshotTileGeometry::tileRect(const Tile& tile, const QSizeF& imagePixelSize) const
{
    // The position comes from the grid and the size from the tile image's real pixels divided by
    // densityScale, so a tile smaller than the full tile gets its true extent.
    return QRectF(tileLength * static_cast<double>(tile.column),
        tileLength * static_cast<double>(tile.row), imagePixelSize.width() / densityScale,
        imagePixelSize.height() / densityScale);
}

namespace SnapshotImageScaling {

std::optional<QSize> targetPixelSize(
    const QSizeF& viewSize, double scale, double magnification, int imagePixelWidth)
{
    // The display needs view size × scale × magnification pixels; none is returned when that width
    // is not below the image's own width or the size is under one pixel. Example: a 400×300 view
    // at scale 2 and magnification 0.5 gives 400×300, used only for an image wider than 400
    // pixels.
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
    // Example: the key "abc" with a 400×300 target gives "abc.400.300", so each target size caches
    // under its own key.
    return key + QLatin1Char('.') + QString::number(target.width()) + QLatin1Char('.')
        + QString::number(target.height());
}

bool usesNearestFiltering(double magnification)
{
    // Past 2.5× magnification each image pixel covers several screen pixels, so nearest filtering
    // shows them as sharp blocks.
    return magnification > 2.5;
}

namespace {

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// The rows of an image in a 32-bit format, converting other formats a strip at a time (small
// enough that the conversion stays on this thread).
class ThirtyTwoBitRows
{
public:
    explicit ThirtyTwoBitRows(const QImage& image)
        : m_image(image)
        , m_isDirect(isThirtyTwoBit(image.format()))
    { }

    QImage::Format format() const
    {
        return m_isDirect ? m_image.format() : QImage::Format_ARGB32_Premultiplied;
    }

    const QRgb* row(int y)
    {
        if (m_isDirect)
            return reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        // When y leaves the cached strip, a new strip starting at y is copied and converted,
        // aiming at about 60,000 pixels and between 1 and 64 rows: 1000 pixels wide gives 60 rows,
        // 100 wide gives 64. Reading rows top to bottom converts each strip once.
        if (y < m_stripTop || y >= m_stripTop + m_strip.height()) {
            constexpr int pixelsPerStrip = 60'000;
            const int rows = std::clamp(pixelsPerStrip / std::max(1, m_image.width()), 1, 64);
            m_stripTop = y;
            m_strip = m_image.copy(0, y, m_image.width(), std::min(rows, m_image.height() - y))
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        return reinterpret_cast<const QRgb*>(m_strip.constScanLine(y - m_stripTop));
    }

private:
    // Only a reference is kept, so the image must outlive this reader.
    const QImage& m_image;
    bool m_isDirect;
    QImage m_strip;
    int m_stripTop = 0;
};

// Where one source pixel falls among the output pixels: within one, or across two.
struct Coverage
{
    int first = 0;
    float firstWeight = 0;
    float secondWeight = 0;
};

std::vector<Coverage> coverages(int sourceLength, int targetLength)
{
    std::vector<Coverage> result(static_cast<std::size_t>(sourceLength));
    // Each source pixel spans step output pixels, at most one because callers clamp the target to
    // the source, so it touches at most two outputs. Example, source 3 to target 2: pixel 0 puts
    // 0.667 in output 0; pixel 1 puts 0.333 in each; pixel 2 puts 0.667 in output 1.
    const double step = static_cast<double>(targetLength) / sourceLength;
    for (int index = 0; index < sourceLength; ++index) {
        const double start = index * step;
        const double end = (index + 1) * step;
        auto first = static_cast<int>(start);
        // Guards rounding that could place the start exactly at targetLength.
        first = std::min(first, targetLength - 1);
        Coverage& coverage = result[static_cast<std::size_t>(index)];
        coverage.first = first;
        // The spill goes to a second output pixel only when one exists; at the far edge it is
        // dropped.
        if (end > first + 1 && first + 1 < targetLength) {
            coverage.firstWeight = static_cast<float>(first + 1 - start);
            coverage.secondWeight = static_cast<float>(end - (first + 1));
        } else {
            coverage.firstWeight = static_cast<float>(std::min(end, double(first + 1)) - start);
        }
    }
    return result;
}

} // namespace

QImage areaAveraged(const QImage& image, const QSize& target)
{
    if (image.isNull() || target.isEmpty())
        return {};
    const int width = image.width();
    const int height = image.height();
    // Never upscales: clamping the target to the source size also keeps every step in coverages at
    // most one.
    const int targetWidth = std::min(target.width(), width);
    const int targetHeight = std::min(target.height(), height);
    ThirtyTwoBitRows rows(image);
    // Straight alpha is premultiplied while accumulating; an RGB32 source keeps an opaque RGB32
    // result.
    const bool straightAlpha = rows.format() == QImage::Format_ARGB32;
    const bool opaque = rows.format() == QImage::Format_RGB32;
    QImage result(targetWidth, targetHeight,
        opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    const auto columns = coverages(width, targetWidth);
    const auto lines = coverages(height, targetHeight);

    // Weights are in output pixels, so the weights of one output pixel add up to one.
    const auto stride = static_cast<std::size_t>(targetWidth) * 4;
    std::vector<float> line(stride);
    // Each source row adds into the current output row with its first weight and into the next
    // with its second; when a source row starts past currentRow, finished rows are flushed and the
    // two buffers roll forward.
    std::vector<float> current(stride, 0.f);
    std::vector<float> next(stride, 0.f);
    int currentRow = 0;
    auto flush = [&](int row) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int x = 0; x < targetWidth; ++x) {
            const float* value = &current[static_cast<std::size_t>(x) * 4];
            const auto channel
                = [](float v) { return std::clamp(static_cast<int>(v + 0.5f), 0, 255); };
            const int alpha = opaque ? 255 : channel(value[3]);
            // Colour channels are capped at alpha so the premultiplied result stays valid after
            // rounding.
            out[x] = qRgba(std::min(channel(value[0]), alpha), std::min(channel(value[1]), alpha),
                std::min(channel(value[2]), alpha), alpha);
        }
    };
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0.f);
        const QRgb* source = rows.row(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            float red = static_cast<float>(qRed(pixel));
            float green = static_cast<float>(qGreen(pixel));
            float blue = static_cast<float>(qBlue(pixel));
            const float alpha = static_cast<float>(qAlpha(pixel));
            // Premultiplying keeps the colour of transparent pixels from bleeding into their
            // averaged neighbours.
            if (straightAlpha) {
                red = red * alpha / 255.f;
                green = green * alpha / 255.f;
                blue = blue * alpha / 255.f;
            }
            const Coverage& coverage = columns[static_cast<std::size_t>(x)];
            float* first = &line[static_cast<std::size_t>(coverage.first) * 4];
            first[0] += red * coverage.firstWeight;
            first[1] += green * coverage.firstWeight;
            first[2] += blue * coverage.firstWeight;
            first[3] += alpha * coverage.firstWeight;
            if (coverage.secondWeight > 0) {
                float* second = first + 4;
                second[0] += red * coverage.secondWeight;
                second[1] += green * coverage.secondWeight;
                second[2] += blue * coverage.secondWeight;
                second[3] += alpha * coverage.secondWeight;
            }
        }
        const Coverage& coverage = lines[static_cast<std::size_t>(y)];
        while (currentRow < coverage.first) {
            flush(currentRow++);
            std::swap(current, next);
            std::fill(next.begin(), next.end(), 0.f);
        }
        for (std::size_t index = 0; index < stride; ++index) {
            current[index] += line[index] * coverage.firstWeight;
            next[index] += line[index] * coverage.secondWeight;
        }
    }
    // Flushes the output rows still pending after the last source row.
    while (currentRow < targetHeight) {
        flush(currentRow++);
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0.f);
    }
    return result;
}

QImage sampled(const QImage& image, int factor)
{
    if (image.isNull() || factor < 1)
        return {};
    // Keeps every factor-th pixel from the top-left, with no averaging, and at least 1×1. Example:
    // factor 3 on a 10×7 image gives 3×2, taken from source rows 0 and 3 and columns 0, 3 and 6.
    const int width = std::max(1, image.width() / factor);
    const int height = std::max(1, image.height() / factor);
    ThirtyTwoBitRows rows(image);
    // The result takes the reader's format: the source's own 32-bit format, or premultiplied ARGB
    // for converted strips.
    QImage result(width, height, rows.format());
    if (result.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const QRgb* source = rows.row(y * factor);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = source[static_cast<std::size_t>(x) * factor];
    }
    return result;
}

} // namespace SnapshotImageScaling

} // namespace Moxary
