#include "SnapshotImageLayer.h"

#include "SnapshotTileSource.h"

#include <Moxary/Foundation/Background.h>

#include <QCache>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// A cached copy. A large one leaves the cache (evicted, replaced or cleared) on a worker thread,
// unless it is still shown somewhere; without an application there is no GUI thread to spare.
struct CachedCopy
{
    QImage image;

    ~CachedCopy()
    {
        if (image.sizeInBytes() >= SnapshotImageLayer::releaseInBackgroundBytes
            && QCoreApplication::instance())
            runInBackground([released = std::move(image)] { }, nullptr, [] { });
    }
};

// Downscaled copies of every image view, bounded by their bytes.
struct DownscaledCache
{
    QMutex mutex;
    QCache<QString, CachedCopy> images { 256 * 1024 * 1024 };
};

DownscaledCache& downscaledCache()
{
    static DownscaledCache cache;
    return cache;
}

std::optional<QImage> cachedCopy(const QString& key)
{
    auto& cache = downscaledCache();
    QMutexLocker locker(&cache.mutex);
    if (const CachedCopy* copy = cache.images.object(key))
        return copy->image;
    return std::nullopt;
}

void storeCopy(const QString& key, const QImage& image)
{
    auto& cache = downscaledCache();
    QMutexLocker locker(&cache.mutex);
    cache.images.insert(key, new CachedCopy { image },
        static_cast<qsizetype>(std::max<qint64>(1, image.sizeInBytes())));
}

} // namespace

SnapshotImageLayer::SnapshotImageLayer(QObject* parent)
    : CanvasLayer(parent)
{
    setObjectName(QStringLiteral("snapshotImageLayer"));
    m_downscaleTimer.setSingleShot(true);
    m_downscaleTimer.setInterval(downscaleDelay);
    connect(&m_downscaleTimer, &QTimer::timeout, this, [this] {
        if (!m_pendingTarget || m_image.isNull())
            return;
        const QSize target = *m_pendingTarget;
        m_pendingTarget.reset();
        m_copiesInFlight.push_back(target);
        ++m_copyRequests;
        const QString copyKey = SnapshotImageScaling::cacheKey(m_key, target);
        const QImage image = m_image;
        const quint64 generation = m_generation;
        runInBackground(
            [image, target] { return SnapshotImageScaling::areaAveraged(image, target); }, this,
            [this, copyKey, target, generation](QImage copy) {
                storeCopy(copyKey, copy);
                if (generation != m_generation)
                    return;
                std::erase(m_copiesInFlight, target);
                // A few recent sizes are enough to find a near one.
                std::erase(m_copySizes, target);
                m_copySizes.push_back(target);
                if (m_copySizes.size() > 8)
                    m_copySizes.erase(m_copySizes.begin());
                invalidateStatic();
            });
    });
}

SnapshotImageLayer::~SnapshotImageLayer() = default;

void SnapshotImageLayer::clearSharedCache()
{
    auto& cache = downscaledCache();
    QMutexLocker locker(&cache.mutex);
    cache.images.clear();
}

void SnapshotImageLayer::setImageRect(const QRectF& rect)
{
    m_imageRect = rect;
    invalidateStatic();
}

void SnapshotImageLayer::setImage(const QImage& image, const QString& key)
{
    ++m_generation;
    m_tiles.reset();
    m_image = image;
    m_key = key;
    m_displayedImage = QImage();
    m_preview = QImage();
    m_pendingTarget.reset();
    m_copySizes.clear();
    m_copiesInFlight.clear();
    m_copyRequests = 0;
    m_downscaleTimer.stop();
    // A large image gets a small stand-in at once, off the GUI thread: until the copy for a
    // size arrives, drawing from it costs what shows, not what the full image holds.
    if (static_cast<qint64>(image.width()) * image.height() > previewThreshold) {
        const quint64 generation = m_generation;
        runInBackground([image] { return SnapshotImageScaling::sampled(image, 4); }, this,
            [this, generation](QImage preview) {
                if (generation != m_generation)
                    return;
                m_preview = std::move(preview);
                invalidateStatic();
            });
    }
    invalidateStatic();
}

void SnapshotImageLayer::setTiles(std::vector<QString> urls, const QSizeF& tileSize,
    const QSizeF& snapshotSize, SnapshotTileSource* source)
{
    ++m_generation;
    m_image = QImage();
    m_displayedImage = QImage();
    m_pendingTarget.reset();
    m_copiesInFlight.clear();
    m_downscaleTimer.stop();
    // Downloads in flight finish into the shared cache; their records go when they complete.
    m_failures.clear();
    m_tileURLs = std::move(urls);
    m_tileSource = source;
    m_tiles = tileSize.height() > 0
        ? SnapshotTileGeometry::make(m_tileURLs.size(), tileSize.width(), snapshotSize.width())
        : std::nullopt;
    invalidateStatic();
}

