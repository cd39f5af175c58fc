#pragma once

#include "CanvasLayer.h"
#include "SnapshotTileGeometry.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Moxary {

class SnapshotTileSource;

// The snapshot's image on the canvas: one image, shown from a downscaled copy made off the GUI
// thread when the canvas shows it below its own resolution, or tiles fetched as the visible part
// needs them. Copies are cached process-wide by key and pixel size.
class SnapshotImageLayer : public CanvasLayer
{
    Q_OBJECT

public:
    // A tile that keeps failing is asked for this many times, then left blank.
    static constexpr int maximumTileAttempts = 3;
    // Bursts of zooming make one copy, for the last size.
    static constexpr int downscaleDelay = 150;
    // Images above this many pixels get a quarter-size stand-in while their copies are made.
    static constexpr qint64 previewThreshold = 16'000'000;
    // Cached copies of at least this many bytes are let go on a worker thread: returning the
    // pages of a copy of a hundred megabytes costs the GUI thread several milliseconds.
    static constexpr qint64 releaseInBackgroundBytes = 8 * 1024 * 1024;
    // Parts of an image up to this many source pixels are drawn smoothed when scaled.
    static constexpr double smoothSourcePixels = 1'000'000;

    explicit SnapshotImageLayer(QObject* parent = nullptr);
    ~SnapshotImageLayer() override;

    // Where the image lies in the document.
    void setImageRect(const QRectF& rect);
    QRectF imageRect() const { return m_imageRect; }

    void setImage(const QImage& image, const QString& key);
    // Tiles of the given pixel size cutting a snapshot of the given pixel size; unusable sizes
    // show nothing.
    void setTiles(std::vector<QString> urls, const QSizeF& tileSize, const QSizeF& snapshotSize,
        SnapshotTileSource* source);
    bool showsTiles() const { return m_tiles.has_value(); }

    // The image painted last: the full image or a downscaled copy.
    QImage displayedImage() const { return m_displayedImage; }
    // How many downscaled copies were asked of the background since the image was set.
    int copyRequests() const { return m_copyRequests; }
    // How many tile downloads are running.
    int tileDownloadsInFlight() const { return static_cast<int>(m_inFlight.size()); }

    void paintStatic(QPainter& painter, const CanvasPaintContext& context) override;

    static void clearSharedCache();

private:
    void paintSingle(QPainter& painter, const CanvasPaintContext& context);
    void paintTiles(QPainter& painter, const CanvasPaintContext& context);
    void scheduleDownscale(const QSize& target);
    std::optional<QImage> nearestCopy(const QSize& target) const;

    QRectF m_imageRect;
    QImage m_image;
    QString m_key;
    QImage m_displayedImage;
    QImage m_preview;
    QTimer m_downscaleTimer;
    std::optional<QSize> m_pendingTarget;
    // The sizes of the copies made of this image, which the shared cache may still hold.
    std::vector<QSize> m_copySizes;
    // The sizes of the copies being made: paints while one is under way do not ask for it again.
    std::vector<QSize> m_copiesInFlight;
    int m_copyRequests = 0;
    // Ties a finished copy to the request that made it; a newer image or size drops older copies.
    quint64 m_generation = 0;

    std::optional<SnapshotTileGeometry> m_tiles;
    std::vector<QString> m_tileURLs;
    QPointer<QObject> m_tileSourceGuard;
    SnapshotTileSource* m_tileSource = nullptr;
    // Keyed by address: a completion of an earlier tile set never clears a newer request.
    std::unordered_map<QString, int> m_inFlight;
    std::unordered_map<long long, int> m_failures;
};

} // namespace Moxary