void SnapshotImageLayer::scheduleDownscale(const QSize& target)
{
    if ((m_pendingTarget == target && m_downscaleTimer.isActive())
        || std::ranges::find(m_copiesInFlight, target) != m_copiesInFlight.end())
        return;
    m_pendingTarget = target;
    m_downscaleTimer.start();
}

void SnapshotImageLayer::paintStatic(QPainter& painter, const CanvasPaintContext& context)
{
    if (m_imageRect.isEmpty())
        return;
    painter.fillRect(m_imageRect, Qt::white);
    if (m_tiles)
        paintTiles(painter, context);
    else if (!m_image.isNull())
        paintSingle(painter, context);
}

std::optional<QImage> SnapshotImageLayer::nearestCopy(const QSize& target) const
{
    // The smallest copy at least as large as the target, else the largest smaller one.
    std::optional<QImage> best;
    for (const QSize& size : m_copySizes) {
        auto copy = cachedCopy(SnapshotImageScaling::cacheKey(m_key, size));
        if (!copy)
            continue;
        const bool covers = copy->width() >= target.width();
        const bool bestCovers = best && best->width() >= target.width();
        if (!best || (covers && (!bestCovers || copy->width() < best->width()))
            || (!covers && !bestCovers && copy->width() > best->width()))
            best = std::move(copy);
    }
    return best;
}

void SnapshotImageLayer::paintSingle(QPainter& painter, const CanvasPaintContext& context)
{
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const auto target = SnapshotImageScaling::targetPixelSize(
        m_imageRect.size(), scale, context.magnification, m_image.width());
    // The GUI thread never scales the whole image: it draws the visible part of the copy for the
    // shown size, or until that arrives, of the nearest copy, the stand-in or the image itself.
    QImage shown = m_image;
    if (target) {
        if (auto copy = cachedCopy(SnapshotImageScaling::cacheKey(m_key, *target))) {
            shown = *copy;
        } else {
            scheduleDownscale(*target);
            if (auto nearest = nearestCopy(*target))
                shown = *nearest;
            else if (!m_preview.isNull())
                shown = m_preview;
        }
    }
    m_displayedImage = shown;
    const QRectF visible = m_imageRect.intersected(context.visibleDocumentRect);
    if (visible.isEmpty())
        return;
    const double sx = shown.width() / m_imageRect.width();
    const double sy = shown.height() / m_imageRect.height();
    const QRectF source((visible.left() - m_imageRect.left()) * sx,
        (visible.top() - m_imageRect.top()) * sy, visible.width() * sx, visible.height() * sy);
    // Smoothing costs a filtered read of every pixel drawn: it applies only to a small part, and
    // never where a copy made for the shown size is drawn at about its own size.
    const double pixelsPerSourcePixel = context.magnification * scale / sx;
    const bool aboutOwnSize = std::abs(pixelsPerSourcePixel - 1) < 0.02;
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
        !SnapshotImageScaling::usesNearestFiltering(context.magnification) && !aboutOwnSize
            && source.width() * source.height() <= smoothSourcePixels);
    painter.drawImage(visible, shown, source);
}

void SnapshotImageLayer::paintTiles(QPainter& painter, const CanvasPaintContext& context)
{
    const QRectF region
        = context.visibleDocumentRect.intersected(m_imageRect).translated(-m_imageRect.topLeft());
    if (region.isEmpty())
        return;
    for (const auto& tile : m_tiles->tiles(region)) {
        const QString& url = m_tileURLs[static_cast<std::size_t>(tile.index)];
        std::optional<QImage> image = m_tileSource ? m_tileSource->cachedTile(url) : std::nullopt;
        if (image && !image->isNull()) {
            const QRectF rect
                = m_tiles->tileRect(tile, image->size()).translated(m_imageRect.topLeft());
            painter.fillRect(rect, Qt::white);
            painter.drawImage(rect, *image);
            continue;
        }
        if (!m_tileSource || m_inFlight.contains(url)
            || m_failures[tile.index] >= maximumTileAttempts)
            continue;
        m_inFlight.emplace(url, 1);
        const long long index = tile.index;
        const quint64 generation = m_generation;
        m_tileSource->fetchTile(url, this, [this, url, index, generation](bool succeeded) {
            m_inFlight.erase(url);
            if (generation != m_generation)
                return;
            if (!succeeded)
                ++m_failures[index];
            invalidateStatic();
        });
    }
}

} // namespace Moxary
